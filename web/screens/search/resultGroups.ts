/**
 * The sheet's groups of an answer, as spans of its result list: search
 * answers its results group by group in display order, so each group's rows
 * are found by two binary searches rather than by copying thousands of
 * results into lists of their own on every keystroke.
 */
import { SEARCH_GROUPS, type SearchGroup, type SearchResult } from "../../calendar-core/searchCalendar";

export interface ResultGroup {
  readonly group: SearchGroup;
  /** How many results the group has (at least one). */
  readonly count: number;
  /** The group's result `index`. */
  readonly rowAt: (index: number) => SearchResult;
}

const rank = (group: SearchGroup) => SEARCH_GROUPS.indexOf(group);

/** The first result whose group comes at or after `group` in display order. */
function firstFrom(results: readonly SearchResult[], group: number): number {
  let low = 0;
  let high = results.length;
  while (low < high) {
    const middle = (low + high) >> 1;
    if (rank(results[middle]!.group) < group) low = middle + 1;
    else high = middle;
  }
  return low;
}

/** The groups that have results, in display order. */
export function resultGroups(results: readonly SearchResult[]): ResultGroup[] {
  return SEARCH_GROUPS.flatMap((group, index): ResultGroup[] => {
    const first = firstFrom(results, index);
    const count = firstFrom(results, index + 1) - first;
    return count === 0 ? [] : [{ group, count, rowAt: (row: number) => results[first + row]! }];
  });
}
