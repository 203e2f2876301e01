#include "src/bridge/own_page.h"

#include <gtest/gtest.h>

#include <string>

#include "src/bridge/page_script.h"

namespace tidewell::bridge {
namespace {

constexpr std::string_view kOrigin = "tidewell://localhost";

TEST(OwnPage, OnlyPagesOfTheProgramsOriginAreOurs) {
  for (const std::string uri : {"tidewell://localhost", "tidewell://localhost/", "tidewell://localhost/index.html",
                                "tidewell://localhost/index.html?x#y", "tidewell://localhost?x"})
    EXPECT_TRUE(is_own_page(uri, kOrigin)) << uri;
  for (const std::string uri :
       {"tidewell://localhost.evil.com/", "tidewell://localhost:8080/", "tidewell://localhostx/", "tidewell://other/",
        "https://localhost/", "about:blank", "", "http://127.0.0.1:18790/", "TIDEWELL://localhost/"})
    EXPECT_FALSE(is_own_page(uri, kOrigin)) << uri;
  EXPECT_FALSE(is_own_page("tidewell://localhost/", ""));
}

TEST(OwnPage, TheScriptGoesOnlyIntoTheOriginsPagesAndChecksTheOriginItself) {
  EXPECT_EQ(own_page_pattern(kOrigin), "tidewell://localhost/*");
  const std::string script = page_script("k\"ey</script>", kOrigin);
  EXPECT_NE(script.find(R"(const ORIGIN = "tidewell://localhost";)"), std::string::npos);
  EXPECT_NE(script.find("if (location.origin !== ORIGIN"), std::string::npos);
  // The key goes in as a JSON literal: no text of it can end the string.
  EXPECT_NE(script.find(R"(const KEY = "k\"ey</script>";)"), std::string::npos);
}

}  // namespace
}  // namespace tidewell::bridge
