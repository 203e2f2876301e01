/** A bare almanac day for tests; pass the fields a test is about. */
import type { AlmanacDay, AlmanacItem } from "../almanacDay";

/** An almanac item with a text and, for an activity, its key. */
export const almanacItem = (text: string, termKey: string | null = null): AlmanacItem => ({
  text,
  provenance: null,
  sources: [],
  termKey,
  kind: termKey === null ? "fact" : "activity",
  editorialTranslation: false,
  uncertainTranslation: false,
});

export function almanacDay(change: Partial<AlmanacDay> = {}): AlmanacDay {
  return {
    headers: { iso: "", us: "", hidden: "" },
    astronomical: [],
    monthCommandIndex: null,
    termWithoutMoment: null,
    grade: almanacItem("grade"),
    tier: "plain",
    rawGrade: null,
    clash: almanacItem("clash"),
    officer: null,
    yi: [],
    ji: [],
    hours: [],
    hourItems: [],
    advanced: [],
    spirits: [],
    localTitle: null,
    localNotes: [],
    verificationNote: "",
    disclaimer: "",
    provenanceFooter: null,
    grid: [],
    gridIsTerm: 0,
    gridBadge: null,
    ...change,
  };
}
