#pragma once
// File access for the paths the user picked in a dialog during this run:
// "stat", "read_text_file", "write_text_file" and "write_file".
#include "src/bridge/file_scope.h"
#include "src/platform/app.h"

namespace tidewell::platform {

class FileAccessService final : public Service {
 public:
  std::string_view name() const override { return "file-access"; }
  void initialise(App&) override {}
  std::string_view command_family() const override { return "fs"; }
  void handle_command(App& app, std::string_view command, BridgeCall call, CallReply reply) override;
  CallOutcome answer(std::string_view command, const BridgeCall& call);

  // The dialogs add what the user picks.
  bridge::FileScope& scope() { return scope_; }

 private:
  bridge::FileScope scope_;
};

}  // namespace tidewell::platform
