#include "src/platform/autostart.h"

#include <algorithm>

namespace tidewell::platform {
namespace {

bool is(const StoreResult& result, StoreError::Kind kind) { return result && result->kind == kind; }

}  // namespace

bool approval_switched_off(std::span<const std::uint8_t> data) {
  if (data.size() < 8) return false;
  return std::ranges::any_of(data.last(8), [](std::uint8_t b) { return b != 0; });
}

std::string autostart_command(std::string_view program_path, std::span<const std::string> args) {
  std::string command;
  // The characters that a desktop entry's command line reserves.
  if (program_path.find_first_of(" \t\n\"'\\><~|&;$*?#()`") == std::string_view::npos) {
    command = program_path;
  } else {
    command = "\"";
    for (char c : program_path) {
      if (c == '"' || c == '\\' || c == '`' || c == '$') command += '\\';
      command += c;
    }
    command += '"';
  }
  for (const std::string& arg : args) command += " " + arg;
  return command;
}

StoreResult Autostart::write_under(AutostartRoot root) {
  if (StoreResult error = store_.write_entry(root, name_, command_)) return error;
  StoreResult approval = store_.write_approval(root, name_, kApprovedEntry);
  return is(approval, StoreError::Kind::NotFound) ? std::nullopt : approval;
}

std::optional<std::string> Autostart::enable() {
  StoreResult result = write_under(AutostartRoot::Machine);
  // A normal user may not write machine-wide: the entry becomes the user's.
  if (is(result, StoreError::Kind::AccessDenied)) result = write_under(AutostartRoot::User);
  if (result) return result->text;
  return std::nullopt;
}

std::optional<std::string> Autostart::disable() {
  // Approval records stay as they are.
  StoreResult machine = store_.delete_entry(AutostartRoot::Machine, name_);
  if (machine && machine->kind == StoreError::Kind::Other) return machine->text;
  StoreResult user = store_.delete_entry(AutostartRoot::User, name_);
  if (user && user->kind != StoreError::Kind::NotFound) return user->text;
  return std::nullopt;
}

std::variant<bool, std::string> Autostart::is_enabled() {
  bool registered = false;
  for (AutostartRoot root : {AutostartRoot::Machine, AutostartRoot::User}) {
    auto entry = store_.read_entry(root, name_);
    if (std::holds_alternative<std::string>(entry)) {
      registered = true;  // the command is not compared: a moved program still counts
      break;
    }
    if (std::holds_alternative<NotText>(entry)) return std::string("the start-up entry is not a text value");
    const StoreError& error = std::get<StoreError>(entry);
    if (error.kind != StoreError::Kind::NotFound) return error.text;
  }
  if (!registered) return false;

  for (AutostartRoot root : {AutostartRoot::Machine, AutostartRoot::User}) {
    // Approved: no record, or one that does not say "switched off". A record
    // that cannot be read approves nothing.
    auto approval = store_.read_approval(root, name_);
    if (auto* data = std::get_if<std::vector<std::uint8_t>>(&approval)) {
      if (approval_switched_off(*data)) return false;
    } else if (std::get<StoreError>(approval).kind != StoreError::Kind::NotFound) {
      return false;
    }
  }
  return true;
}

}  // namespace tidewell::platform
