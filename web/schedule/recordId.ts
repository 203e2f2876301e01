/** A random version-4 UUID with upper-case hex digits: the id of every new record (and the device key). */
export function newRecordId(): string {
  return crypto.randomUUID().toUpperCase();
}
