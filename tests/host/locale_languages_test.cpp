/*
 * Checks that glib locale names become BCP 47 tags in order: encoding and modifier suffixes are
 * dropped, underscores become hyphens, a tag already given is not repeated, and C and POSIX yield
 * nothing.
 */
#include "src/platform/locale_languages.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace tidewell::platform {
namespace {

using Names = std::vector<std::string_view>;
using Tags = std::vector<std::string>;

TEST(LocaleLanguages, GlibNamesBecomeBcp47TagsInOrder) {
  struct Case {
    Names names;
    Tags tags;
  } cases[] = {
      {{"zh_TW.UTF-8", "zh_TW", "zh.UTF-8", "zh", "C"}, {"zh-TW", "zh"}},
      {{"ja_JP.UTF-8@mod", "ja_JP", "ja", "C"}, {"ja-JP", "ja"}},
      {{"en_US", "en", "en_GB", "en", "C"}, {"en-US", "en", "en-GB"}},
      {{"C.UTF-8", "C"}, {}},
      {{"POSIX"}, {}},
  };
  // In the third case "en" appears twice but is kept once, so "en-GB" follows it.
  for (const auto& c : cases) EXPECT_EQ(language_tags_from_locale_names(c.names), c.tags);
}

}  // namespace
}  // namespace tidewell::platform
