// The records' key file is taken only when it is a regular file of the
// service's own user that no other user may read or change; anything else stops the start with a
// message that says how to mend it, and never hangs it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "service/server/service.hpp"
#include "service/tests/server_fixture.hpp"

namespace tidewell::service {
namespace {
using testing::TempDir;

class KeyFileTest : public ::testing::Test {
 protected:
  KeyFileTest() { dir.write("data/index.json", R"({"fingerprint":"f1","regions":{},"packs":{}})"); }
  ServiceOptions options() const {
    ServiceOptions o;
    o.data_dir = dir.path() / "data";
    o.db_file = dir.path() / "accounts.db";
    o.key_file = key();
    return o;
  }
  std::filesystem::path key() const { return dir.path() / "records.key"; }
  // The message the start was refused with, or "" when it was not.
  std::string refusal() const {
    try {
      Service started(options());
    } catch (const std::exception& e) {
      return e.what();
    }
    return "";
  }
  TempDir dir;
};

TEST_F(KeyFileTest, AKeyOthersCanReadIsRefusedWithTheFix) {
  for (const mode_t mode : {0644, 0666, 0640, 0604, 0620}) {
    dir.write("records.key", std::string(32, 'k'));
    ASSERT_EQ(::chmod(key().c_str(), mode), 0);
    const std::string why = refusal();
    EXPECT_NE(why.find(key().string()), std::string::npos) << std::oct << mode << ": " << why;
    EXPECT_NE(why.find("chmod 600 " + key().string()), std::string::npos) << std::oct << mode << ": " << why;
  }
  ASSERT_EQ(::chmod(key().c_str(), 0600), 0);
  EXPECT_EQ(refusal(), "");  // the owner's own key starts the service
}

TEST_F(KeyFileTest, AnotherUsersKeyIsRefusedWhetherNamedOrLinkedTo) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
  const auto theirs = dir.write("theirs.key", std::string(32, 'k'));
  ASSERT_EQ(::chmod(theirs.c_str(), 0600), 0);
  ASSERT_EQ(::chown(theirs.c_str(), 65534, 65534), 0);
  const auto mine = dir.write("mine.key", std::string(32, 'k'));
  ASSERT_EQ(::chmod(mine.c_str(), 0600), 0);

  ASSERT_EQ(::symlink(theirs.c_str(), key().c_str()), 0);
  const std::string linked = refusal();
  EXPECT_NE(linked.find("the key file " + key().string() + " belongs to another user (uid 65534)"), std::string::npos)
      << linked;
  EXPECT_NE(linked.find("make it readable by the service's user only: chown 0 " + key().string()), std::string::npos)
      << linked;

  std::filesystem::remove(key());
  std::filesystem::copy_file(theirs, key());
  ASSERT_EQ(::chown(key().c_str(), 65534, 65534), 0);
  EXPECT_NE(refusal().find("belongs to another user"), std::string::npos);

  std::filesystem::remove(key());
  ASSERT_EQ(::symlink(mine.c_str(), key().c_str()), 0);
  EXPECT_EQ(refusal(), "");  // a link to the service's own key is taken
}

TEST_F(KeyFileTest, AKeyPathThatIsNoRegularFileIsRefusedWithoutHanging) {
  ASSERT_EQ(::mkfifo(key().c_str(), 0600), 0);
  // Were the start to wait on the FIFO for a writer, this one comes after a
  // while with a key: the test ends either way, and the start then succeeds.
  std::thread writer([path = key()] {
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd < 0) return;  // nobody is reading: the start did not wait
    const std::string bytes(32, 'k');
    [[maybe_unused]] auto written = ::write(fd, bytes.data(), bytes.size());
    ::close(fd);
  });
  const std::string why = refusal();
  writer.join();
  EXPECT_NE(why.find(key().string() + " is not a regular file"), std::string::npos) << why;

  ASSERT_EQ(::unlink(key().c_str()), 0);
  std::filesystem::create_directory(key());
  EXPECT_NE(refusal().find("is not a regular file"), std::string::npos);
}

}  // namespace
}  // namespace tidewell::service
