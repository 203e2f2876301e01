import { newRecordId } from "./recordId";

it("makes distinct upper-case version-4 UUIDs", () => {
  const ids = new Set(Array.from({ length: 50 }, newRecordId));
  expect(ids.size).toBe(50);
  for (const id of ids) expect(id).toMatch(/^[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}$/);
});
