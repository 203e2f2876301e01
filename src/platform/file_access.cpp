#include "src/platform/file_access.h"

#include <glib.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

#include "src/bridge/checked_open.h"
#include "src/platform/gobject_ptr.h"
#include "src/platform/main_thread.h"

namespace tidewell::platform {
namespace {

// Not an errno value: the file is a pipe, a device or a folder.
constexpr int kNotRegular = -1;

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

// Only a regular file is read or written: a named pipe would block until
// someone writes into it, and a device such as /dev/zero never ends. The type
// is probed without opening the file for data (opening a device can have side
// effects), and the descriptor finally used is checked again. O_NONBLOCK keeps
// even that open from waiting on a pipe swapped in between.
std::variant<bridge::OpenFile, int> open_regular(const std::filesystem::path& path, int flags,
                                                 std::optional<bridge::FileIdentity> identity) {
  auto is_regular = [](int fd) {
    struct stat info {};
    return ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  };
  if (identity) {
    auto probe = bridge::open_checked(path, O_PATH, identity);
    if (const int* error = std::get_if<int>(&probe)) return *error;
    if (!is_regular(std::get<bridge::OpenFile>(probe).fd())) return kNotRegular;
  }
  auto opened = bridge::open_checked(path, flags | O_NONBLOCK, identity);
  if (std::holds_alternative<bridge::OpenFile>(opened) && !is_regular(std::get<bridge::OpenFile>(opened).fd()))
    return kNotRegular;
  return opened;
}

std::string open_error(std::string_view what, const std::filesystem::path& path, int error) {
  if (error == kNotRegular) return "failed to " + std::string(what) + " " + path.string() + ": not a regular file";
  return io_error(what, path, error);
}

CallOutcome read_bytes(const std::filesystem::path& path, std::optional<bridge::FileIdentity> identity) {
  if (!identity) return CallError{io_error("open", path, ENOENT)};
  auto opened = open_regular(path, O_RDONLY, identity);
  if (const int* error = std::get_if<int>(&opened)) return CallError{open_error("open", path, *error)};
  const int fd = std::get<bridge::OpenFile>(opened).fd();
  // Bounded whatever the size was when the page asked: a file that grew since
  // arrives one byte over the limit, which the page reports as too large.
  std::vector<std::uint8_t> bytes;
  std::uint8_t buffer[65536];
  while (bytes.size() < FileAccessService::kMaxReadBytes) {
    const std::size_t wanted = std::min(sizeof(buffer), FileAccessService::kMaxReadBytes - bytes.size());
    const ssize_t n = ::read(fd, buffer, wanted);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return CallError{io_error("read", path)};
    if (n == 0) break;
    bytes.insert(bytes.end(), buffer, buffer + n);
  }
  return nlohmann::json(bytes);
}

CallOutcome write_bytes(const std::filesystem::path& path, std::optional<bridge::FileIdentity> identity,
                        const std::vector<std::uint8_t>& bytes) {
  auto opened = open_regular(path, O_WRONLY, identity);
  if (const int* error = std::get_if<int>(&opened)) return CallError{open_error("open", path, *error)};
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
  // The scope is checked here, on the main thread where the dialogs grow it;
  // the file itself is touched on a worker so that a slow disk or a large
  // file never stops the window.
  auto prepared = prepare(command, std::move(call));
  if (auto* refused = std::get_if<CallError>(&prepared)) return reply(std::move(*refused));
  run_on_worker(std::move(std::get<FileWork>(prepared)), std::move(reply));
}

CallOutcome FileAccessService::answer(std::string_view command, BridgeCall call) {
  auto prepared = prepare(command, std::move(call));
  if (auto* refused = std::get_if<CallError>(&prepared)) return std::move(*refused);
  return std::get<FileWork>(prepared)();
}

std::variant<FileAccessService::FileWork, CallError> FileAccessService::prepare(std::string_view command,
                                                                               BridgeCall call) const {
  const bool known =
      command == "stat" || command == "read_text_file" || command == "write_text_file" || command == "write_file";
  if (!known) return CallError{command_not_found("plugin:fs|" + std::string(command))};
  const auto asked = path_of(call);
  if (!asked) return CallError{"invalid args `path` for command `" + std::string(command) + "`: not a text"};
  auto checked = scope_.check(*asked);
  if (const auto* refused = std::get_if<bridge::ForbiddenPath>(&checked)) return CallError{refused->text};
  auto path = std::get<std::filesystem::path>(std::move(checked));

  if (command == "stat") return [path] { return stat_file(path, bridge::identity_at(path)); };
  if (command == "read_text_file") return [path] { return read_bytes(path, bridge::identity_at(path)); };
  // A write without bytes is a caller's mistake, not an empty file.
  if (!call.body) return CallError{"invalid args for command `" + std::string(command) + "`: the bytes are missing"};
  return [path, bytes = std::move(*call.body)] { return write_bytes(path, bridge::identity_at(path), bytes); };
}

}  // namespace tidewell::platform
