/*
 * Tests the host's own commands and their helpers: read_text_arg's rejection texts, the built-in
 * icon designs and PNG decoding, set_app_icon on a fake window, tray_labels on the tray menu
 * state, and the start-up flag check. Rejections are compared by exact text, which names the
 * argument, the command and what went wrong.
 */
#include "src/host/commands.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "src/host/command_args.h"
#include "src/host/icon_designs.h"

namespace tidewell::host {
namespace {

using nlohmann::json;

// Gives the rejection's text, or a marker that matches no expected text, so an unexpected success
// fails the comparison.
std::string rejection(const platform::CommandResult& result) {
  if (auto* r = std::get_if<platform::Rejection>(&result)) return r->text;
  return "(not rejected)";
}

TEST(CommandArgs, RejectionTexts) {
  struct Case {
    json args;
    std::string text;
  };
  const std::string prefix = "invalid args `key` for command `set_app_icon`: ";
  // An array, and an object without the exact lower-case key, both count as a missing key; each
  // wrong JSON type has its own wording, e.g. 5 gives "integer `5`".
  for (const Case& c : std::vector<Case>{
           {json::object(), prefix + "command set_app_icon missing required key key"},
           {json::array(), prefix + "command set_app_icon missing required key key"},
           {{{"Key", "inkwash"}}, prefix + "command set_app_icon missing required key key"},
           {{{"key", 5}}, prefix + "invalid type: integer `5`, expected a string"},
           {{{"key", 1.5}}, prefix + "invalid type: floating point `1.5`, expected a string"},
           {{{"key", true}}, prefix + "invalid type: boolean `true`, expected a string"},
           {{{"key", nullptr}}, prefix + "invalid type: null, expected a string"},
           {{{"key", json::array()}}, prefix + "invalid type: sequence, expected a string"},
           {{{"key", json::object()}}, prefix + "invalid type: map, expected a string"},
       }) {
    auto read = read_text_arg(c.args, "set_app_icon", "key");
    ASSERT_TRUE(std::holds_alternative<ArgError>(read)) << c.args;
    EXPECT_EQ(std::get<ArgError>(read).text, c.text) << c.args;
  }
  // An empty string is a valid text argument.
  EXPECT_EQ(std::get<std::string>(read_text_arg({{"key", ""}}, "set_app_icon", "key")), "");
  EXPECT_EQ(platform::command_not_found("set_icon"), "Command set_icon not found");
}

TEST(IconDesigns, KeysAreExactAndEverythingElseIsDefault) {
  for (const char* key : {"nightflight", "almanac", "inkwash"}) EXPECT_EQ(icon_design_for(key).key, key);
  // Matching is exact: other case, a trailing space and unknown names all fall back to default.
  for (const char* key : {"default", "", "Inkwash", "INKWASH", "inkwash ", "sunrise"})
    EXPECT_EQ(icon_design_for(key).key, "default") << key;
}

TEST(IconDesigns, EachIsADistinct256PixelRgbaImage) {
  std::vector<std::vector<std::uint8_t>> seen;
  for (const char* key : {"default", "nightflight", "almanac", "inkwash"}) {
    auto decoded = platform::decode_png(icon_design_for(key).png);
    ASSERT_TRUE(std::holds_alternative<platform::RgbaImage>(decoded)) << key;
    const auto& image = std::get<platform::RgbaImage>(decoded);
    EXPECT_EQ(image.width, 256);
    EXPECT_EQ(image.height, 256);
    ASSERT_EQ(image.pixels.size(), 256u * 256u * 4u);
    // Index 3 is the alpha byte of pixel 0, the top-left corner.
    EXPECT_EQ(image.pixels[3], 0) << key << ": the rounded corner is transparent";
    // Compares with every earlier design, so all four must be pairwise different.
    for (const auto& other : seen) EXPECT_NE(other, image.pixels) << key;
    seen.push_back(image.pixels);
  }
  ASSERT_TRUE(default_window_icon());
  // The window icon must be the decoded default design, the first one in seen.
  EXPECT_EQ(default_window_icon()->pixels, seen.front());
}

TEST(IconDesigns, ABrokenPngIsRejectedWithTheDecodersText) {
  // Six bytes, far too few for an image; only the presence of an error text is checked, not its
  // wording.
  const std::uint8_t junk[] = {0x89, 'P', 'N', 'G', 0, 0};
  auto decoded = platform::decode_png(junk);
  ASSERT_TRUE(std::holds_alternative<std::string>(decoded));
  EXPECT_FALSE(std::get<std::string>(decoded).empty());
}

class FakeWindow final : public platform::MainWindow {
 public:
  std::string_view label() const override { return "main"; }
  void show() override {}
  void unminimize() override {}
  void set_focus() override {}
  void hide() override {}
  // Keeps each icon's pixels, so a test can count the calls and compare with a design.
  void set_icon(const platform::RgbaImage& icon) override { icons.push_back(icon.pixels); }
  std::vector<std::vector<std::uint8_t>> icons;
};

std::vector<std::uint8_t> pixels_of(std::string_view key) {
  return std::get<platform::RgbaImage>(platform::decode_png(icon_design_for(key).png)).pixels;
}

TEST(SetAppIcon, PutsTheSelectedDesignOnTheWindowAndRepliesNull) {
  for (auto [key, design] : std::vector<std::pair<std::string, std::string>>{
           {"inkwash", "inkwash"}, {"Inkwash", "default"}, {"no-such-design", "default"}}) {
    FakeWindow window;
    auto result = set_app_icon(&window, nullptr, {{"key", key}});
    EXPECT_TRUE(std::holds_alternative<platform::NullReply>(result)) << key;
    ASSERT_EQ(window.icons.size(), 1u);
    EXPECT_EQ(window.icons[0], pixels_of(design)) << key;
  }
  // A missing window is no error; the command still replies null.
  EXPECT_TRUE(std::holds_alternative<platform::NullReply>(set_app_icon(nullptr, nullptr, {{"key", "almanac"}})));
}

TEST(SetAppIcon, WithoutAKeyNothingChanges) {
  FakeWindow window;
  EXPECT_EQ(rejection(set_app_icon(&window, nullptr, json::object())),
            "invalid args `key` for command `set_app_icon`: command set_app_icon missing required key key");
  // A rejected call sets no icon.
  EXPECT_TRUE(window.icons.empty());
}

TEST(TrayLabels, ReadsEveryTextBeforeChangingAny) {
  TrayMenuState state{std::make_shared<platform::MenuItem>("open", "Open Tidewell", true),
                      std::make_shared<platform::MenuItem>("quit", "Quit", true)};
  // First a missing tooltip is reported, then a wrong type on quit even though tooltip is present.
  EXPECT_EQ(rejection(tray_labels(&state, nullptr, {{"open", "開く"}, {"quit", "終了"}})),
            "invalid args `tooltip` for command `tray_labels`: command tray_labels missing required key tooltip");
  EXPECT_EQ(rejection(tray_labels(&state, nullptr, {{"open", "開く"}, {"quit", 3}, {"tooltip", ""}})),
            "invalid args `quit` for command `tray_labels`: invalid type: integer `3`, expected a string");
  // After both rejections neither label has changed, so no text is applied before all have been
  // read.
  EXPECT_EQ(state.open->text(), "Open Tidewell");
  EXPECT_EQ(state.quit->text(), "Quit");

  auto result = tray_labels(&state, nullptr, {{"open", "開く"}, {"quit", ""}, {"tooltip", "潮井"}});
  EXPECT_TRUE(std::holds_alternative<platform::NullReply>(result));
  EXPECT_EQ(state.open->text(), "開く");
  // An empty label is accepted and set.
  EXPECT_EQ(state.quit->text(), "");
  // Changing the texts leaves the item ids as they were.
  EXPECT_EQ(state.open->id(), "open");
  EXPECT_EQ(state.quit->id(), "quit");
}

TEST(TrayLabels, WithoutTheManagedStateTheCallNamesTheTrayParameter) {
  // A null state is rejected with a text naming both the tray parameter and the command.
  const std::string text = rejection(tray_labels(nullptr, nullptr, {{"open", "a"}, {"quit", "b"}, {"tooltip", "c"}}));
  EXPECT_NE(text.find("`tray`"), std::string::npos) << text;
  EXPECT_NE(text.find("`tray_labels`"), std::string::npos) << text;
}

TEST(StartedHidden, OnlyAnExactArgumentCounts) {
  using Args = std::vector<std::string>;
  EXPECT_TRUE(started_hidden(Args{"/usr/bin/tidewell", "--hidden"}));
  EXPECT_TRUE(started_hidden(Args{"/usr/bin/tidewell", "x", "--hidden"}));
  // Every element is checked, the first one included.
  EXPECT_TRUE(started_hidden(Args{"--hidden"}));  // the program path counts too
  // Other case, "=value", a leading space and an empty argument list all count as not hidden.
  for (const Args& args : {Args{"/usr/bin/tidewell"}, Args{"tidewell", "--Hidden"}, Args{"tidewell", "--hidden=1"},
                           Args{"tidewell", " --hidden"}, Args{}})
    EXPECT_FALSE(started_hidden(args)) << args.size();
}

}  // namespace
}  // namespace tidewell::host
