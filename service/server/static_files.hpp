// Safe lookup of files under one root directory.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tidewell::service {

// Whether a request's relative path (already percent-decoded) is one the
// service may look up: non-empty, relative, segments separated by single "/",
// no "." or ".." segment, no backslash and no NUL. Everything else is refused
// before the file system is touched.
bool is_safe_relative_path(std::string_view relative);

// Whether a path tries to climb out of its root: a ".." segment, or an
// absolute path. Such requests are answered 400; other unknown paths 404.
bool is_traversal(std::string_view relative);

// The regular file at root/relative, or nothing: the path must be safe, and
// the resolved file (symbolic links followed) must still lie under root.
std::optional<std::filesystem::path> resolve_under(const std::filesystem::path& root,
                                                   std::string_view relative);

// The whole content of a regular file read through one descriptor, or
// nothing when it cannot be read, is a symbolic link, or changes size while
// it is read.
std::optional<std::string> read_file(const std::filesystem::path& file);

// The files under one root, each read on its first request and then answered
// from memory as stored (a ".json.gz" stays compressed), with no further
// system call. The root is the build's or the installed package's data,
// which changes only with a new build or package, and the service restarts
// with it. A path with no file is looked up anew each time, so unknown names
// take no memory.
class FileCache {
 public:
  explicit FileCache(std::filesystem::path root) : root_(std::move(root)) {}

  // The content of root/relative (see resolve_under and read_file), or null.
  std::shared_ptr<const std::string> get(std::string_view relative);

 private:
  const std::filesystem::path root_;
  std::shared_mutex mutex_;
  std::unordered_map<std::string, std::shared_ptr<const std::string>> files_;
};

// The Content-Type for a file name. ".gz" files are opaque bytes: the page
// decompresses them itself, so they must never look like an encoded answer.
std::string content_type_for(std::string_view file_name);

}  // namespace tidewell::service
