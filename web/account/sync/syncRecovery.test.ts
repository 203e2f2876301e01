// The rebuilt shadow on its own, at the edges of its rules: the last run ended
// at E with cursor C, and "seen" means numbered at or below C with every stamp
// at or before E. A field "goes out" when the rebuilt shadow holds something
// other than the device's value (the push sends the device's); it "comes in"
// when the shadow holds the device's value under the service's stamp.
import { describe, expect, it } from "vitest";
import { sampleEvent } from "../../schedule/testSupport/sampleRecords";
import { rebuildShadow } from "./syncRecovery";
import {
  DELETED_FIELD,
  emptySyncShadow,
  eventToSyncFields,
  syncRecordKey,
  type FlatFields,
  type LocalSyncItem,
  type StampedFields,
  type SyncShadow,
} from "./syncRecords";

const E = 1_000_000;
const C = 10;
const baseline = { accountEmail: "a@example.com", endedAt: E, cursor: C };
const KEY = syncRecordKey("event", "A");

const fieldsOf = (title: string): FlatFields =>
  eventToSyncFields(sampleEvent({ id: "A", title }), "Asia/Taipei");
const stamped = (fields: FlatFields, t: number): StampedFields =>
  Object.fromEntries(Object.entries(fields).map(([name, v]) => [name, { v, t }]));

function serviceHolding(fields: StampedFields, seq: number): SyncShadow {
  return { ...emptySyncShadow(baseline.accountEmail), records: { [KEY]: fields }, seqs: { [KEY]: seq } };
}
const local = (title: string, updatedAt: number): LocalSyncItem[] => [
  { kind: "event", id: "A", fields: fieldsOf(title), updatedAt },
];

describe("a record on both sides whose title differs", () => {
  // The service holds "Theirs" stamped `t` (every other field at E - 1), numbered `seq`.
  it.each([
    { why: "seen at both edges, untouched here since", seq: C, t: E, updatedAt: E, title: "out" },
    { why: "seen, changed here since", seq: C, t: E - 1, updatedAt: E + 1, title: "out" },
    { why: "numbered past C, changed here since", seq: C + 1, t: E - 1, updatedAt: E + 1, title: "out" },
    { why: "numbered past C, untouched here since", seq: C + 1, t: E - 1, updatedAt: E, title: "in" },
    { why: "stamped after E by another device, changed here too", seq: C + 1, t: E + 1, updatedAt: E + 5, title: "in" },
  ])("$why: the title goes $title", ({ seq, t, updatedAt, title }) => {
    const theirs = stamped(fieldsOf("Theirs"), E - 1);
    theirs.title = { v: "Theirs", t };
    const { shadow, deletedHere } = rebuildShadow(serviceHolding(theirs, seq), local("Mine", updatedAt), baseline);
    const rebuilt = shadow.records[KEY]!;
    expect(rebuilt.title).toEqual(title === "out" ? { v: "Theirs", t } : { v: "Mine", t });
    // Fields equal on both sides are the service's, untouched.
    expect(rebuilt.start).toEqual(theirs.start);
    expect(deletedHere.size).toBe(0);
    expect(shadow.quarantine).toEqual({});
  });
});

describe("a record only the service holds", () => {
  it.each([
    { why: "live and seen: deleted here", seq: C, t: E, deleted: false, outcome: "deleted here" },
    { why: "live, numbered past C", seq: C + 1, t: E, deleted: false, outcome: "comes in" },
    { why: "live, stamped after E", seq: C, t: E + 1, deleted: false, outcome: "comes in" },
    { why: "deleted there too", seq: C, t: E, deleted: true, outcome: "stays deleted" },
  ])("$why", ({ seq, t, deleted, outcome }) => {
    const theirs = stamped(fieldsOf("Theirs"), t);
    if (deleted) theirs[DELETED_FIELD] = { v: true, t };
    const { shadow, deletedHere } = rebuildShadow(serviceHolding(theirs, seq), [], baseline);
    expect(deletedHere.has(KEY)).toBe(outcome === "deleted here");
    // Coming in: absent from the shadow, so the pulled record is taken in whole.
    expect(Object.hasOwn(shadow.records, KEY)).toBe(outcome !== "comes in");
  });
});

describe("a record the service holds deleted and the device holds alive", () => {
  it.each([
    { why: "a seen deletion was revived here, and goes out alive", seq: C, t: E, revived: true },
    { why: "a deletion made elsewhere since comes in", seq: C + 1, t: E, revived: false },
  ])("$why", ({ seq, t, revived }) => {
    const theirs = { ...stamped(fieldsOf("Mine"), t), [DELETED_FIELD]: { v: true, t } };
    const { shadow } = rebuildShadow(serviceHolding(theirs, seq), local("Mine", E - 5), baseline);
    const rebuilt = shadow.records[KEY]!;
    // Alive going out: the shadow holds the deletion, which the device's record differs from.
    expect(rebuilt[DELETED_FIELD]?.v === true).toBe(revived);
  });
});

it("a service record the device cannot take in is quarantined with the device's values", () => {
  const theirs = stamped({ ...fieldsOf("Theirs"), start: "not a date" }, E - 1);
  const { shadow, deletedHere } = rebuildShadow(serviceHolding(theirs, C), local("Mine", E + 1), baseline);
  expect(shadow.records[KEY]).toEqual(theirs);
  expect(shadow.quarantine).toEqual({ [KEY]: fieldsOf("Mine") });
  expect(deletedHere.size).toBe(0);
});
