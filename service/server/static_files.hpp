// Safe lookup of files under one root directory.
#pragma once

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

#include "service/server/http/failure_burst.hpp"

namespace tidewell::service {

// Whether a request's relative path (already percent-decoded) is one the
// service may look up: non-empty, relative, segments separated by single "/",
// no "." or ".." segment, no backslash and no NUL. Everything else is refused
// before the file system is touched.
bool is_safe_relative_path(std::string_view relative);

// Whether a path tries to climb out of its root: a ".." segment, or an
// absolute path. Such requests are answered 400; other unknown paths 404.
bool is_traversal(std::string_view relative);

// Why a file was not had. Only "no such file" is for good (answered 404);
// any other failure to open or read one (every descriptor taken, a
// permission, an I/O error, a file changing while read) may pass, so it is
// answered 503 and nothing is kept.
struct NotRead {
  int error = ENOENT;  // errno
  // ENOTDIR: a path that runs through a file ("index.json/x"); ELOOP: a
  // symbolic link where one is refused, or a loop of them. No file either
  // way, and none will appear by asking again.
  bool no_such_file() const { return error == ENOENT || error == ENOTDIR || error == ELOOP; }
  std::string cause() const { return std::strerror(error); }
};

// A file looked for: what was found, or why nothing was.
template <class T>
class Found {
 public:
  Found(T found) : value_(std::move(found)) {}  // NOLINT(google-explicit-constructor)
  Found(NotRead why) : value_(why) {}           // NOLINT(google-explicit-constructor)
  explicit operator bool() const { return std::holds_alternative<T>(value_); }
  T& operator*() { return std::get<T>(value_); }
  const T& operator*() const { return std::get<T>(value_); }
  const T* operator->() const { return &std::get<T>(value_); }
  // Only when nothing was found.
  const NotRead& why() const { return std::get<NotRead>(value_); }

 private:
  std::variant<T, NotRead> value_;
};

// The regular file at root/relative: the path must be safe, and the
// resolved file (symbolic links followed) must still lie under root; any
// other path is no such file.
Found<std::filesystem::path> resolve_under(const std::filesystem::path& root, std::string_view relative);

// Opens a file as ::open does (path, flags): the descriptor, or -1 with errno.
using Opener = std::function<int(const char* path, int flags)>;

// The whole content of a regular file read through one descriptor. A
// symbolic link or anything but a regular file is no such file; a file that
// changes size while it is read is not read (EAGAIN).
Found<std::string> read_file(const std::filesystem::path& file, const Opener& open = {});

// The files under one root, each read on its first request and then answered
// from memory as stored (a ".json.gz" stays compressed), with no further
// system call. The root is the build's or the installed package's data,
// which changes only with a new build or package, and the service restarts
// with it. A path with no file is looked up anew each time, so unknown names
// take no memory.
// A file that cannot be read now is not kept either: it is read again on
// its next request, and the first failure of a burst is logged.
class FileCache {
 public:
  explicit FileCache(std::filesystem::path root, Opener open = {}) : root_(std::move(root)), open_(std::move(open)) {}

  // The content of root/relative (see resolve_under and read_file).
  Found<std::shared_ptr<const std::string>> get(std::string_view relative);

 private:
  const std::filesystem::path root_;
  const Opener open_;
  FailureBurst unreadable_{"cannot read a data file; answering 503 until one is read again",
                           "data files are read again"};
  std::shared_mutex mutex_;
  std::unordered_map<std::string, std::shared_ptr<const std::string>> files_;
};

// The Content-Type for a file name. ".gz" files are opaque bytes: the page
// decompresses them itself, so they must never look like an encoded answer.
std::string content_type_for(std::string_view file_name);

}  // namespace tidewell::service
