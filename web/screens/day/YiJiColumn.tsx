import type { AlmanacItem } from "../../calendar-core/almanacDay";
import { listSaysNothingFavourable } from "../../calendar-core/nothingFavourable";

/** Both activity lists show at most this many while collapsed. */
export const YIJI_COLLAPSED_LIMIT = 6;

export interface YiJiColumnProps {
  readonly label: string;
  readonly items: readonly AlmanacItem[];
  readonly tone: "auspicious" | "inauspicious";
  /** Absent: all items. */
  readonly limit?: number;
}

/**
 * One activity list under its badge, or "—" when it is empty. A favourable
 * list that only says nothing is favourable stands without its badge, which
 * would read as a contradiction beside it.
 */
export function YiJiColumn({ label, items, tone, limit }: YiJiColumnProps) {
  const shown = limit === undefined ? items : items.slice(0, limit);
  const badged = !(tone === "auspicious" && listSaysNothingFavourable(items));
  return (
    <div className="yiji-col">
      {badged && <span className={`badge ${tone}`}>{label}</span>}
      {shown.length === 0 ? (
        <span>—</span>
      ) : (
        <ul className="terms">
          {shown.map((item, i) => (
            <li key={i}>{item.text}</li>
          ))}
        </ul>
      )}
    </div>
  );
}
