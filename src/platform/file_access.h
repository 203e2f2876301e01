#pragma once
// File access for the paths the user picked in a dialog during this run:
// "stat", "read_text_file", "write_text_file" and "write_file".
#include <cstddef>
#include <functional>
#include <variant>

#include "src/bridge/file_scope.h"
#include "src/platform/app.h"

namespace tidewell::platform {

class FileAccessService final : public Service {
 public:
  std::string_view name() const override { return "file-access"; }
  void initialise(App&) override {}
  std::string_view command_family() const override { return "fs"; }
  void handle_command(App& app, std::string_view command, BridgeCall call, CallReply reply) override;
  // The whole call at once, on the calling thread.
  CallOutcome answer(std::string_view command, BridgeCall call);

  // The most a read hands back: the import's limit (8 MiB) and one byte, so
  // a file over the limit is known to be one without reading all of it.
  static constexpr std::size_t kMaxReadBytes = 8 * 1024 * 1024 + 1;

  // The dialogs add what the user picks.
  bridge::FileScope& scope() { return scope_; }

  // The file work of an admitted call; it touches nothing of the service.
  using FileWork = std::function<CallOutcome()>;
  // Checks a call against the scope and records what stands at its path now;
  // the work, run later on a worker, touches only that.
  std::variant<FileWork, CallError> prepare(std::string_view command, BridgeCall call) const;

 private:
  bridge::FileScope scope_;
};

}  // namespace tidewell::platform
