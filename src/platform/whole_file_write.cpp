#include "src/platform/whole_file_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>

#include "src/bridge/checked_open.h"

namespace tidewell::platform {
namespace {

// A hidden name of fixed length, so a long target name cannot make it too long.
std::string temporary_name() {
  std::random_device random;
  char name[32];
  std::snprintf(name, sizeof(name), ".tidewell-%08x%04x.tmp", random(), random() & 0xffffu);
  return name;
}

std::optional<int> write_all(int fd, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    bytes = bytes.subspan(static_cast<std::size_t>(n));
  }
  return std::nullopt;
}

// Renames without replacing anything: the name was free when checked, and
// whatever appeared there since is not ours to overwrite.
int rename_into_free_name(int folder, const std::string& from, const std::string& to) {
  if (::renameat2(folder, from.c_str(), folder, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL) return errno;
  // A file system without the flag: check, then rename.
  struct stat info {};
  if (::fstatat(folder, to.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) return EEXIST;
  return ::renameat(folder, from.c_str(), folder, to.c_str()) == 0 ? 0 : errno;
}

}  // namespace

std::optional<int> write_whole(int folder, const std::string& name, std::optional<Replacing> replacing,
                               std::span<const std::uint8_t> bytes) {
  std::string temporary;
  int created = -1;
  for (int attempt = 0; attempt < 8 && created < 0; ++attempt) {
    temporary = temporary_name();
    created = ::openat(folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                       replacing ? 0600 : 0666);
    if (created < 0 && errno != EEXIST) return errno;
  }
  if (created < 0) return EEXIST;
  const bridge::OpenFile file(created);

  auto fail = [&](int error) -> std::optional<int> {
    ::unlinkat(folder, temporary.c_str(), 0);
    return error;
  };
  if (auto error = write_all(file.fd(), bytes)) return fail(*error);
  // Some file systems (FAT) keep no permissions: the old file's are a courtesy.
  if (replacing) ::fchmod(file.fd(), replacing->mode);
  // On disk before it takes the name, so a crash leaves the old file or the
  // new one, never a part of either.
  if (::fsync(file.fd()) != 0) return fail(errno);
  if (replacing) {
    if (::renameat(folder, temporary.c_str(), folder, name.c_str()) != 0) return fail(errno);
  } else if (const int error = rename_into_free_name(folder, temporary, name); error != 0) {
    return fail(error);
  }
  // The rename itself reaches the disk with the folder; the new file is in
  // place either way, so a folder that cannot be flushed is no failure.
  const bridge::OpenFile listing(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (listing.fd() >= 0) ::fsync(listing.fd());
  return std::nullopt;
}

}  // namespace tidewell::platform
