/*
 * Runs the two host commands. dispatch_command matches the name, then looks up the main window,
 * the tray and the managed menu state and passes them as pointers, so each command works on
 * whatever exists. Any other name comes back as NotHandled for the caller to refuse. Each command
 * returns a Rejection carrying the text of the first failure.
 */
#include "src/host/commands.h"

#include <nlohmann/json.hpp>

#include "src/host/command_args.h"
#include "src/host/handlers.h"
#include "src/host/icon_designs.h"
#include "src/host/main_window.h"

namespace tidewell::host {
namespace {

constexpr std::string_view kSetAppIcon = "set_app_icon";
constexpr std::string_view kTrayLabels = "tray_labels";

}  // namespace

platform::CommandResult set_app_icon(platform::MainWindow* window, platform::Tray* tray, const nlohmann::json& args) {
  auto key = read_text_arg(args, kSetAppIcon, "key");
  if (auto* error = std::get_if<ArgError>(&key)) return platform::Rejection{error->text};

  // An unknown key still decodes the default design; only a PNG that fails to decode is refused,
  // and that happens before either icon changes.
  auto decoded = platform::decode_png(icon_design_for(std::get<std::string>(key)).png);
  if (auto* error = std::get_if<std::string>(&decoded)) return platform::Rejection{*error};
  auto& icon = std::get<platform::RgbaImage>(decoded);
  if (window) window->set_icon(icon);
  // The tray takes the decoded image by move, so the window has to be set first from the same
  // image.
  if (tray) tray->set_icon(std::move(icon));
  return platform::NullReply{};
}

platform::CommandResult tray_labels(const TrayMenuState* state, platform::Tray* tray, const nlohmann::json& args) {
  if (!state) return platform::Rejection{invalid_args(kTrayLabels, "tray", "the tray menu state is not managed")};
  std::string texts[3];
  const std::string_view keys[3] = {"open", "quit", "tooltip"};
  // All three texts are read before any label changes, so one bad key leaves the menu and the
  // tooltip as they were.
  for (int i = 0; i < 3; ++i) {
    auto text = read_text_arg(args, kTrayLabels, keys[i]);
    if (auto* error = std::get_if<ArgError>(&text)) return platform::Rejection{error->text};
    texts[i] = std::move(std::get<std::string>(text));
  }
  state->open->set_text(std::move(texts[0]));
  state->quit->set_text(std::move(texts[1]));
  if (tray) tray->set_tooltip(std::move(texts[2]));
  return platform::NullReply{};
}

platform::CommandResult dispatch_command(platform::App& app, std::string_view name, const nlohmann::json& args) {
  if (name == kSetAppIcon) return set_app_icon(get_main_window(app), get_main_tray(app), args);
  if (name == kTrayLabels) return tray_labels(app.state<TrayMenuState>(), get_main_tray(app), args);
  return platform::NotHandled{};
}

}  // namespace tidewell::host
