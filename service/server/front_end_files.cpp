/*
 * Keeps each front-end file read and, for compressible types, gzipped at level 9, and reuses that
 * copy while stat shows the same device, inode, size and modification time. Any change makes the
 * next request read the file again. Read failures other than a missing file are reported through
 * unreadable_, and a good read reports recovery.
 */
#include "service/server/front_end_files.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>

#include "service/common/gzip.hpp"

namespace tidewell::service {

Found<std::shared_ptr<const FrontEndFiles::File>> FrontEndFiles::get(const std::filesystem::path& file,
                                                                     const std::string& content_type) {
  auto unread = [this, &file](NotRead why) {
    // A missing file does not count as a read failure; every other cause does, and the message
    // carries the path.
    if (!why.no_such_file()) unreadable_.failed(file.string() + ": " + why.cause());
    return why;
  };
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) return unread(NotRead{errno});
  // The identity is taken before reading, so a file that changes during the read will not match
  // the stored identity at the next request, and is read again.
  const Identity identity{info.st_dev, info.st_ino, info.st_size, info.st_mtim};
  {
    std::lock_guard lock(mutex_);
    const auto found = entries_.find(file);
    if (found != entries_.end() && found->second.identity == identity) return found->second.file;
  }
  // Read and compressed outside the lock; two first requests at once may
  // both do it, and the later one is kept.
  auto body = read_file(file);
  if (!body) return unread(body.why());
  unreadable_.succeeded();
  auto made = std::make_shared<File>();
  if (is_compressible(content_type)) {
    made->gzip = gzip_compress(*body, 9);
    ++compressions_;
  }
  made->body = std::move(*body);
  std::lock_guard lock(mutex_);
  entries_[file] = {identity, made};
  return std::shared_ptr<const File>(std::move(made));
}

bool is_compressible(const std::string& content_type) {
  return content_type.starts_with("text/") || content_type.starts_with("application/json") ||
         content_type.starts_with("image/svg+xml");
}

bool is_hashed_asset(std::string_view relative) {
  // The bundler's names: "<name>-<8 hash characters>.<extension>" under assets/.
  constexpr size_t kHashLength = 8;
  if (!relative.starts_with("assets/")) return false;
  const size_t dot = relative.rfind('.');
  // The dot must sit at index 17 or later: "assets/" is 7 characters, then at least one name
  // character, the '-' and 8 hash characters. In "assets/index-BfX3k2Lq.js" the '-' is at 12 and
  // the dot at 21.
  if (dot == std::string_view::npos || dot < 7 + kHashLength + 2) return false;
  if (relative[dot - kHashLength - 1] != '-') return false;
  const std::string_view hash = relative.substr(dot - kHashLength, kHashLength);
  return std::all_of(hash.begin(), hash.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
  });
}

}  // namespace tidewell::service
