#include "src/bridge/checked_open.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace tidewell::bridge {
namespace {

FileIdentity identity_of(const struct stat& info) { return FileIdentity{info.st_dev, info.st_ino}; }

bool plain_name(const std::filesystem::path& name) { return !name.empty() && name != "." && name != ".."; }

// The folder holding `path`, reached from the root one folder at a time, each
// opened relative to the last without following a link, so no link anywhere
// along the way is taken. A link met is ELOOP.
std::variant<OpenFile, int> walk_to_folder(const std::filesystem::path& path) {
  if (!path.is_absolute() || !plain_name(path.filename())) return EINVAL;
  OpenFile folder(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (folder.fd() < 0) return errno;
  for (const auto& part : path.parent_path().relative_path()) {
    if (!plain_name(part)) return EINVAL;
    OpenFile next(::openat(folder.fd(), part.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (next.fd() < 0) {
      const int error = errno;
      struct stat info {};
      if (error == ENOTDIR && ::fstatat(folder.fd(), part.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
          S_ISLNK(info.st_mode))
        return ELOOP;
      return error;
    }
    folder = std::move(next);
  }
  return folder;
}

// The folder of a recorded path, when it is still the recorded one.
std::variant<OpenFile, int> recorded_folder(const CheckedPath& checked) {
  if (const int* error = std::get_if<int>(&checked.standing)) return *error;
  auto folder = walk_to_folder(checked.path);
  if (std::holds_alternative<int>(folder)) return folder;
  struct stat info {};
  if (::fstat(std::get<OpenFile>(folder).fd(), &info) != 0) return errno;
  // Another folder than the checked one: as if a link had been met.
  if (identity_of(info) != std::get<Standing>(checked.standing).folder) return ELOOP;
  return folder;
}

}  // namespace

CheckedPath record_checked(std::filesystem::path canonical) {
  CheckedPath checked{std::move(canonical), EINVAL};
  auto folder = walk_to_folder(checked.path);
  if (const int* error = std::get_if<int>(&folder)) {
    checked.standing = *error;
    return checked;
  }
  const int fd = std::get<OpenFile>(folder).fd();
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    checked.standing = errno;
    return checked;
  }
  Standing standing{identity_of(info), std::nullopt};
  if (::fstatat(fd, checked.path.filename().c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
    if (S_ISLNK(info.st_mode)) {
      checked.standing = ELOOP;
      return checked;
    }
    standing.file = identity_of(info);
  } else if (errno != ENOENT) {
    checked.standing = errno;
    return checked;
  }
  checked.standing = standing;
  return checked;
}

OpenFile::~OpenFile() {
  if (fd_ >= 0) ::close(fd_);
}

std::variant<OpenFile, int> open_checked_folder(const CheckedPath& checked) { return recorded_folder(checked); }

std::variant<OpenFile, int> open_checked(const CheckedPath& checked, int flags) {
  auto folder = recorded_folder(checked);
  if (const int* error = std::get_if<int>(&folder)) return *error;
  const auto& file = std::get<Standing>(checked.standing).file;
  if (!file) return ENOENT;
  flags &= ~(O_CREAT | O_EXCL | O_TRUNC);
  OpenFile opened(
      ::openat(std::get<OpenFile>(folder).fd(), checked.path.filename().c_str(), flags | O_NOFOLLOW | O_CLOEXEC));
  if (opened.fd() < 0) return errno;
  struct stat info {};
  if (::fstat(opened.fd(), &info) != 0) return errno;
  // Another file than the checked one, or a link opened as itself (O_PATH).
  if (identity_of(info) != *file) return ELOOP;
  return opened;
}

}  // namespace tidewell::bridge
