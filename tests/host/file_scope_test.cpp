#include "src/bridge/file_scope.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <variant>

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

}  // namespace
}  // namespace tidewell::bridge
