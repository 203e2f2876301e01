#include "service/server/static_files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <optional>
#include <system_error>

namespace tidewell::service {
namespace fs = std::filesystem;

bool is_safe_relative_path(std::string_view relative) {
  if (relative.empty() || relative.front() == '/') return false;
  if (relative.find('\\') != std::string_view::npos) return false;
  if (relative.find('\0') != std::string_view::npos) return false;
  size_t start = 0;
  while (start <= relative.size()) {
    size_t slash = relative.find('/', start);
    if (slash == std::string_view::npos) slash = relative.size();
    std::string_view segment = relative.substr(start, slash - start);
    if (segment.empty() || segment == "." || segment == "..") return false;
    start = slash + 1;
  }
  return true;
}

bool is_traversal(std::string_view relative) {
  if (relative.starts_with('/') || relative.starts_with('\\')) return true;
  // Split on both separators: a backslash is a separator on some systems.
  size_t start = 0;
  while (start <= relative.size()) {
    size_t end = relative.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = relative.size();
    if (relative.substr(start, end - start) == "..") return true;
    start = end + 1;
  }
  return false;
}

Found<fs::path> resolve_under(const fs::path& root, std::string_view relative) {
  if (!is_safe_relative_path(relative)) return NotRead{};
  auto failed = [](const std::error_code& ec) { return NotRead{ec.value()}; };
  std::error_code ec;
  const fs::path base = fs::canonical(root, ec);
  if (ec) return failed(ec);
  const fs::path file = fs::canonical(base / fs::path(std::string(relative)), ec);
  if (ec) return failed(ec);
  const bool regular = fs::is_regular_file(file, ec);
  if (ec) return failed(ec);
  if (!regular) return NotRead{};
  // A symbolic link inside the data directory may not lead out of it.
  auto [root_end, file_it] = std::mismatch(base.begin(), base.end(), file.begin(), file.end());
  if (root_end != base.end()) return NotRead{};
  return file;
}

Found<std::string> read_file(const fs::path& file, const Opener& open) {
  // One descriptor from open to the last byte, so a file moved or replaced
  // meanwhile is read whole as it was; a file that shrinks or grows while
  // read (written in place) is refused rather than served cut off.
  constexpr int kFlags = O_RDONLY | O_CLOEXEC | O_NOFOLLOW;
  const int fd = open ? open(file.c_str(), kFlags) : ::open(file.c_str(), kFlags);
  if (fd < 0) return NotRead{errno};
  NotRead why{};
  std::optional<std::string> content;
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    why.error = errno;
  } else if (S_ISREG(st.st_mode)) {
    std::string bytes(static_cast<size_t>(st.st_size), '\0');
    size_t got = 0;
    why.error = EAGAIN;
    for (;;) {
      if (got == bytes.size()) bytes.resize(got + 1);  // room to see a grown file
      const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) why.error = errno;
      if (n <= 0) break;
      got += static_cast<size_t>(n);
      if (got > static_cast<size_t>(st.st_size)) break;
    }
    if (got == static_cast<size_t>(st.st_size)) {
      bytes.resize(got);
      content = std::move(bytes);
    }
  }
  ::close(fd);
  if (content) return std::move(*content);
  return why;
}

Found<std::shared_ptr<const std::string>> FileCache::get(std::string_view relative) {
  const std::string key(relative);
  {
    std::shared_lock lock(mutex_);
    if (const auto found = files_.find(key); found != files_.end()) return found->second;
  }
  const auto file = resolve_under(root_, relative);
  auto content = file ? read_file(*file, open_) : Found<std::string>(file.why());
  if (!content) {
    if (!content.why().no_such_file()) unreadable_.failed(key + ": " + content.why().cause());
    return content.why();
  }
  unreadable_.succeeded();
  std::unique_lock lock(mutex_);
  // Two first requests at once: both read, the first kept.
  auto [entry, added] = files_.try_emplace(key, std::make_shared<const std::string>(std::move(*content)));
  return entry->second;
}

std::string content_type_for(std::string_view name) {
  auto ends_with = [&](std::string_view suffix) { return name.ends_with(suffix); };
  if (ends_with(".gz")) return "application/octet-stream";
  // A charset parameter also keeps cpp-httplib from compressing the answer
  // on its own (it compresses only a bare "application/json" and "text/*").
  if (ends_with(".json")) return "application/json; charset=utf-8";
  if (ends_with(".html")) return "text/html; charset=utf-8";
  if (ends_with(".js") || ends_with(".mjs")) return "text/javascript; charset=utf-8";
  if (ends_with(".css")) return "text/css; charset=utf-8";
  if (ends_with(".svg")) return "image/svg+xml";
  if (ends_with(".png")) return "image/png";
  if (ends_with(".ico")) return "image/x-icon";
  if (ends_with(".woff2")) return "font/woff2";
  if (ends_with(".txt")) return "text/plain; charset=utf-8";
  if (ends_with(".map")) return "application/json; charset=utf-8";
  return "application/octet-stream";
}

}  // namespace tidewell::service
