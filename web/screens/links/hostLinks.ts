/**
 * The outside addresses the program links to. The host's opener admits only
 * these (host-config/links.h holds the same names; a test keeps them equal).
 */
import type { HolidayRegion } from "../../holidays/holidayRegions";

/** The host name of the product's web site. */
export const SITE_HOST = "tidewell.app";

/** The support mail address. */
export const SUPPORT_ADDRESS = "support@tidewell.app";

/** The host of the site that the holiday data names as each region's source. */
export const HOLIDAY_SOURCE_HOSTS: Readonly<Record<HolidayRegion, string>> = {
  CN: "www.gov.cn",
  HK: "www.gov.hk",
  TW: "www.dgpa.gov.tw",
  JP: "www8.cao.go.jp",
  KR: "www.law.go.kr",
  SG: "www.mom.gov.sg",
  MO: "www.gov.mo",
  MY: "www.kabinet.gov.my",
  US: "www.opm.gov",
  CA: "www.canada.ca",
  GB: "www.gov.uk",
  DE: "www.bmi.bund.de",
  FR: "www.service-public.fr",
  ES: "www.boe.es",
  PT: "www.portugal.gov.pt",
};
