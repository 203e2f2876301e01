// Safe lookup of files under one root directory.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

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

// The Content-Type for a file name. ".gz" files are opaque bytes: the page
// decompresses them itself, so they must never look like an encoded answer.
std::string content_type_for(std::string_view file_name);

}  // namespace tidewell::service
