// The four services' commands, against fakes of the desktop behind them.
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <functional>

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

// Turns an outcome into its error text, or a fixed marker on success, so that an expectation on a
// success fails with a readable message rather than a bad variant access.
std::string error_of(const CallOutcome& outcome) {
  const auto* error = std::get_if<CallError>(&outcome);
  return error ? error->text : "(no error)";
}

// Stands in for the desktop URL handler: records each URL it is asked to launch and answers with
// no error text.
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

  // An allowed address answers JSON null; an address off the allow list, or a call without a url,
  // answers an error, and the final check shows only the allowed one reached the launcher.
  EXPECT_EQ(std::get<json>(opener.answer("open_url", {{"url", "https://tidewell.app/en/"}})), nullptr);
  EXPECT_EQ(error_of(opener.answer("open_url", {{"url", "https://example.com/"}})),
            "Not allowed to open url https://example.com/");
  EXPECT_EQ(error_of(opener.answer("open_url", json::object())),
            "invalid args `url` for command `open_url`: not a text");
  EXPECT_EQ(launched, std::vector<std::string>{"https://tidewell.app/en/"});
}

// Stands in for the notification daemon: records each title and body, then reports success while
// one has been shown and an error once more than one has.
struct RecordingSink final : NotificationSink {
  std::vector<std::pair<std::string, std::string>>* shown;
  explicit RecordingSink(std::vector<std::pair<std::string, std::string>>* record) : shown(record) {}
  void show(std::string title, std::string body, std::function<void(std::optional<std::string>)> done) override {
    shown->emplace_back(std::move(title), std::move(body));
    // First call: size 1, so no error; second call: size 2, so "daemon gone".
    done(shown->size() > 1 ? std::optional<std::string>("daemon gone") : std::nullopt);
  }
};

TEST(NotificationService, NotifiesWithTheTitleAndBodyOfTheOptionsAndGrantsWithoutAsking) {
  std::vector<std::pair<std::string, std::string>> shown;
  NotificationService service(std::make_unique<RecordingSink>(&shown));
  std::vector<CallOutcome> answers;
  auto record = [&](CallOutcome outcome) { answers.push_back(std::move(outcome)); };

  // The icon in the options is ignored; only title and body reach the sink.
  service.answer("notify", {{"options", {{"title", "冬至"}, {"body", "Today"}, {"icon", "x"}}}}, record);
  service.answer("notify", {{"options", {{"title", "Second"}}}}, record);
  // The title sits outside options here, so the call is refused and never reaches the sink.
  service.answer("notify", {{"title", "flat"}}, record);
  service.answer("is_permission_granted", json::object(), record);
  service.answer("request_permission", json::object(), record);

  using Shown = std::vector<std::pair<std::string, std::string>>;
  // Only two notifications reached the sink; the missing body became an empty text.
  EXPECT_EQ(shown, (Shown{{"冬至", "Today"}, {"Second", ""}}));
  ASSERT_EQ(answers.size(), 5u);
  EXPECT_EQ(std::get<json>(answers[0]), nullptr);
  EXPECT_EQ(error_of(answers[1]), "daemon gone");  // a failure of the desktop reaches the caller
  EXPECT_EQ(error_of(answers[2]), "invalid args `options` for command `notify`: a title is required");
  // Both permission commands answer at once, without asking the sink.
  EXPECT_EQ(std::get<json>(answers[3]), true);
  EXPECT_EQ(std::get<json>(answers[4]), "granted");
}

TEST(NotificationService, EscapesMarkupSoServersThatReadItShowTheTextAsWritten) {
  std::vector<std::pair<std::string, std::string>> shown;
  NotificationService service(std::make_unique<RecordingSink>(&shown));
  service.answer("notify", {{"options", {{"title", "A&B <1>"}, {"body", "x < y > z & w"}}}}, [](CallOutcome) {});
  using Shown = std::vector<std::pair<std::string, std::string>>;
  // &, < and > become entities in both title and body before the sink sees them.
  EXPECT_EQ(shown, (Shown{{"A&amp;B &lt;1&gt;", "x &lt; y &gt; z &amp; w"}}));
}

// Builds a call whose path comes as a JSON argument, the form stat and read take.
BridgeCall with_path(const fs::path& path) {
  BridgeCall call;
  call.args = {{"path", path.string()}};
  return call;
}

// Builds a write call: the bytes go in the body and the path, still percent-encoded, in a header
// beside an empty options header.
BridgeCall with_body(std::vector<std::uint8_t> body, std::string path_header) {
  BridgeCall call;
  call.body = std::move(body);
  call.headers = {{"path", std::move(path_header)}, {"options", "{}"}};
  return call;
}

