/*
 * Opens an address in the system's default handler for the page. answer checks the command name,
 * that `url` is a text and that the allow-list admits it, and only then asks the launcher. A
 * launcher failure becomes the call's error. Success replies null. GioLauncher is the launcher
 * built on GIO.
 */
#include "src/platform/opener.h"

#include <gio/gio.h>

#include <nlohmann/json.hpp>

#include "src/bridge/url_allow_list.h"
#include "src/platform/gobject_ptr.h"

namespace tidewell::platform {

void OpenerService::handle_command(App&, std::string_view command, BridgeCall call, CallReply reply) {
  reply(answer(command, call.args));
}

CallOutcome OpenerService::answer(std::string_view command, const nlohmann::json& args) {
  if (command != "open_url") return CallError{command_not_found("plugin:opener|" + std::string(command))};
  const auto url = args.find("url");
  // A missing url and a url that is not a string get the same refusal.
  if (url == args.end() || !url->is_string()) return CallError{"invalid args `url` for command `open_url`: not a text"};
  const std::string address = url->get<std::string>();
  // The allow-list check comes before any launch, so a refused address never reaches the launcher.
  if (!bridge::url_admitted(address, allow_list_)) return CallError{bridge::not_allowed_to_open(address)};
  if (auto error = launcher_->launch(address)) return CallError{*error};
  return nlohmann::json(nullptr);
}

namespace {

class GioLauncher final : public UrlLauncher {
 public:
  std::optional<std::string> launch(const std::string& url) override {
    GError* raw = nullptr;
    // GIO picks the handler from the address's scheme; on failure the GError's text is returned
    // and the guard frees it.
    if (g_app_info_launch_default_for_uri(url.c_str(), nullptr, &raw)) return std::nullopt;
    GErrorPtr error(raw);
    return error_text(error.get());
  }
};

}  // namespace

std::unique_ptr<UrlLauncher> make_gio_url_launcher() { return std::make_unique<GioLauncher>(); }

}  // namespace tidewell::platform
