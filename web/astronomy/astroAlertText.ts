/** The notification texts of an astronomical alert. */
import { parseDayKey } from "../calendar-core/dayKey";
import { astroAlertLeadDays } from "../settings/astroAlertSettings";
import type { UiLanguage } from "../words/languages";
import { translate } from "../words/translate";
import type { AstroAlert } from "./astroAlerts";

export function astroAlertText(language: UiLanguage, alert: AstroAlert): { title: string; body: string } {
  const [, month, day] = parseDayKey(alert.event.date);
  const date = translate(language, "AstroAlertStrings.notificationDate", { month, day });
  const name = translate(language, `AstroAlertStrings.detailName.${alert.event.detail}`);
  const n = astroAlertLeadDays(alert);
  const title = translate(language, `AstroAlertStrings.kindName.${alert.event.kind}`);
  const body =
    n <= 0
      ? translate(language, "AstroAlertStrings.notificationToday", { date, name })
      : // {s} is the English plural ending; other languages ignore it.
        translate(language, "AstroAlertStrings.notificationAhead", { date, name, n, s: n === 1 ? "" : "s" });
  return { title, body };
}
