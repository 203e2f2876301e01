/*
 * Checks the static-file layer: path screening by is_safe_relative_path and is_traversal,
 * resolve_under for a root, FileCache, and content_type_for. The FileCache tests show which
 * lookups are kept in memory and which are looked up again each time. They also show how open
 * failures are reported and logged. The opener is passed into the FileCache constructor, so the
 * tests can make every open fail with a chosen errno.
 */
#include "service/server/static_files.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "service/tests/server_fixture.hpp"

namespace tidewell::service {
namespace {
namespace fs = std::filesystem;

// Accepted paths are relative, with non-empty segments, no "." or ".." segment, no backslash and
// no NUL byte. Dots inside a name, as in "a..b" or "c...json", are fine.
TEST(StaticFiles, SafeRelativePaths) {
  EXPECT_TRUE(is_safe_relative_path("index.json"));
  EXPECT_TRUE(is_safe_relative_path("zh-Hant/years/2025.json.gz"));
  EXPECT_TRUE(is_safe_relative_path("a..b/c...json"));
  EXPECT_FALSE(is_safe_relative_path(""));
  EXPECT_FALSE(is_safe_relative_path("/etc/passwd"));
  EXPECT_FALSE(is_safe_relative_path(".."));
  EXPECT_FALSE(is_safe_relative_path("../x"));
  EXPECT_FALSE(is_safe_relative_path("a/../../x"));
  EXPECT_FALSE(is_safe_relative_path("a/./b"));
  EXPECT_FALSE(is_safe_relative_path("a//b"));
  EXPECT_FALSE(is_safe_relative_path("a/"));
  EXPECT_FALSE(is_safe_relative_path("a\\..\\b"));
  // The length 3 keeps the embedded NUL. Built from the literal alone, the string would end at
  // "a".
  EXPECT_FALSE(is_safe_relative_path(std::string("a\0b", 3)));
}

// is_traversal is narrower than the unsafe check. "assets/" is refused as a path but is no
// traversal, and a backslash-separated ".." still counts as one.
TEST(StaticFiles, Traversal) {
  EXPECT_TRUE(is_traversal(".."));
  EXPECT_TRUE(is_traversal("../x"));
  EXPECT_TRUE(is_traversal("a/../../x"));
  EXPECT_TRUE(is_traversal("a/.."));
  EXPECT_TRUE(is_traversal("/etc/passwd"));
  EXPECT_TRUE(is_traversal("..\\..\\etc"));
  EXPECT_FALSE(is_traversal("a..b/c"));
  EXPECT_FALSE(is_traversal("assets/"));
  EXPECT_FALSE(is_traversal("index.json"));
}

TEST(StaticFiles, ResolvesOnlyRegularFilesUnderTheRoot) {
  testing::TempDir outside;
  outside.write("secret.txt", "secret");
  testing::TempDir root;
  root.write("pack/strings.json.gz", "x");
  fs::create_directories(root.path() / "folder");
  // A symlink inside the root that names a file outside it. Resolution must refuse it although the
  // link itself lies under the root.
  fs::create_symlink(outside.path() / "secret.txt", root.path() / "link.txt");

  EXPECT_TRUE(resolve_under(root.path(), "pack/strings.json.gz"));
  EXPECT_FALSE(resolve_under(root.path(), "pack/missing.json.gz"));
  EXPECT_FALSE(resolve_under(root.path(), "folder"));
  EXPECT_FALSE(resolve_under(root.path(), "link.txt"));  // leads outside the root
  // From the "pack" root, "../link.txt" steps out to the parent root. It is refused even though it
  // would end at a link there.
  EXPECT_FALSE(resolve_under(root.path() / "pack", "../link.txt"));
}

TEST(StaticFiles, ACachedFileIsReadOnceThenAnsweredFromMemory) {
  testing::TempDir outside;
  outside.write("secret.txt", "secret");
  testing::TempDir root;
  const auto year = root.write("zh-Hant/years/2025.json.gz", "year");
  fs::create_symlink(outside.path() / "secret.txt", root.path() / "link.txt");
  FileCache files(root.path());

  const auto first = files.get("zh-Hant/years/2025.json.gz");
  ASSERT_TRUE(first);
  EXPECT_EQ(**first, "year");
  // Gone from the disk, still answered: the first read was the only one.
  fs::remove(year);
  const auto again = files.get("zh-Hant/years/2025.json.gz");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->get(), first->get());
  // Unknown, unsafe and outside paths are looked up, never kept.
  EXPECT_FALSE(files.get("zh-Hant/years/2026.json.gz"));
  root.write("zh-Hant/years/2026.json.gz", "later");
  ASSERT_TRUE(files.get("zh-Hant/years/2026.json.gz"));
  EXPECT_FALSE(files.get("../secret.txt"));
  EXPECT_FALSE(files.get("link.txt"));
}

TEST(StaticFiles, OnlyAMissingFileIsNoSuchFileAndAFailedReadIsNeitherKeptNorHidden) {
  testing::TempDir root;
  root.write("zh-Hant/years/2025.json.gz", "year");
  // The opener the cache is built with stands in for ::open. Setting failing makes every later
  // open return -1 with that errno, until it is set back to 0.
  int failing = 0;  // the errno the next opens fail with; 0: they open
  FileCache files(root.path(), [&failing](const char* path, int flags) {
    if (failing == 0) return ::open(path, flags);
    errno = failing;
    return -1;
  });
  const std::string year = "zh-Hant/years/2025.json.gz";
  ::testing::internal::CaptureStderr();
  for (const int error : {EMFILE, ENFILE, EACCES, EIO, ENOENT}) {
    failing = error;
    const auto got = files.get(year);
    ASSERT_FALSE(got) << error;
    EXPECT_EQ(got.why().error, error);
    EXPECT_EQ(got.why().no_such_file(), error == ENOENT) << error;
  }
  failing = EMFILE;
  // A file that does not exist reports no_such_file even while the opener would fail with EMFILE.
  EXPECT_TRUE(files.get("zh-Hant/years/2026.json.gz").why().no_such_file());  // missing, whatever the opener says
  EXPECT_TRUE(files.get("index.json/x").why().no_such_file());
  failing = 0;
  // This successful read ends the burst of failures. That is when the recovery line below gets
  // logged.
  const auto read = files.get(year);  // nothing of the failures was kept
  ASSERT_TRUE(read);
  EXPECT_EQ(**read, "year");
  const std::string logged = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(logged.find("cannot read a data file; answering 503 until one is read again (" + year +
                        ": Too many open files)"),
            std::string::npos)
      << logged;
  // find equal to rfind means the "cannot read" line appears once, although four opens failed with
  // errors other than ENOENT.
  EXPECT_EQ(logged.find("cannot read"), logged.rfind("cannot read")) << "once a burst: " << logged;
  // The count of 4 is EMFILE, ENFILE, EACCES and EIO from the loop. The ENOENT case and the two
  // missing paths are not counted.
  EXPECT_NE(logged.find("data files are read again after 4 failure(s)"), std::string::npos) << logged;
}

TEST(StaticFiles, ContentTypes) {
  // A ".json.gz" name is served as raw bytes, not as JSON.
  EXPECT_EQ(content_type_for("zh-Hant/years/2025.json.gz"), "application/octet-stream");
  EXPECT_EQ(content_type_for("lunar-china.json.gz"), "application/octet-stream");
  EXPECT_EQ(content_type_for("index.json"), "application/json; charset=utf-8");
  EXPECT_EQ(content_type_for("index.html"), "text/html; charset=utf-8");
  EXPECT_EQ(content_type_for("assets/index-abc.js"), "text/javascript; charset=utf-8");
  EXPECT_EQ(content_type_for("assets/index-abc.css"), "text/css; charset=utf-8");
}

}  // namespace
}  // namespace tidewell::service
