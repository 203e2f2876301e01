import type { AlmanacItem } from "../../calendar-core/almanacDay";
import { splitNothingFavourable } from "../../calendar-core/nothingFavourable";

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
 * One activity list beside its badge, or "—" when it is empty. A favourable
 * list that says nothing is favourable shows that statement on its own line,
 * without the badge, and the activities still favourable despite it (if any)
 * beside the badge below it.
 */
export function YiJiColumn({ label, items, tone, limit }: YiJiColumnProps) {
  const shown = limit === undefined ? items : items.slice(0, limit);
  const { statement, rest } = tone === "auspicious" ? splitNothingFavourable(shown) : { statement: null, rest: shown };
  const badged = (
    <div className="yiji-col">
      <span className={`badge ${tone}`}>{label}</span>
      {rest.length === 0 ? (
        <span>—</span>
      ) : (
        <ul className="terms">
          {rest.map((item, i) => (
            <li key={i}>{item.text}</li>
          ))}
        </ul>
      )}
    </div>
  );
  if (!statement) return badged;
  return (
    <>
      <div className="yiji-col yiji-none">{statement.text}</div>
      {rest.length > 0 && badged}
    </>
  );
}
