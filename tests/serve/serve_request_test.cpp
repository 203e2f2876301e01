/*
 * Tests serve_request, which maps a URL to an embedded file and builds the response. The tests use
 * the real linked table, a table that adds a global hash, and StoredTable, which holds hand-made
 * stored bytes. They cover how URLs map to files and content types; the
 * Access-Control-Allow-Origin header on every answer; and a policy header on pages only, extended
 * with inline-script hashes and fresh nonces. They also cover 500 answers when no file is found or
 * unpacking fails.
 */
#include "src/serve/serve.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "host-config/config.h"
#include "src/serve/embedded_files.h"
#include "tests/serve/read_file.h"
#include "tools/embed/brotli_compress.h"

namespace tidewell::serve {
namespace {

using config::kContentSecurityPolicy;
using config::kPageOrigin;
using testing::read_file;

// The fixture directory comes from a build-time macro.
const std::string kFixtureDir = TIDEWELL_SERVE_FIXTURE_DIR;
// The inline script of the fixture's index.html.
constexpr std::string_view kIndexScriptHash = "'sha256-eQzmc+yBTlaWurayjkrkWj+UA9jHrGjOU3P+bVIic+I='";

// Returns the first header whose name matches exactly, or nullopt when there is none.
std::optional<std::string> header(const Response& response, std::string_view name) {
  for (const auto& [key, value] : response.headers) {
    if (key == name) return value;
  }
  return std::nullopt;
}

Response serve(std::string_view url, const EmbeddedTable& table = embedded_files()) {
  return serve_request(table, url, kContentSecurityPolicy, kPageOrigin);
}

TEST(ServeRequest, AnswersEachAddressWithItsFile) {
  struct Case {
    std::string_view url;
    std::string_view file;
    std::string_view content_type;
  };
  // The cases fix the mapping rules. An empty path, "/", and unknown routes give index.html. The
  // query and fragment are cut at whichever of "?" or "#" comes first, and percent escapes are
  // decoded, so "%61pp.js" becomes "app.js". A single trailing "/" is dropped. An extensionless
  // name tries ".html", then "/index.html".
  const Case cases[] = {
      {"tidewell://localhost", "index.html", "text/html"},
      {"tidewell://localhost/", "index.html", "text/html"},
      {"tidewell://localhost/index.html", "index.html", "text/html"},
      // An in-page route is answered with the page.
      {"tidewell://localhost/calendar/2024-05-01", "index.html", "text/html"},
      {"tidewell://localhost/assets/app.js?v=2#top", "assets/app.js", "text/javascript"},
      {"tidewell://localhost/assets/app.js#top?v=2", "assets/app.js", "text/javascript"},
      {"tidewell://localhost/assets/%61pp.js", "assets/app.js", "text/javascript"},
      {"tidewell://localhost/assets/two%20words.css", "assets/two words.css", "text/css"},
      {"tidewell://localhost/assets/app.js/", "assets/app.js", "text/javascript"},
      {"tidewell://localhost/about", "about.html", "text/html"},
      {"tidewell://localhost/guide", "guide/index.html", "text/html"},
      {"tidewell://localhost/guide/", "guide/index.html", "text/html"},
      // Only one "/" is removed, and before decoding, so neither names the script.
      {"tidewell://localhost/assets/app.js//", "index.html", "text/html"},
      {"tidewell://localhost/assets/app.js%2F", "index.html", "text/html"},
      // An address of another origin names no path.
      {"https://elsewhere.example/assets/app.js", "index.html", "text/html"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    const Response response = serve(c.url);
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, read_file(kFixtureDir + "/" + std::string(c.file)));
    EXPECT_EQ(response.content_type, c.content_type);
    // Every answer carries the page origin in this header.
    EXPECT_EQ(header(response, "Access-Control-Allow-Origin"), std::string(kPageOrigin));
    // Scripts and style sheets are governed by the page's policy, not their own.
    EXPECT_EQ(header(response, "Content-Security-Policy").has_value(), c.content_type == "text/html");
  }
}

TEST(ServeRequest, PagePolicyAdmitsThePagesInlineScripts) {
  // The configured policy has no script-src, so one is appended with "'self'" and the index page's
  // inline script hash.
  EXPECT_EQ(header(serve("tidewell://localhost/"), "Content-Security-Policy"),
            std::string(kContentSecurityPolicy) + "; script-src 'self' " + std::string(kIndexScriptHash));
  // A page without inline scripts or nonces keeps the policy as configured.
  EXPECT_EQ(header(serve("tidewell://localhost/about"), "Content-Security-Policy"),
            std::string(kContentSecurityPolicy));
}

TEST(ServeRequest, GlobalHashesComeBeforeThePagesOwn) {
  // Delegates lookups to the real table and adds a single global hash, to check its place before
  // the page's own hash.
  class WithGlobalHash final : public EmbeddedTable {
   public:
    const EmbeddedFile* find(std::string_view path) const override { return embedded_files().find(path); }
    std::span<const std::string_view> global_script_hashes() const override { return hashes_; }

   private:
    // The span returned above views this array, so it stays valid only while the table lives.
    std::string_view hashes_[1] = {"'sha256-global'"};
  } table;
  const auto policy = header(serve("tidewell://localhost/", table), "Content-Security-Policy");
  EXPECT_EQ(policy, std::string(kContentSecurityPolicy) + "; script-src 'self' 'sha256-global' " +
                        std::string(kIndexScriptHash));
}

TEST(ServeRequest, FillsEachNoncePlaceholderAndAdmitsItsNumber) {
  // The fixture's nonced.html holds placeholders starting with "__TIDEWELL_". Each one must be
  // replaced by a decimal number that the policy admits.
  const std::string original = read_file(kFixtureDir + "/nonced.html");
  std::vector<std::string> previous;
  // Two rounds check that numbers are drawn afresh. previous is empty in the first round, so that
  // round's EXPECT_NE always passes.
  for (int round = 0; round < 2; ++round) {
    const Response response = serve("tidewell://localhost/nonced.html");
    EXPECT_EQ(response.body.find("__TIDEWELL_"), std::string::npos);
    std::vector<std::string> nonces;
    // Captures the digits of each nonce attribute, in document order.
    const std::regex nonce(R"(nonce="([0-9]+)\")");
    for (auto it = std::sregex_iterator(response.body.begin(), response.body.end(), nonce);
         it != std::sregex_iterator(); ++it) {
      nonces.push_back((*it)[1]);
    }
    // Two script nonces and one style nonce.
    ASSERT_EQ(nonces.size(), 3u);
    // Scripts first in the page, then the style element.
    const std::string expected =
        "default-src 'self'; img-src 'self' data:; style-src 'self' 'unsafe-inline' 'nonce-" +
        nonces[2] + "'; connect-src 'self' " + std::string(config::kServiceOrigin) +
        "; frame-src 'none'; base-uri 'none'; form-action 'none'; script-src 'self' 'nonce-" + nonces[0] +
        "' 'nonce-" + nonces[1] + "' 'sha256-fDYmfWjvur9AxjhDbjHe6RvExc05MbXhhrbgz2vvy/A='";
    EXPECT_EQ(header(response, "Content-Security-Policy"), expected);
    EXPECT_NE(nonces[0], nonces[1]);
    // Fresh numbers on every answer.
    EXPECT_NE(nonces, previous);
    previous = nonces;
  }
}

// A table of hand-made stored bytes, for files the embed tool would never write.
class StoredTable final : public EmbeddedTable {
 public:
  // files_[path] creates or replaces the entry. The file's path then views the key string held in
  // the map node, and its bytes view the vector beside it. std::map nodes stay where they are when
  // other entries are inserted, so both views remain valid. Adding the same path again replaces
  // the bytes and rebuilds the file.
  void add(const std::string& path, std::vector<std::uint8_t> bytes) {
    Stored& stored = files_[path];
    stored.bytes = std::move(bytes);
    stored.file = {files_.find(path)->first, stored.bytes, {}};
  }
  const EmbeddedFile* find(std::string_view path) const override {
    // The map's comparator takes std::string, so the view is copied into one for the lookup.
    const auto it = files_.find(std::string(path));
    return it == files_.end() ? nullptr : &it->second.file;
  }
  std::span<const std::string_view> global_script_hashes() const override { return {}; }

