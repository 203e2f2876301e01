#pragma once
// The outside addresses the program links to: the product's web site, the
// support mailbox and the holiday source site of each region. The opener's
// allow-list is built from these, and web/screens/links/hostLinks.ts repeats them
// for the front end's links (a test keeps the two equal).
#include <array>
#include <string_view>

namespace tidewell::config {

inline constexpr std::string_view kSiteHost = "tidewell.app";
inline constexpr std::string_view kSupportAddress = "support@tidewell.app";

struct SourceSite {
  std::string_view region;
  std::string_view host;
};

// The site the holiday data names as its source, per region. The first six
// are the regions the opener has always admitted; the day page links every
// region's source, so the other nine are admitted too.
inline constexpr std::array<SourceSite, 15> kHolidaySourceSites{{
    {"CN", "www.gov.cn"},
    {"HK", "www.gov.hk"},
    {"TW", "www.dgpa.gov.tw"},
    {"JP", "www8.cao.go.jp"},
    {"KR", "www.law.go.kr"},
    {"SG", "www.mom.gov.sg"},
    {"MO", "www.gov.mo"},
    {"MY", "www.kabinet.gov.my"},
    {"US", "www.opm.gov"},
    {"CA", "www.canada.ca"},
    {"GB", "www.gov.uk"},
    {"DE", "www.bmi.bund.de"},
    {"FR", "www.service-public.fr"},
    {"ES", "www.boe.es"},
    {"PT", "www.portugal.gov.pt"},
}};

}  // namespace tidewell::config
