/*
 * Checks three views of the program's own origin: whether a URI belongs to it, what the web view
 * does with a navigation, and how the injected page script is scoped and given its key.
 */
#include "src/bridge/own_page.h"

#include <gtest/gtest.h>

#include <string>

#include "src/bridge/navigation.h"
#include "src/bridge/page_script.h"

namespace tidewell::bridge {
namespace {

// Every check here measures against this origin; scheme and host must match exactly.
constexpr std::string_view kOrigin = "tidewell://localhost";

TEST(OwnPage, OnlyPagesOfTheProgramsOriginAreOurs) {
  // Nothing, a path, a query or a fragment may follow the origin.
  for (const std::string uri : {"tidewell://localhost", "tidewell://localhost/", "tidewell://localhost/index.html",
                                "tidewell://localhost/index.html?x#y", "tidewell://localhost?x"})
    EXPECT_TRUE(is_own_page(uri, kOrigin)) << uri;
  // A longer host, a port, another scheme, an upper-case scheme and an empty text all fall
  // outside.
  for (const std::string uri :
       {"tidewell://localhost.evil.com/", "tidewell://localhost:8080/", "tidewell://localhostx/", "tidewell://other/",
        "https://localhost/", "about:blank", "", "http://127.0.0.1:18790/", "TIDEWELL://localhost/"})
    EXPECT_FALSE(is_own_page(uri, kOrigin)) << uri;
  // An empty origin admits nothing, even a URI that matches the origin used elsewhere.
  EXPECT_FALSE(is_own_page("tidewell://localhost/", ""));
}

TEST(OwnPage, TheViewStaysOnItsOwnPagesAndHandsOutsideAddressesToTheOpener) {
  struct Case {
    const char* uri;
    Navigation verdict;
  };
  // Own pages stay in the view; web, mail and phone addresses go to the system opener; a
  // look-alike host, local files, script, data and blank pages are refused.
  for (const Case c : {Case{"tidewell://localhost/index.html#day", Navigation::stay},
                       Case{"https://tidewell.app/guide", Navigation::hand_to_opener},
                       Case{"http://example.com/", Navigation::hand_to_opener},
                       Case{"mailto:support@tidewell.app", Navigation::hand_to_opener},
                       Case{"tel:+85212345678", Navigation::hand_to_opener},
                       Case{"tidewell://localhost.evil.com/", Navigation::refuse},
                       Case{"file:///etc/passwd", Navigation::refuse},
                       Case{"javascript:alert(1)", Navigation::refuse},
                       Case{"data:text/html,<p>x", Navigation::refuse},
                       Case{"about:blank", Navigation::refuse}})
    EXPECT_EQ(navigation_for(c.uri, kOrigin), c.verdict) << c.uri;
}

TEST(OwnPage, TheScriptGoesOnlyIntoTheOriginsPagesAndChecksTheOriginItself) {
  // The injection pattern covers only paths under the origin.
  EXPECT_EQ(own_page_pattern(kOrigin), "tidewell://localhost/*");
  // The key holds a quote and a closing script tag, so the test can see that neither leaves its
  // string literal.
  const std::string script = page_script("k\"ey</script>", kOrigin);
  EXPECT_NE(script.find(R"(const ORIGIN = "tidewell://localhost";)"), std::string::npos);
  // Besides the injection pattern, the script itself compares location.origin with ORIGIN.
  EXPECT_NE(script.find("if (location.origin !== ORIGIN"), std::string::npos);
  // The key goes in as a JSON literal: no text of it can end the string.
  EXPECT_NE(script.find(R"(const KEY = "k\"ey</script>";)"), std::string::npos);
}

}  // namespace
}  // namespace tidewell::bridge
