/*
 * Tests the embed tool's pieces and the table it generates. inline_scripts pulls the bodies of
 * script elements that have no src attribute, and csp_sha256 turns a body into a policy hash
 * source. layout_perfect_hash places keys as bucket seeds and slots, which StaticEmbeddedTable
 * uses to answer find, so each key must land in its own slot and anything else must miss. The last
 * test walks the fixture directory and checks that the linked table holds each file by exact path,
 * along with its compressed bytes and script hashes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "src/serve/embedded_files.h"
#include "src/serve/static_embedded_table.h"
#include "src/serve/unpack.h"
#include "tests/serve/read_file.h"
#include "tools/embed/inline_scripts.h"
#include "tools/embed/perfect_hash_layout.h"

namespace tidewell::embed {
namespace {

// Tag and attribute names are matched without regard to case, and values may be quoted or
// unquoted. Only the exact tag name "script" counts, and only the attribute named "src" excludes a
// script. An empty element still yields one empty body.
TEST(InlineScripts, FindsScriptsWithoutSource) {
  struct Case {
    std::string_view html;
    std::vector<std::string_view> scripts;
  };
  const Case cases[] = {
      {"<p>no scripts</p>", {}},
      {"<script>a()</script>", {"a()"}},
      {"<script src=\"/x.js\"></script><script>b()</script>", {"b()"}},
      {"<script type=module src=/x.js></script>", {}},
      {"<SCRIPT Type=\"module\">c()</Script>", {"c()"}},
      {"<script SRC='/x.js'></script>", {}},
      // A ">" inside a quoted value does not end the tag.
      {"<script data-note=\"a>b\">d()</script>", {"d()"}},
      // Other attributes that merely contain "src".
      {"<script data-src=\"/x.js\">e()</script>", {"e()"}},
      {"<noscript>f</noscript><scripts>g</scripts>", {}},
      {"<script></script>", {""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.html);
    EXPECT_EQ(inline_scripts(c.html), c.scripts);
  }
}

// The form is the base64 SHA-256 of the text, wrapped in "'sha256-…'" quotes.
TEST(InlineScripts, HashesInThePolicysForm) {
  EXPECT_EQ(csp_sha256(""), "'sha256-47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU='");
  EXPECT_EQ(csp_sha256("alert(1)"), "'sha256-bhHHL3z2vDgxUt0W3dWQOrprscmda2Y5pLsLg4GF+pI='");
}

TEST(PerfectHash, EveryKeyHasItsOwnSlot) {
  // 0, 1 and 3 cover the empty and tiny layouts, and 1000 and 20000 larger ones.
  for (const std::size_t n : {0u, 1u, 3u, 1000u, 20000u}) {
    SCOPED_TRACE(n);
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < n; ++i) keys.push_back("/assets/chunk-" + std::to_string(i) + ".js");
    const PerfectHashLayout layout = layout_perfect_hash(keys);

    std::vector<serve::EmbeddedFile> files;
    // The files carry no bytes, since only lookup by path is under test.
    for (const std::string& key : keys) files.push_back({key, {}, {}});
    const serve::StaticEmbeddedTable table(files, layout.bucket_seeds, layout.slots, {});
    for (const std::string& key : keys) {
      const serve::EmbeddedFile* file = table.find(key);
      ASSERT_NE(file, nullptr) << key;
      EXPECT_EQ(file->path, key);
    }
    // These misses share slots with real keys: the same names ending in ".jsx", and numbers from n
    // upward. So find must compare the stored path, not trust the slot alone.
    for (std::size_t i = 0; i < n + 10; ++i) {
      EXPECT_EQ(table.find("/assets/chunk-" + std::to_string(i) + ".jsx"), nullptr);
      EXPECT_EQ(table.find("/assets/chunk-" + std::to_string(n + i) + ".js"), nullptr);
    }
    EXPECT_EQ(table.find(""), nullptr);
  }
}

TEST(GeneratedTable, HoldsEveryFileOfItsDirectoryByExactPath) {
  namespace fs = std::filesystem;
  const fs::path dir = TIDEWELL_SERVE_FIXTURE_DIR;
  const serve::EmbeddedTable& table = serve::embedded_files();
  int count = 0;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    // Keys are the path relative to the fixture directory, with "/" separators and a leading "/".
    const std::string key = "/" + entry.path().lexically_relative(dir).generic_string();
    SCOPED_TRACE(key);
    const serve::EmbeddedFile* file = table.find(key);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(serve::unpack(file->brotli), serve::testing::read_file(entry.path()));
    ++count;
  }
  // The fixture directory is expected to hold exactly six files.
  EXPECT_EQ(count, 6);
  // A missing leading slash or a different suffix is not normalised by find.
  EXPECT_EQ(table.find("index.html"), nullptr);
  EXPECT_EQ(table.find("/index.htm"), nullptr);

  const auto hashes = [&](std::string_view key) {
    const auto list = table.find(key)->script_hashes;
    return std::vector<std::string_view>(list.begin(), list.end());
  };
  EXPECT_EQ(hashes("/index.html"),
            std::vector<std::string_view>{"'sha256-eQzmc+yBTlaWurayjkrkWj+UA9jHrGjOU3P+bVIic+I='"});
  EXPECT_TRUE(hashes("/about.html").empty());
  // Only pages are searched for scripts.
  EXPECT_TRUE(hashes("/assets/app.js").empty());
  // The generated table is expected to carry no global script hashes.
  EXPECT_TRUE(table.global_script_hashes().empty());
}

}  // namespace
}  // namespace tidewell::embed
