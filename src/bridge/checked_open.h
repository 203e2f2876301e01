#pragma once
// Opening a path the file scope has checked, so that what is opened is what
// was checked. What stood at the path is recorded when it is checked: the
// folder holding it and the file itself (device and inode). Every later open
// walks the path from the root one component at a time without following any
// symbolic link, and must meet the recorded folder and file again. So a link
// or another file or folder swapped in after the check, anywhere along the
// path, is refused.
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <utility>
#include <variant>

namespace tidewell::bridge {

struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

// What stood at a checked path when it was checked.
struct Standing {
  FileIdentity folder;
  std::optional<FileIdentity> file;  // nothing: no file was there (a save to a new name)
};

struct CheckedPath {
  std::filesystem::path path;          // absolute and canonical
  std::variant<Standing, int> standing;  // or the errno that kept the folder out of reach
};

// Records what stands at `canonical` now. A link anywhere along the path, the
// last component included, makes it unreachable (ELOOP).
CheckedPath record_checked(std::filesystem::path canonical);

// An open file descriptor, closed with the object.
class OpenFile {
 public:
  explicit OpenFile(int fd) : fd_(fd) {}
  ~OpenFile();
  OpenFile(OpenFile&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  OpenFile& operator=(OpenFile&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

// The recorded folder, as an O_PATH handle (to create and rename in; to
// flush it, open "." from it). The failure is an errno value.
std::variant<OpenFile, int> open_checked_folder(const CheckedPath& checked);

// The recorded file, opened with open(2) `flags` (O_NOFOLLOW and O_CLOEXEC
// added). ENOENT when no file stood there at the check; ELOOP when another
// file or a link stands there now. The failure is an errno value.
std::variant<OpenFile, int> open_checked(const CheckedPath& checked, int flags);

}  // namespace tidewell::bridge
