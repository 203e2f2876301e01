#include "src/platform/file_access.h"

#include <glib.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sys/stat.h>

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

CallOutcome stat_file(const std::filesystem::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return CallError{io_error("stat", path)};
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

CallOutcome read_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return CallError{io_error("open", path)};
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return CallError{io_error("read", path)};
  return nlohmann::json(bytes);
}

CallOutcome write_bytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return CallError{io_error("open", path)};
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) return CallError{io_error("write", path)};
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

  if (command == "stat") return stat_file(path);
  if (command == "read_text_file") return read_bytes(path);
  // A write without bytes is a caller's mistake, not an empty file.
  if (!call.body) return CallError{"invalid args for command `" + std::string(command) + "`: the bytes are missing"};
  return write_bytes(path, *call.body);
}

}  // namespace tidewell::platform
