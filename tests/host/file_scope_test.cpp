#include "src/bridge/file_scope.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "src/bridge/checked_open.h"

namespace tidewell::bridge {
namespace {

namespace fs = std::filesystem;

class FileScopeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "scope-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    fs::create_directories(root_ / "picked");
    fs::create_directories(root_ / "other");
    std::ofstream(root_ / "picked" / "records.json") << "{}";
    std::ofstream(root_ / "other" / "secret.txt") << "secret";
  }
  void TearDown() override { fs::remove_all(root_); }

  bool admitted(const fs::path& path) const { return std::holds_alternative<fs::path>(scope_.check(path.string())); }

  fs::path root_;
  FileScope scope_;
};

TEST_F(FileScopeTest, NothingIsAdmittedAtStart) {
  const auto refused = scope_.check((root_ / "picked" / "records.json").string());
  ASSERT_TRUE(std::holds_alternative<ForbiddenPath>(refused));
  EXPECT_EQ(std::get<ForbiddenPath>(refused).text, "forbidden path: " + (root_ / "picked" / "records.json").string());
}

TEST_F(FileScopeTest, APickedFileIsAdmittedUnderAnySpellingOfItsPath) {
  scope_.admit(root_ / "picked" / "records.json");
  EXPECT_TRUE(admitted(root_ / "picked" / "records.json"));
  EXPECT_TRUE(admitted(root_ / "other" / ".." / "picked" / "./records.json"));
  EXPECT_TRUE(admitted(root_.string() + "//picked///records.json"));
  fs::create_symlink(root_ / "picked", root_ / "alias");
  EXPECT_TRUE(admitted(root_ / "alias" / "records.json"));
}

TEST_F(FileScopeTest, NoOtherFileNorFolderNorLinkOutIsAdmitted) {
  scope_.admit(root_ / "picked" / "records.json");
  EXPECT_FALSE(admitted(root_ / "picked"));
  EXPECT_FALSE(admitted(root_ / "picked" / "records.json" / ".." / ".." / "other" / "secret.txt"));
  EXPECT_FALSE(admitted(root_ / "other" / "secret.txt"));
  EXPECT_FALSE(admitted("picked/records.json"));  // relative: depends on where the host runs
  EXPECT_FALSE(admitted(""));
  // The picked name now leads elsewhere: what it points to is what counts.
  fs::remove(root_ / "picked" / "records.json");
  fs::create_symlink(root_ / "other" / "secret.txt", root_ / "picked" / "records.json");
  EXPECT_FALSE(admitted(root_ / "picked" / "records.json"));
}

TEST_F(FileScopeTest, AFileNamedInTheSaveDialogIsAdmittedBeforeAndAfterItExists) {
  const fs::path saved = root_ / "picked" / "Tidewell-20260315.json";
  scope_.admit(root_ / "other" / ".." / "picked" / "Tidewell-20260315.json");
  EXPECT_TRUE(admitted(saved));
  std::ofstream(saved) << "{}";
  EXPECT_TRUE(admitted(saved));
}

// What is opened is what stood at the path when it was checked: whatever is
// swapped in between, at the file or anywhere along the path, is refused.
TEST_F(FileScopeTest, ASwapBetweenCheckAndOpenIsRefused) {
  const fs::path picked = root_ / "picked" / "records.json";
  std::ofstream(root_ / "other" / "records.json") << "other";
  auto read_all = [](const std::variant<OpenFile, int>& opened) {
    if (!std::holds_alternative<OpenFile>(opened)) return std::string("refused");
    char buffer[64] = {};
    return std::string(buffer, ::read(std::get<OpenFile>(opened).fd(), buffer, sizeof(buffer)));
  };
  // Moves the picked folder aside and puts a link to the other folder, which
  // holds a file of the same name, in its place.
  auto swap_folder_for_link = [&](const fs::path& folder) {
    fs::rename(folder, root_ / "moved");
    fs::create_directory_symlink(root_ / "other", folder);
  };
  struct Case {
    const char* swap;
    std::function<void()> between;
    bool folder_stays;  // the folder handle is still the checked folder's
  };
  for (const Case& c : std::vector<Case>{
           {"none", [] {}, true},
           {"the file becomes a link to another file",
            [&] {
              fs::create_symlink(root_ / "other" / "secret.txt", root_ / "picked" / "link");
              fs::rename(root_ / "picked" / "link", picked);
            },
            true},
           {"another file (a hard link of the secret) takes its name",
            [&] {
              fs::create_hard_link(root_ / "other" / "secret.txt", root_ / "picked" / "hard");
              fs::rename(root_ / "picked" / "hard", picked);
            },
            true},
           {"its folder becomes a link", [&] { swap_folder_for_link(root_ / "picked"); }, false},
           {"its folder becomes another folder",
            [&] {
              fs::rename(root_ / "picked", root_ / "moved");
              fs::create_directory(root_ / "picked");
              std::ofstream(picked) << "planted";
            },
            false},
       }) {
    SCOPED_TRACE(c.swap);
    fs::remove_all(root_ / "moved");
    fs::remove_all(root_ / "picked");
    fs::create_directories(root_ / "picked");
    std::ofstream(picked) << "{}";
    scope_.admit(picked);
    const auto admitted = scope_.check(picked.string());
    ASSERT_TRUE(std::holds_alternative<fs::path>(admitted));
    const CheckedPath checked = record_checked(std::get<fs::path>(admitted));
    c.between();
    EXPECT_EQ(read_all(open_checked(checked, O_RDONLY)), std::string(c.swap) == "none" ? "{}" : "refused");
    EXPECT_EQ(std::holds_alternative<OpenFile>(open_checked_folder(checked)), c.folder_stays);
    if (fs::is_symlink(root_ / "picked")) fs::remove(root_ / "picked");
  }

  // A folder further up turned into a link, even one to the very folder that
  // was there: no link is followed anywhere along the path.
  fs::remove_all(root_ / "moved");
  fs::create_directories(root_ / "picked" / "deep");
  const fs::path deep = root_ / "picked" / "deep" / "records.json";
  std::ofstream(deep) << "{}";
  const CheckedPath checked_deep = record_checked(deep);
  fs::rename(root_ / "picked", root_ / "moved");
  fs::create_directory_symlink(root_ / "moved", root_ / "picked");
  EXPECT_EQ(read_all(open_checked(checked_deep, O_RDONLY)), "refused");

  // Nothing stood there: no file to open, and a path through a link is out of
  // reach from the start.
  const CheckedPath fresh = record_checked(root_ / "moved" / "new.json");
  EXPECT_EQ(std::get<int>(open_checked(fresh, O_RDONLY)), ENOENT);
  EXPECT_TRUE(std::holds_alternative<OpenFile>(open_checked_folder(fresh)));
  EXPECT_EQ(std::get<int>(record_checked(root_ / "picked" / "deep" / "records.json").standing), ELOOP);
}

}  // namespace
}  // namespace tidewell::bridge
