import { CITIES } from "../../astronomy/cities";
import { useSettings } from "../../settings/settingsStore";
import { translate } from "../../words/translate";
import { SimpleSheet } from "./SimpleSheet";
import { cityName } from "./skyText";
import { regionDefaultCity } from "./useSunCity";

interface CityPickerProps {
  /** Keys shown but not offered again (the cities already on the sun-times sheet). */
  readonly exclude: readonly string[];
  readonly onPick: (key: string) => void;
  readonly onClose: () => void;
}

/** Every city, the region's own first. */
export function CityPicker({ exclude, onPick, onClose }: CityPickerProps) {
  const settings = useSettings();
  const { language } = settings;
  const first = regionDefaultCity(settings);
  const cities = [first, ...CITIES.filter((city) => city.key !== first.key)];
  return (
    <SimpleSheet title={translate(language, "SunTimesStrings.pickCity")} onClose={onClose}>
      <ul className="search-list">
        {cities.map(({ key }) => {
          const added = exclude.includes(key);
          return (
            <li key={key}>
              <button type="button" className="search-row" disabled={added} onClick={() => onPick(key)}>
                {cityName(language, key)}
                {added && <small>{translate(language, "SunTimesStrings.alreadyAdded")}</small>}
              </button>
            </li>
          );
        })}
      </ul>
    </SimpleSheet>
  );
}
