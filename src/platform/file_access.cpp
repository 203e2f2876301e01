#include "src/platform/file_access.h"

#include <glib.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

#include "src/bridge/checked_open.h"
#include "src/platform/gobject_ptr.h"

namespace tidewell::platform {
namespace {

std::string io_error(std::string_view what, const std::filesystem::path& path) {
  return "failed to " + std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

// The path of a call: an argument, or for the byte-carrying calls the
// URI-component-encoded header.
std::optional<std::string> path_of(const BridgeCall& call) {
  if (const auto found = call.args.find("path"); found != call.args.end() && found->is_string())
    return found->get<std::string>();
  if (const auto header = call.headers.find("path"); header != call.headers.end()) {
    GCharPtr decoded(g_uri_unescape_string(header->second.c_str(), nullptr));
    if (decoded) return std::string(decoded.get());
  }
  return std::nullopt;
}

std::string io_error(std::string_view what, const std::filesystem::path& path, int error) {
  errno = error;
  return io_error(what, path);
}

// Each operation opens the checked path through open_checked, so what it
// touches is the file the scope admitted.
CallOutcome stat_file(const std::filesystem::path& path, std::optional<bridge::FileIdentity> identity) {
  if (!identity) return CallError{io_error("stat", path, ENOENT)};
  auto opened = bridge::open_checked(path, O_PATH, identity);
  if (const int* error = std::get_if<int>(&opened)) return CallError{io_error("stat", path, *error)};
  struct stat info {};
  if (::fstat(std::get<bridge::OpenFile>(opened).fd(), &info) != 0) return CallError{io_error("stat", path)};
  auto millis = [](const timespec& t) { return static_cast<std::int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000; };
  return nlohmann::json{
      {"isFile", S_ISREG(info.st_mode)},
      {"isDirectory", S_ISDIR(info.st_mode)},
      {"isSymlink", false},  // the path is canonical: links are resolved
      {"size", static_cast<std::uint64_t>(info.st_size)},
      {"mtime", millis(info.st_mtim)},
      {"atime", millis(info.st_atim)},
      {"readonly", (info.st_mode & S_IWUSR) == 0},
  };
}

CallOutcome read_bytes(const std::filesystem::path& path, std::optional<bridge::FileIdentity> identity) {
  if (!identity) return CallError{io_error("open", path, ENOENT)};
  auto opened = bridge::open_checked(path, O_RDONLY, identity);
  if (const int* error = std::get_if<int>(&opened)) return CallError{io_error("open", path, *error)};
  const int fd = std::get<bridge::OpenFile>(opened).fd();
  std::vector<std::uint8_t> bytes;
  std::uint8_t buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof(buffer));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return CallError{io_error("read", path)};
    if (n == 0) break;
    bytes.insert(bytes.end(), buffer, buffer + n);
  }
  return nlohmann::json(bytes);
}

CallOutcome write_bytes(const std::filesystem::path& path, std::optional<bridge::FileIdentity> identity,
                        const std::vector<std::uint8_t>& bytes) {
  auto opened = bridge::open_checked(path, O_WRONLY, identity);
  if (const int* error = std::get_if<int>(&opened)) return CallError{io_error("open", path, *error)};
  const int fd = std::get<bridge::OpenFile>(opened).fd();
  // Emptied only once it is known to be the checked file.
  if (::ftruncate(fd, 0) != 0) return CallError{io_error("write", path)};
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return CallError{io_error("write", path)};
    written += static_cast<std::size_t>(n);
  }
  return nlohmann::json(nullptr);
}

}  // namespace

void FileAccessService::handle_command(App&, std::string_view command, BridgeCall call, CallReply reply) {
  reply(answer(command, call));
}

CallOutcome FileAccessService::answer(std::string_view command, const BridgeCall& call) {
  const bool known =
      command == "stat" || command == "read_text_file" || command == "write_text_file" || command == "write_file";
  if (!known) return CallError{command_not_found("plugin:fs|" + std::string(command))};
  const auto asked = path_of(call);
  if (!asked) return CallError{"invalid args `path` for command `" + std::string(command) + "`: not a text"};
  auto checked = scope_.check(*asked);
  if (const auto* refused = std::get_if<bridge::ForbiddenPath>(&checked)) return CallError{refused->text};
  const auto& path = std::get<std::filesystem::path>(checked);
  const auto identity = bridge::identity_at(path);

  if (command == "stat") return stat_file(path, identity);
  if (command == "read_text_file") return read_bytes(path, identity);
  // A write without bytes is a caller's mistake, not an empty file.
  if (!call.body) return CallError{"invalid args for command `" + std::string(command) + "`: the bytes are missing"};
  return write_bytes(path, identity, *call.body);
}

}  // namespace tidewell::platform
