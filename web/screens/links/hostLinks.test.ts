// @vitest-environment node
import { readFileSync } from "node:fs";
import { HOLIDAY_REGIONS } from "../../holidays/holidayRegions";
import { HOLIDAY_SNAPSHOT } from "../../holidays/snapshot";
import { HOLIDAY_SOURCE_HOSTS, SITE_HOST, SUPPORT_ADDRESS } from "./hostLinks";

// The host's opener admits what host-config/links.h names; the front end's
// links must name the same.
const header = readFileSync(new URL("../../../host-config/links.h", import.meta.url), "utf8");

describe("the front end's link hosts", () => {
  it("are the host configuration's", () => {
    expect(header).toMatch(new RegExp(`kSiteHost = "${SITE_HOST.replaceAll(".", "\\.")}";`));
    expect(header).toContain(`kSupportAddress = "${SUPPORT_ADDRESS}";`);
    const configured = [...header.matchAll(/\{"([A-Z]{2})", "([^"]+)"\}/g)].map((m) => [m[1], m[2]]);
    expect(configured).toEqual(Object.entries(HOLIDAY_SOURCE_HOSTS));
    expect(Object.keys(HOLIDAY_SOURCE_HOSTS).sort()).toEqual([...HOLIDAY_REGIONS].sort());
  });

  it("cover every source page that the built-in holiday data names", () => {
    for (const [region, data] of Object.entries(HOLIDAY_SNAPSHOT.regions)) {
      for (const year of Object.values(data.years)) {
        const url = new URL(year.source.url);
        expect([region, url.protocol, url.host]).toEqual([
          region,
          "https:",
          HOLIDAY_SOURCE_HOSTS[region as keyof typeof HOLIDAY_SOURCE_HOSTS],
        ]);
      }
    }
  });
});