// Each test gets a fresh temporary folder and a service whose scope starts empty, so every path
// must be admitted before it is used.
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
  // A zero byte and 255 are included, so any conversion to text on the way would alter them.
  const std::vector<std::uint8_t> bytes{0x89, 'P', 'N', 'G', 0, 255};

  // The header spells the space and the non-ASCII name percent-encoded; the write is admitted only
  // if the service decodes it to the admitted path.
  const auto write = with_body(bytes, root_.string() + "/Tidewell%20%E5%86%AC%E8%87%B3.png");
  EXPECT_EQ(std::get<json>(files_.answer("write_file", write)), nullptr);

  const auto stat = files_.answer("stat", with_path(picked));
  EXPECT_EQ(std::get<json>(stat).at("size"), 6);
  EXPECT_EQ(std::get<json>(stat).at("isFile"), true);
  const auto read = files_.answer("read_text_file", with_path(picked));
  // The answer converts back to the very same six bytes.
  EXPECT_EQ(std::get<json>(read).get<std::vector<std::uint8_t>>(), bytes);

  // Arguments in place of bytes: refused, and the file keeps its bytes.
  EXPECT_EQ(error_of(files_.answer("write_text_file", with_path(picked))),
            "invalid args for command `write_text_file`: the bytes are missing");
  // The size is still six, so the refused write did not truncate the file.
  EXPECT_EQ(fs::file_size(picked), bytes.size());
}

TEST_F(FileAccessTest, PathsOutsideTheScopeAreRefusedBeforeAnythingIsTouched) {
  const fs::path other = root_ / "other.json";
  std::ofstream(other) << "keep";
  // An unadmitted path is refused by both commands, and the file keeps its contents.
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
    // Read and write give the same refusal for a pipe and for a device.
    const std::string refused = "failed to open " + picked.string() + ": not a regular file";
    EXPECT_EQ(error_of(files_.answer("read_text_file", with_path(picked))), refused);
    EXPECT_EQ(error_of(files_.answer("write_text_file", with_body({'x'}, picked.string()))), refused);
    // Stat still answers for such a path, reporting that it is not a file.
    EXPECT_EQ(std::get<json>(files_.answer("stat", with_path(picked))).at("isFile"), false);
  }

  const fs::path large = root_ / "large.json";
  files_.scope().admit(large);
  // The file is 4096 bytes over the limit; the answer's size is compared with kMaxReadBytes.
  std::ofstream(large) << std::string(FileAccessService::kMaxReadBytes + 4096, '{');
  const auto read = files_.answer("read_text_file", with_path(large));
  EXPECT_EQ(std::get<json>(read).size(), FileAccessService::kMaxReadBytes);
}

// The call is checked on the main thread and its file touched later on a
// worker: a folder on the path swapped for a link in between leads nowhere.
TEST_F(FileAccessTest, AFolderSwappedForALinkAfterTheCheckIsNotFollowed) {
  const fs::path picked = root_ / "picked" / "records.json";
  const fs::path fresh = root_ / "picked" / "new.json";
  const fs::path other = root_ / "other";
  fs::create_directories(other);
  std::ofstream(other / "records.json") << "secret";
  struct Case {
    const char* command;
    fs::path path;
  };
  // Stat and read of an existing file, a write over it, and a write to a name not yet there.
  for (const auto& [command, path] : std::vector<Case>{
           {"stat", picked}, {"read_text_file", picked}, {"write_text_file", picked}, {"write_text_file", fresh}}) {
    SCOPED_TRACE(std::string(command) + " " + path.filename().string());
    fs::create_directories(root_ / "picked");
    std::ofstream(picked) << "{}";
    files_.scope().admit(path);
    // Writes carry their bytes in a body and the path in a header; the others a path argument.
    const bool writes = std::string_view(command).starts_with("write");
    // prepare only checks the call and returns the work, which runs afterwards as on a worker.
    auto work = files_.prepare(command, writes ? with_body({'x'}, path.string()) : with_path(path));
    ASSERT_TRUE(std::holds_alternative<FileAccessService::FileWork>(work));

    // Between check and work, the checked folder moves away and a link to the other folder takes
    // its name.
    fs::rename(root_ / "picked", root_ / "moved");
    fs::create_directory_symlink(other, root_ / "picked");
    const CallOutcome outcome = std::get<FileAccessService::FileWork>(work)();
    // Every case fails with ELOOP, from stat or from open depending on the command.
    EXPECT_EQ(error_of(outcome), std::string("failed to ") + (command == std::string("stat") ? "stat " : "open ") +
                                     path.string() + ": " + std::strerror(ELOOP));
    fs::remove(root_ / "picked");
    fs::remove_all(root_ / "moved");
  }
  // After all four cases the file behind the link is untouched and no new file was made through
  // it.
  std::ifstream secret(other / "records.json");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(secret), {}), "secret");
  EXPECT_FALSE(fs::exists(other / "new.json"));
}

