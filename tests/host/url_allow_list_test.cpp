/*
 * Tests glob_match, where "*" matches any run of characters including "/" and the whole text must
 * match. It also tests the opener allow list and url_admitted, which decides whether a URL may be
 * opened. The list is the site glob, the exact support mailbox, and one glob per entry of
 * config::kHolidaySourceSites. url_admitted is expected to do more than a glob match: mail links
 * may carry only a subject and a body query, and whitespace, control characters and ";" are
 * refused even where "*" would match them.
 */
#include "src/bridge/url_allow_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host-config/links.h"

namespace tidewell::bridge {
namespace {

TEST(GlobMatch, StarIsAnyRunIncludingSlashesAndTheWholeTextMustMatch) {
  struct Case {
    const char* pattern;
    const char* text;
    bool matches;
  };
  for (const Case c : std::vector<Case>{
           {"https://a.example/*", "https://a.example/", true},
           {"https://a.example/*", "https://a.example/x/y/z?q=1#f", true},
           {"https://a.example/*", "https://a.example", false},
           {"https://a.example/*", "https://a.example.evil.com/", false},
           {"https://a.example/*", "https://a.exampleX/", false},
           {"https://a.example/*", "http://a.example/", false},
           {"https://a.example/*", "xhttps://a.example/", false},
           {"mailto:s@a.example*", "mailto:s@a.example", true},
           {"mailto:s@a.example*", "mailto:s@a.example?subject=a%20b&body=c", true},
           {"a*b*c", "aXbYbZc", true},
           {"a*b*c", "aXbYbZ", false},
           {"*", "", true},
           {"", "", true},
           {"", "x", false},
       })
    EXPECT_EQ(glob_match(c.pattern, c.text), c.matches) << c.pattern << " ~ " << c.text;
}

// Ten stars followed by a "b" that never appears. A matcher that retried every split of the text
// at every star would take on the order of 5000^10 steps, so this test only finishes with one that
// does not.
TEST(GlobMatch, ManyStarsOnALongMissStayFast) {
  const std::string pattern = "a*a*a*a*a*a*a*a*a*a*b";
  EXPECT_FALSE(glob_match(pattern, std::string(5000, 'a')));
}

TEST(OpenerAllowList, AdmitsTheSiteTheSupportMailboxAndEverySourceSite) {
  const auto list = opener_allow_list();
  // Two fixed entries plus one per source site.
  ASSERT_EQ(list.size(), 2 + config::kHolidaySourceSites.size());
  // Index 0 is the site glob and index 1 the mailbox with no "*". Indices 2 through 7 hold the six
  // regions, so list[7] is the last of them.
  EXPECT_EQ(list[0], "https://tidewell.app/*");
  EXPECT_EQ(list[1], "mailto:support@tidewell.app");
  EXPECT_EQ(list[2], "https://www.gov.cn/*");  // the six long-standing regions come first, in order
  EXPECT_EQ(list[7], "https://www.mom.gov.sg/*");

  // Queries on the mailbox are admitted although list[1] has no "*", which shows url_admitted
  // treats mail queries itself. "%26attach%3Dx" stays inside one subject value because it is still
  // percent-encoded.
  for (const std::string url : {
           "https://tidewell.app/", "https://tidewell.app/ja/guide/reminders",
           "mailto:support@tidewell.app?subject=Tidewell%20error&body=Version%3A%201.0.1%0A",
           "https://www.gov.cn/zhengce/", "https://www.gov.hk/en/about/abouthk/holiday/",
           "https://www8.cao.go.jp/chosei/shukujitsu/gaiyou.html", "https://www.bmi.bund.de/",
           "https://www.kabinet.gov.my/", "mailto:support@tidewell.app",
           "mailto:support@tidewell.app?body=x", "mailto:support@tidewell.app?subject=a%26attach%3Dx"})
    EXPECT_TRUE(url_admitted(url, list)) << url;
  // Refused groups: a look-alike host or a scheme change; a missing path or another subdomain;
  // other schemes; mail links with another address, added recipients, keys other than subject and
  // body, an empty query, a trailing "&", a fragment, or a different case; and any whitespace,
  // control character or ";" after an admitted prefix.
  for (const std::string url : {
           "https://tidewell.app.evil.com/", "https://evil.com/https://tidewell.app/", "http://tidewell.app/",
           "https://tidewell.app", "https://www.tidewell.app/", "mailto:someone@tidewell.app",
           "file:///etc/passwd", "javascript:alert(1)", "https://www.gov.cn.evil/",
           // Mail links: the mailbox exactly, and a query of a subject and a body only.
           "mailto:support@tidewell.app.attacker.example", "mailto:support@tidewell.app,victim@example.com",
           "mailto:support@tidewell.app%2Cvictim@example.com", "mailto:support@tidewell.app?cc=victim@example.com",
           "mailto:support@tidewell.app?subject=x&attach=/home/user/.ssh/id_rsa",
           "mailto:support@tidewell.app?to=victim@example.com&body=x", "mailto:support@tidewell.app?",
           "mailto:support@tidewell.app?subject=x&", "mailto:support@tidewell.app#x",
           "mailto:SUPPORT@tidewell.app",
           // Nothing rides after an admitted prefix: spaces, line breaks, ";" parameters.
           "https://tidewell.app/ --new-window file:///etc/passwd", "https://tidewell.app/\nhttps://evil.example/",
           "https://tidewell.app/\r\nX: y", "https://tidewell.app/\tx", "https://tidewell.app/\x01x",
           "https://tidewell.app/\x7f", "https://www.gov.cn/page;jsessionid=x", "https://tidewell.app/;x",
           "mailto:support@tidewell.app;victim@example.com", "mailto:support@tidewell.app?subject=a;b",
           "mailto:support@tidewell.app?body=a b"})
    EXPECT_FALSE(url_admitted(url, list)) << url;
}

TEST(OpenerAllowList, ASourceSiteThatIsNotListedIsRefused) {
  // The six regions alone, as a list without the others would stand.
  const auto full = opener_allow_list();
  // The first eight entries are the site, the mailbox and the six regions.
  const std::vector<std::string> six(full.begin(), full.begin() + 8);
  // This site lies among the six, so a shortened list still admits it while refusing the two that
  // follow.
  EXPECT_TRUE(url_admitted("https://www.law.go.kr/", six));
  EXPECT_FALSE(url_admitted("https://www.bmi.bund.de/", six));
  EXPECT_FALSE(url_admitted("https://www.kabinet.gov.my/", six));
  // The refusal text is a fixed prefix followed by the URL as given.
  EXPECT_EQ(not_allowed_to_open("https://www.bmi.bund.de/"), "Not allowed to open url https://www.bmi.bund.de/");
}

}  // namespace
}  // namespace tidewell::bridge
