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
#include "src/platform/whole_file_write.h"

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
// touches is what stood there when the scope admitted it.
CallOutcome stat_file(const bridge::CheckedPath& checked) {
  const auto& path = checked.path;
  auto opened = bridge::open_checked(checked, O_PATH);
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

// Only a regular file is read or replaced: a named pipe would block until
// someone writes into it, and a device such as /dev/zero never ends. The type
// is probed without opening the file for data (opening a device can have side
// effects); the probe's facts are handed back.
std::variant<struct stat, int> probe_regular(const bridge::CheckedPath& checked) {
  auto probe = bridge::open_checked(checked, O_PATH);
  if (const int* error = std::get_if<int>(&probe)) return *error;
  struct stat info {};
  if (::fstat(std::get<bridge::OpenFile>(probe).fd(), &info) != 0) return errno;
  if (!S_ISREG(info.st_mode)) return kNotRegular;
  return info;
}

std::string open_error(std::string_view what, const std::filesystem::path& path, int error) {
  if (error == kNotRegular) return "failed to " + std::string(what) + " " + path.string() + ": not a regular file";
  return io_error(what, path, error);
}

CallOutcome read_bytes(const bridge::CheckedPath& checked) {
  const auto& path = checked.path;
  auto probed = probe_regular(checked);
  if (const int* error = std::get_if<int>(&probed)) return CallError{open_error("open", path, *error)};
  // The descriptor finally used is checked again. O_NONBLOCK keeps even this
  // open from waiting on a pipe swapped in since the probe.
  auto opened = bridge::open_checked(checked, O_RDONLY | O_NONBLOCK);
  if (const int* error = std::get_if<int>(&opened)) return CallError{open_error("open", path, *error)};
  const int fd = std::get<bridge::OpenFile>(opened).fd();
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return CallError{open_error("open", path, kNotRegular)};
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

// The old file is never opened for writing: the bytes replace it whole, or it
// stays as it was.
CallOutcome write_bytes(const bridge::CheckedPath& checked, const std::vector<std::uint8_t>& bytes) {
  const auto& path = checked.path;
  std::optional<Replacing> replacing;
  if (const auto* standing = std::get_if<bridge::Standing>(&checked.standing); standing && standing->file) {
    auto probed = probe_regular(checked);
    if (const int* error = std::get_if<int>(&probed)) return CallError{open_error("open", path, *error)};
    replacing = Replacing{static_cast<mode_t>(std::get<struct stat>(probed).st_mode & 07777)};
  }
  auto folder = bridge::open_checked_folder(checked);
  if (const int* error = std::get_if<int>(&folder)) return CallError{open_error("open", path, *error)};
  if (const auto error = write_whole(std::get<bridge::OpenFile>(folder).fd(), path.filename(), replacing, bytes))
    return CallError{io_error("write", path, *error)};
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
  auto admitted = scope_.check(*asked);
  if (const auto* refused = std::get_if<bridge::ForbiddenPath>(&admitted)) return CallError{refused->text};

  // A write without bytes is a caller's mistake, not an empty file.
  const bool writes = command == "write_text_file" || command == "write_file";
  if (writes && !call.body)
    return CallError{"invalid args for command `" + std::string(command) + "`: the bytes are missing"};
  // What stands at the path is recorded with the check, here; the work later
  // opens only that, so nothing swapped in meanwhile is reached.
  auto checked = bridge::record_checked(std::get<std::filesystem::path>(std::move(admitted)));
  if (command == "stat") return [checked] { return stat_file(checked); };
  if (command == "read_text_file") return [checked] { return read_bytes(checked); };
  return [checked, bytes = std::move(*call.body)] { return write_bytes(checked, bytes); };
}

}  // namespace tidewell::platform
