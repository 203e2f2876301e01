#pragma once
// Opening web and mail addresses in the system's default handler, limited to
// the allow-list.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "src/platform/app.h"

namespace tidewell::platform {

class UrlLauncher {
 public:
  virtual ~UrlLauncher() = default;
  // nullopt once handed over, or the failure's text.
  virtual std::optional<std::string> launch(const std::string& url) = 0;
};

class OpenerService final : public Service {
 public:
  OpenerService(std::vector<std::string> allow_list, std::unique_ptr<UrlLauncher> launcher)
      : allow_list_(std::move(allow_list)), launcher_(std::move(launcher)) {}
  std::string_view name() const override { return "url-opener"; }
  void initialise(App&) override {}
  std::string_view command_family() const override { return "opener"; }
  void handle_command(App& app, std::string_view command, BridgeCall call, CallReply reply) override;
  CallOutcome answer(std::string_view command, const nlohmann::json& args);

 private:
  std::vector<std::string> allow_list_;
  std::unique_ptr<UrlLauncher> launcher_;
};

// The default handler of the address's scheme, as GIO knows it.
std::unique_ptr<UrlLauncher> make_gio_url_launcher();

}  // namespace tidewell::platform
