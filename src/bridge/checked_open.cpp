#include "src/bridge/checked_open.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace tidewell::bridge {

std::optional<FileIdentity> identity_at(const std::filesystem::path& checked) {
  struct stat info {};
  if (::lstat(checked.c_str(), &info) != 0) return std::nullopt;
  return FileIdentity{info.st_dev, info.st_ino};
}

OpenFile::~OpenFile() {
  if (fd_ >= 0) ::close(fd_);
}

std::variant<OpenFile, int> open_checked(const std::filesystem::path& checked, int flags,
                                         std::optional<FileIdentity> identity) {
  flags |= O_NOFOLLOW | O_CLOEXEC;
  if (!identity) flags |= O_CREAT | O_EXCL;
  OpenFile file(::open(checked.c_str(), flags, 0666));
  if (file.fd() < 0) return errno;
  struct stat info {};
  if (::fstat(file.fd(), &info) != 0) return errno;
  // Another file than the checked one: as if a link had been met.
  if (identity && FileIdentity{info.st_dev, info.st_ino} != *identity) return ELOOP;
  return file;
}

}  // namespace tidewell::bridge