 private:
  // Keeps the bytes next to the file that views them, so both live exactly as long as the map
  // entry.
  struct Stored {
    std::vector<std::uint8_t> bytes;
    EmbeddedFile file;
  };
  std::map<std::string, Stored> files_;
};

TEST(ServeRequest, AnswersFiveHundredWhenUnpackingFails) {
  // Three broken streams: random bytes, a valid stream with its last byte removed, and a valid
  // stream with a zero byte appended. Each must be reported as a failure.
  const std::vector<std::uint8_t> packed = embed::brotli_compress("<!doctype html><p>page</p>");
  std::vector<std::uint8_t> cut_short(packed.begin(), packed.end() - 1);
  std::vector<std::uint8_t> trailing = packed;
  trailing.push_back(0);
  const std::pair<std::string_view, std::vector<std::uint8_t>> cases[] = {
      {"garbage", {0xff, 0xff, 0xff, 0xff, 0xff, 0xff}},
      {"cut short", cut_short},
      {"bytes after the stream", trailing},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    StoredTable table;
    table.add("/index.html", bytes);
    const Response response = serve("tidewell://localhost/", table);
    EXPECT_EQ(response.status, 500);
    // The error body names brotli, and the answer still carries the origin header but no policy.
    EXPECT_NE(response.body.find("brotli"), std::string::npos) << response.body;
    EXPECT_EQ(header(response, "Access-Control-Allow-Origin"), std::string(kPageOrigin));
    EXPECT_FALSE(header(response, "Content-Security-Policy").has_value());
  }
}

TEST(ServeRequest, AnswersFiveHundredWhenNoFileIsFound) {
  StoredTable table;
  table.add("/assets/app.js", embed::brotli_compress("x"));
  // "/somewhere" misses, and so does the fallback to "/index.html", because this table holds only
  // the script.
  const Response response = serve("tidewell://localhost/somewhere", table);
  EXPECT_EQ(response.status, 500);
  // The message quotes the decoded path without its leading "/".
  EXPECT_EQ(response.body, "no embedded file for \"somewhere\"");
  EXPECT_EQ(header(response, "Access-Control-Allow-Origin"), std::string(kPageOrigin));
}

TEST(ServeRequest, UnpacksAnEmptyFile) {
  StoredTable table;
  table.add("/index.html", embed::brotli_compress(""));
  // An empty file is a success: status 200 with an empty body.
  const Response response = serve("tidewell://localhost/", table);
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.body, "");
}

}  // namespace
}  // namespace tidewell::serve
