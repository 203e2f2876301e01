#include "src/bridge/file_scope.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string>
#include <variant>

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

// What is opened is what was checked: a link or another file swapped in
// between the check and the open is refused, at the file or along the path.
TEST_F(FileScopeTest, ASwapBetweenCheckAndOpenIsRefused) {
  const fs::path picked = root_ / "picked" / "records.json";
  scope_.admit(picked);
  auto check = [&] {
    const auto checked = scope_.check(picked.string());
    EXPECT_TRUE(std::holds_alternative<fs::path>(checked));
    return identity_at(std::get<fs::path>(checked));
  };
  auto read_all = [](const std::variant<OpenFile, int>& opened) {
    if (!std::holds_alternative<OpenFile>(opened)) return std::string("refused");
    char buffer[64] = {};
    return std::string(buffer, ::read(std::get<OpenFile>(opened).fd(), buffer, sizeof(buffer)));
  };

  auto identity = check();
  ASSERT_TRUE(identity);
  EXPECT_EQ(read_all(open_checked(picked, O_RDONLY, identity)), "{}");

  // The file becomes a link to another file.
  fs::create_symlink(root_ / "other" / "secret.txt", root_ / "picked" / "link");
  fs::rename(root_ / "picked" / "link", picked);
  EXPECT_EQ(std::get<int>(open_checked(picked, O_RDONLY, identity)), ELOOP);

  // Another file (a hard link of the secret) put in its place.
  fs::remove(picked);
  std::ofstream(picked) << "{}";
  identity = check();
  fs::create_hard_link(root_ / "other" / "secret.txt", root_ / "picked" / "hard");
  fs::rename(root_ / "picked" / "hard", picked);
  EXPECT_EQ(read_all(open_checked(picked, O_RDONLY, identity)), "refused");

  // Its folder becomes a link to another folder holding a file of that name.
  fs::remove(picked);
  std::ofstream(picked) << "{}";
  identity = check();
  std::ofstream(root_ / "other" / "records.json") << "other";
  fs::rename(root_ / "picked", root_ / "moved");
  fs::create_directory_symlink(root_ / "other", root_ / "picked");
  EXPECT_EQ(read_all(open_checked(picked, O_RDONLY, identity)), "refused");

  // A save to a name that did not exist when checked never follows a link
  // planted there since.
  const fs::path fresh = root_ / "moved" / "new.json";
  scope_.admit(fresh);
  ASSERT_FALSE(identity_at(fresh));
  fs::create_symlink(root_ / "other" / "secret.txt", fresh);
  EXPECT_FALSE(std::holds_alternative<OpenFile>(open_checked(fresh, O_WRONLY, std::nullopt)));
  std::ifstream secret(root_ / "other" / "secret.txt");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(secret), {}), "secret");
}

}  // namespace
}  // namespace tidewell::bridge
