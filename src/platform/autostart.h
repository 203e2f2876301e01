#pragma once
// Start with the system: one entry named after the product whose command runs
// the program with its launch arguments. The algorithm is written once over a
// two-root store (machine-wide, then the user's); Linux stores entries as XDG
// autostart files.
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "src/platform/app.h"

namespace tidewell::platform {

enum class AutostartRoot { Machine, User };

struct StoreError {
  enum class Kind { AccessDenied, NotFound, Other };
  Kind kind;
  std::string text;
};
using StoreResult = std::optional<StoreError>;  // nullopt: done

// A stored entry command that is not a text.
struct NotText {};

class AutostartStore {
 public:
  virtual ~AutostartStore() = default;
  // Sets the entry's command, creating the place for entries if needed.
  virtual StoreResult write_entry(AutostartRoot root, std::string_view name, std::string_view command) = 0;
  // Sets the entry's approval record where the root keeps approvals; NotFound
  // when it keeps none.
  virtual StoreResult write_approval(AutostartRoot root, std::string_view name, std::span<const std::uint8_t> data) = 0;
  // NotFound when there is no entry.
  virtual StoreResult delete_entry(AutostartRoot root, std::string_view name) = 0;
  virtual std::variant<std::string, NotText, StoreError> read_entry(AutostartRoot root, std::string_view name) = 0;
  virtual std::variant<std::vector<std::uint8_t>, StoreError> read_approval(AutostartRoot root,
                                                                            std::string_view name) = 0;
};

// The approval record of an entry the user has not switched off.
inline constexpr std::array<std::uint8_t, 12> kApprovedEntry{2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// An approval record says "switched off" when it carries the time of the
// switch in its last 8 bytes.
bool approval_switched_off(std::span<const std::uint8_t> data);

// The program path, quoted only when it holds a space or another character
// that a command line reads specially, then the launch arguments.
std::string autostart_command(std::string_view program_path, std::span<const std::string> args);

class Autostart {
 public:
  Autostart(AutostartStore& store, std::string name, std::string command)
      : store_(store), name_(std::move(name)), command_(std::move(command)) {}

  std::optional<std::string> enable();
  std::optional<std::string> disable();
  std::variant<bool, std::string> is_enabled();

 private:
  StoreResult write_under(AutostartRoot root);
  AutostartStore& store_;
  std::string name_;
  std::string command_;
};

// XDG autostart files "<name>.desktop" in <machine_dir> and <user_dir>.
std::unique_ptr<AutostartStore> make_xdg_autostart_store(std::string machine_dir, std::string user_dir);

// The platform service, named "autostart". Its three commands run on a worker
// thread, one at a time, and answer on the main thread.
class AutostartService : public Service {
 public:
  virtual std::optional<std::string> enable() = 0;
  virtual std::optional<std::string> disable() = 0;
  virtual std::variant<bool, std::string> is_enabled() = 0;

  std::string_view command_family() const override { return "autostart"; }
  void handle_command(App& app, std::string_view command, BridgeCall call, CallReply reply) override;
  // The answer to one command, on the calling thread.
  CallOutcome run_command(std::string_view command);

 private:
  std::mutex serial_;
};

// The entry is named after the product and launches the running executable
// with `args`; entries go to the first of $XDG_CONFIG_DIRS when writable, else
// to $XDG_CONFIG_HOME.
std::unique_ptr<AutostartService> make_autostart_service(std::vector<std::string> args);

}  // namespace tidewell::platform
