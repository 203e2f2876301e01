#pragma once
// The open and save dialogs. A dialog does not block the main loop; its
// answer is the chosen path, or null when the user cancels, and the path joins
// the file-access scope for the rest of the run.
#include "src/platform/app.h"

namespace tidewell::platform {

class FileDialogService final : public Service {
 public:
  std::string_view name() const override { return "file-dialogs"; }
  void initialise(App&) override {}
  std::string_view command_family() const override { return "dialog"; }
  void handle_command(App& app, std::string_view command, BridgeCall call, CallReply reply) override;
};

}  // namespace tidewell::platform
