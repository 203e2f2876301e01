#pragma once
// Opening a path the file scope has checked, so that what is opened is what
// was checked: the last component is never followed as a symbolic link, and
// the opened file must be the one that stood at the path when it was checked
// (same device and inode), so a link or another file swapped in between,
// anywhere along the path, is refused.
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <variant>

namespace tidewell::bridge {

struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

// The file standing at a checked path now, or nothing when none is there.
std::optional<FileIdentity> identity_at(const std::filesystem::path& checked);

// An open file descriptor, closed with the object.
class OpenFile {
 public:
  explicit OpenFile(int fd) : fd_(fd) {}
  ~OpenFile();
  OpenFile(OpenFile&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  OpenFile& operator=(OpenFile&&) = delete;
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

// Opens `checked` with open(2) `flags` (O_NOFOLLOW and O_CLOEXEC added).
// With `identity`, the opened file must be that file; without one (nothing
// stood there), the file is created and must not exist yet. The failure is an
// errno value.
std::variant<OpenFile, int> open_checked(const std::filesystem::path& checked, int flags,
                                         std::optional<FileIdentity> identity);

}  // namespace tidewell::bridge
