#pragma once
// Facts about the machine for the page: "plugin:os|hostname", the name a
// device signs in with.
#include <functional>
#include <string>

#include "src/platform/app.h"

namespace tidewell::platform {

class OsService final : public Service {
 public:
  using HostName = std::function<std::string()>;
  explicit OsService(HostName host_name) : host_name_(std::move(host_name)) {}
  std::string_view name() const override { return "os"; }
  void initialise(App&) override {}
  std::string_view command_family() const override { return "os"; }
  void handle_command(App& app, std::string_view command, BridgeCall call, CallReply reply) override;
  CallOutcome answer(std::string_view command) const;

 private:
  HostName host_name_;
};

// The machine's host name as GLib reads it.
std::string system_host_name();

}  // namespace tidewell::platform
