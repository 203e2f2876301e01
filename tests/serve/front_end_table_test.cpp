// The table the program links, checked against the built front end in dist/.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "host-config/config.h"
#include "src/serve/embedded_files.h"
#include "src/serve/serve.h"
#include "src/serve/unpack.h"
#include "tests/serve/read_file.h"

namespace tidewell::serve {
namespace {

namespace fs = std::filesystem;
using config::kContentSecurityPolicy;
using config::kPageOrigin;

// Returns the first header named exactly "Content-Security-Policy", matched with case, or nullopt
// when there is none.
std::optional<std::string> policy_of(const Response& response) {
  for (const auto& [key, value] : response.headers) {
    if (key == "Content-Security-Policy") return value;
  }
  return std::nullopt;
}

// Uses the program's own configured policy and page origin, the same ones it serves with.
Response serve(const std::string& url) {
  return serve_request(embedded_files(), url, kContentSecurityPolicy, kPageOrigin);
}

// Every regular file in dist must be in the table under "/" plus its relative path. It must unpack
// to the same bytes and be served with status 200 at the page origin plus that key.
TEST(FrontEndTable, ServesEveryBuiltFileAsItIs) {
  const fs::path dist = TIDEWELL_DIST_DIR;
  int count = 0;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dist)) {
    if (!entry.is_regular_file()) continue;
    const std::string key = "/" + entry.path().lexically_relative(dist).generic_string();
    SCOPED_TRACE(key);
    const std::string bytes = testing::read_file(entry.path());
    const EmbeddedFile* file = embedded_files().find(key);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(unpack(file->brotli), bytes);

    const Response response = serve(std::string(kPageOrigin) + key);
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, bytes);
    // The page has no inline script and no nonce, so its policy stays as
    // configured; scripts and style sheets carry none.
    EXPECT_EQ(policy_of(response),
              key.ends_with(".html") ? std::optional<std::string>(kContentSecurityPolicy) : std::nullopt);
    // The count guards against a dist directory that is empty or missing files.
    ++count;
  }
  // With no files found, the loop would pass without checking anything.
  EXPECT_GT(count, 0);
}

TEST(FrontEndTable, FindsTheScriptUnderAnEscapedNameWithQueryAndFragment) {
  const fs::path dist = TIDEWELL_DIST_DIR;
  std::optional<fs::path> script;
  // Any script will do; if several match, the last one in iteration order is taken.
  for (const fs::directory_entry& entry : fs::directory_iterator(dist / "assets")) {
    if (entry.path().extension() == ".js") script = entry.path();
  }
  ASSERT_TRUE(script.has_value());
  const std::string name = script->filename().string();
  // Spell the name's first character as a percent-escape.
  char escape[4];
  // The buffer of four fits "%", two uppercase hex digits and the terminator. For example, a
  // leading "i" becomes "%69".
  std::snprintf(escape, sizeof escape, "%%%02X", static_cast<unsigned char>(name[0]));
  // The query and fragment must be stripped and the escape decoded before the lookup, or the
  // script would not be found.
  const Response response =
      serve(std::string(kPageOrigin) + "/assets/" + escape + name.substr(1) + "?v=1#top");
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.content_type, "text/javascript");
  EXPECT_EQ(response.body, testing::read_file(*script));
}

}  // namespace
}  // namespace tidewell::serve
