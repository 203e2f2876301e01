/** Runs a test file's cases with the device in a given time zone (Node reads TZ anew on every change). */
export function useDeviceZone(zone: string): void {
  const saved = process.env.TZ;
  beforeAll(() => {
    process.env.TZ = zone;
  });
  afterAll(() => {
    if (saved === undefined) delete process.env.TZ;
    else process.env.TZ = saved;
  });
}
