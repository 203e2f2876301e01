// The four services' commands, against fakes of the desktop behind them.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "src/bridge/url_allow_list.h"
#include "src/platform/file_access.h"
#include "src/platform/notifications.h"
#include "src/platform/opener.h"

namespace tidewell::platform {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

std::string error_of(const CallOutcome& outcome) {
  const auto* error = std::get_if<CallError>(&outcome);
  return error ? error->text : "(no error)";
}

struct RecordingLauncher final : UrlLauncher {
  std::vector<std::string>* launched;
  explicit RecordingLauncher(std::vector<std::string>* record) : launched(record) {}
  std::optional<std::string> launch(const std::string& url) override {
    launched->push_back(url);
    return std::nullopt;
  }
};

TEST(OpenerService, OnlyAdmittedAddressesReachTheSystemHandler) {
  std::vector<std::string> launched;
  OpenerService opener(bridge::opener_allow_list(), std::make_unique<RecordingLauncher>(&launched));

  EXPECT_EQ(std::get<json>(opener.answer("open_url", {{"url", "https://tidewell.app/en/"}})), nullptr);
  EXPECT_EQ(error_of(opener.answer("open_url", {{"url", "https://example.com/"}})),
            "Not allowed to open url https://example.com/");
  EXPECT_EQ(error_of(opener.answer("open_url", json::object())),
            "invalid args `url` for command `open_url`: not a text");
  EXPECT_EQ(launched, std::vector<std::string>{"https://tidewell.app/en/"});
}

struct RecordingSink final : NotificationSink {
  std::vector<std::pair<std::string, std::string>>* shown;
  explicit RecordingSink(std::vector<std::pair<std::string, std::string>>* record) : shown(record) {}
  void show(std::string title, std::string body, std::function<void(std::optional<std::string>)> done) override {
    shown->emplace_back(std::move(title), std::move(body));
    done(shown->size() > 1 ? std::optional<std::string>("daemon gone") : std::nullopt);
  }
};

TEST(NotificationService, NotifiesWithTheTitleAndBodyOfTheOptionsAndGrantsWithoutAsking) {
  std::vector<std::pair<std::string, std::string>> shown;
  NotificationService service(std::make_unique<RecordingSink>(&shown));
  std::vector<CallOutcome> answers;
  auto record = [&](CallOutcome outcome) { answers.push_back(std::move(outcome)); };

  service.answer("notify", {{"options", {{"title", "冬至"}, {"body", "Today"}, {"icon", "x"}}}}, record);
  service.answer("notify", {{"options", {{"title", "Second"}}}}, record);
  service.answer("notify", {{"title", "flat"}}, record);
  service.answer("is_permission_granted", json::object(), record);
  service.answer("request_permission", json::object(), record);

  using Shown = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(shown, (Shown{{"冬至", "Today"}, {"Second", ""}}));
  ASSERT_EQ(answers.size(), 5u);
  EXPECT_EQ(std::get<json>(answers[0]), nullptr);
  EXPECT_EQ(error_of(answers[1]), "daemon gone");  // a failure of the desktop reaches the caller
  EXPECT_EQ(error_of(answers[2]), "invalid args `options` for command `notify`: a title is required");
  EXPECT_EQ(std::get<json>(answers[3]), true);
  EXPECT_EQ(std::get<json>(answers[4]), "granted");
}

TEST(NotificationService, EscapesMarkupSoServersThatReadItShowTheTextAsWritten) {
  std::vector<std::pair<std::string, std::string>> shown;
  NotificationService service(std::make_unique<RecordingSink>(&shown));
  service.answer("notify", {{"options", {{"title", "A&B <1>"}, {"body", "x < y > z & w"}}}}, [](CallOutcome) {});
  using Shown = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(shown, (Shown{{"A&amp;B &lt;1&gt;", "x &lt; y &gt; z &amp; w"}}));
}

BridgeCall with_path(const fs::path& path) {
  BridgeCall call;
  call.args = {{"path", path.string()}};
  return call;
}

BridgeCall with_body(std::vector<std::uint8_t> body, std::string path_header) {
  BridgeCall call;
  call.body = std::move(body);
  call.headers = {{"path", std::move(path_header)}, {"options", "{}"}};
  return call;
}

class FileAccessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "fs-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
  }
  void TearDown() override { fs::remove_all(root_); }
  fs::path root_;
  FileAccessService files_;
};

TEST_F(FileAccessTest, WritesStatsAndReadsBackAPickedFileNamedByItsEncodedHeader) {
  const fs::path picked = root_ / "Tidewell 冬至.png";
  files_.scope().admit(picked);
  const std::vector<std::uint8_t> bytes{0x89, 'P', 'N', 'G', 0, 255};

  const auto write = with_body(bytes, root_.string() + "/Tidewell%20%E5%86%AC%E8%87%B3.png");
  EXPECT_EQ(std::get<json>(files_.answer("write_file", write)), nullptr);

  const auto stat = files_.answer("stat", with_path(picked));
  EXPECT_EQ(std::get<json>(stat).at("size"), 6);
  EXPECT_EQ(std::get<json>(stat).at("isFile"), true);
  const auto read = files_.answer("read_text_file", with_path(picked));
  EXPECT_EQ(std::get<json>(read).get<std::vector<std::uint8_t>>(), bytes);

  // Arguments in place of bytes: refused, and the file keeps its bytes.
  EXPECT_EQ(error_of(files_.answer("write_text_file", with_path(picked))),
            "invalid args for command `write_text_file`: the bytes are missing");
  EXPECT_EQ(fs::file_size(picked), bytes.size());
}

TEST_F(FileAccessTest, PathsOutsideTheScopeAreRefusedBeforeAnythingIsTouched) {
  const fs::path other = root_ / "other.json";
  std::ofstream(other) << "keep";
  EXPECT_EQ(error_of(files_.answer("write_text_file", with_body({'x'}, other.string()))),
            "forbidden path: " + other.string());
  EXPECT_EQ(error_of(files_.answer("read_text_file", with_path(other))),
            "forbidden path: " + other.string());
  std::ifstream in(other);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep");
}

// Pipes and devices could hold a read open for ever or never end; a file
// that grew past the import limit is handed back only to one byte over it.
TEST_F(FileAccessTest, OnlyRegularFilesAreReadOrWrittenAndAReadStopsOneByteOverTheLimit) {
  const fs::path pipe = root_ / "pipe.json";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const fs::path zero = "/dev/zero";
  for (const auto& picked : {pipe, zero}) {
    SCOPED_TRACE(picked.string());
    files_.scope().admit(picked);
    const std::string refused = "failed to open " + picked.string() + ": not a regular file";
    EXPECT_EQ(error_of(files_.answer("read_text_file", with_path(picked))), refused);
    EXPECT_EQ(error_of(files_.answer("write_text_file", with_body({'x'}, picked.string()))), refused);
    EXPECT_EQ(std::get<json>(files_.answer("stat", with_path(picked))).at("isFile"), false);
  }

  const fs::path large = root_ / "large.json";
  files_.scope().admit(large);
  std::ofstream(large) << std::string(FileAccessService::kMaxReadBytes + 4096, '{');
  const auto read = files_.answer("read_text_file", with_path(large));
  EXPECT_EQ(std::get<json>(read).size(), FileAccessService::kMaxReadBytes);
}

}  // namespace
}  // namespace tidewell::platform