// Runs `body` in a child process, which may change its own limits and mounts
// freely; what it returns comes back: "" when all held, "skip: why", or what
// went wrong.
std::string in_child(const std::function<std::string()>& body) {
  int channel[2];
  if (::pipe(channel) != 0) return "no pipe";
  // The body runs only in the child, so its limit and mount changes end with it.
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(channel[0]);
    const std::string said = body();
    (void)!::write(channel[1], said.data(), said.size());
    ::_exit(0);
  }
  ::close(channel[1]);
  std::string said;
  char buffer[512];
  // Reads until the child's end closes at exit, gathering its whole answer.
  for (ssize_t n; (n = ::read(channel[0], buffer, sizeof(buffer))) > 0;) said.append(buffer, n);
  ::close(channel[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  // A crash or a nonzero exit is reported instead of whatever part of an answer arrived.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the child ended abnormally: " + std::to_string(status);
  return said;
}

// In a child process whose writes in `folder` fail after about 128 KiB (set
// up by `limit`, which answers "" or why it cannot): a write over a file of
// 100 KiB and one to a new name, both of 200 KiB. Answers what went wrong.
std::string failing_writes(const fs::path& folder, int error, const std::function<std::string()>& limit) {
  fs::create_directories(folder);
  return in_child([&]() -> std::string {
    // If the limit cannot be set up, its reason becomes the answer and nothing is written.
    if (std::string why = limit(); !why.empty()) return why;
    const fs::path backup = folder / "backup.json";
    const fs::path fresh = folder / "fresh.json";
    // 100 KiB fits under the 128 KiB limit; each 200 KiB write cannot.
    const std::string old(100 * 1024, 'o');
    std::ofstream(backup) << old;
    FileAccessService files;
    files.scope().admit(backup);
    files.scope().admit(fresh);
    std::string wrong;
    for (const fs::path& target : {backup, fresh}) {
      const auto outcome = files.answer("write_file", with_body(std::vector<std::uint8_t>(200 * 1024, 'n'), target));
      // Each write must fail with exactly the given errno in a "failed to write" message.
      const std::string expected = "failed to write " + target.string() + ": " + std::strerror(error);
      if (error_of(outcome) != expected) wrong += "answered \"" + error_of(outcome) + "\"; ";
    }
    std::ifstream in(backup);
    if (std::string(std::istreambuf_iterator<char>(in), {}) != old) wrong += "the old file changed; ";
    // Any entry but the backup, such as a temporary or the new file, counts as left behind.
    for (const auto& entry : fs::directory_iterator(folder))
      if (entry.path() != backup) wrong += "left " + entry.path().filename().string() + "; ";
    return wrong;
  });
}

// A write that fails half way leaves a file already there whole, and neither
// an empty nor a partial new one.
TEST_F(FileAccessTest, AWriteStoppedByTheFileSizeLimitLeavesTheOldFileWholeAndNothingNew) {
  // SIGXFSZ is ignored so that passing RLIMIT_FSIZE makes the write fail with EFBIG instead of
  // killing the child.
  EXPECT_EQ(failing_writes(root_ / "disk", EFBIG, [] {
              ::signal(SIGXFSZ, SIG_IGN);
              // Soft limit 128 KiB, hard limit unlimited.
              const rlimit limit{128 * 1024, RLIM_INFINITY};
              return std::string(::setrlimit(RLIMIT_FSIZE, &limit) == 0 ? "" : "no file size limit");
            }),
            "");
}

// The same on a full disk: a small file system in a mount namespace of its
// own, which needs root (CI runs as root).
TEST_F(FileAccessTest, AWriteOnAFullDiskLeavesTheOldFileWholeAndNothingNew) {
  const fs::path folder = root_ / "disk";
  const std::string said = failing_writes(folder, ENOSPC, [&] {
    // A mount namespace of the child's own, so the tmpfs is seen only there and goes with it.
    if (::unshare(CLONE_NEWNS) != 0) return std::string("skip: no mount namespace here");
    // Makes every mount private, so the tmpfs mount does not spread beyond the child.
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
      return std::string("skip: mounts not private");
    // A 128k tmpfs fills before a 200 KiB write is done, giving ENOSPC.
    if (::mount("tidewell-test", folder.c_str(), "tmpfs", 0, "size=128k") != 0) return std::string("skip: no tmpfs");
    return std::string();
  });
  // Without root or tmpfs the test is skipped with the child's reason rather than failed.
  if (said.starts_with("skip: ")) GTEST_SKIP() << said.substr(6);
  EXPECT_EQ(said, "");
}

// A write that succeeds replaces the file whole and keeps its permissions.
TEST_F(FileAccessTest, AWriteReplacesTheFileWholeAndKeepsItsPermissions) {
  const fs::path picked = root_ / "records.json";
  std::ofstream(picked) << std::string(4096, 'o');
  // After the write these same permission bits must remain.
  fs::permissions(picked, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  files_.scope().admit(picked);
  // Replaces 4096 bytes with two.
  EXPECT_EQ(std::get<json>(files_.answer("write_text_file", with_body({'{', '}'}, picked.string()))), nullptr);
  std::ifstream in(picked);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "{}");
  EXPECT_EQ(fs::status(picked).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // A single entry in the folder: nothing is left beside the file.
  EXPECT_EQ(std::distance(fs::directory_iterator(root_), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace tidewell::platform
