/*
 * Builds and drives the tray icon. setup_app gives the window the default icon, adds the tray
 * "main" with an Open item and a Quit item, and stores the item handles as TrayMenuState so they
 * can be relabelled later. It then shows the window unless "--hidden" was given. Menu picks and
 * icon clicks reach the handlers here through lambdas that capture the App by reference.
 */
#include "src/host/tray_menu.h"

#include <algorithm>
#include <memory>

#include "src/host/handlers.h"
#include "src/host/icon_designs.h"
#include "src/host/main_window.h"

namespace tidewell::host {

void handle_tray_menu_event(platform::App& app, std::string_view item_id) {
  if (item_id == kOpenItemId)
    show_main_window(app);
  else if (item_id == kQuitItemId)
    app.exit(0);
}

void handle_tray_icon_event(platform::App& app, const platform::TrayIconEvent& event) {
  // The right button belongs to the menu, which the tray host opens itself.
  if (event.kind == platform::TrayIconEvent::Kind::Click && event.button == platform::MouseButton::Left &&
      event.state == platform::ButtonState::Up)
    show_main_window(app);
}

// A linear search over the app's trays by id; the first match wins.
platform::Tray* get_main_tray(platform::App& app) {
  for (const auto& tray : app.trays())
    if (tray->id() == kMainTrayId) return tray.get();
  return nullptr;
}

bool started_hidden(std::span<const std::string> args) {
  // The whole list is searched, the program path included, and only an exact match counts, so
  // "--hidden=1" does not hide the window.
  return std::ranges::find(args, std::string_view("--hidden")) != args.end();
}

void setup_app(platform::App& app) {
  // The platform has no icon resource to load on Linux; the default design is
  // the window's icon and the tray's first icon.
  std::optional<platform::RgbaImage> icon = default_window_icon();
  if (icon)
    if (platform::MainWindow* window = get_main_window(app)) window->set_icon(*icon);

  auto open = std::make_shared<platform::MenuItem>(std::string(kOpenItemId), "Open Tidewell", true);
  auto quit = std::make_shared<platform::MenuItem>(std::string(kQuitItemId), "Quit", true);
  app.add_tray({
      .id = std::string(kMainTrayId),
      .tooltip = "Tidewell",
      .icon = std::move(icon),
      .menu = {{open, quit}},
      .menu_on_left_click = false,
      .on_menu_event = [&app](std::string_view id) { handle_tray_menu_event(app, id); },
      .on_icon_event = [&app](platform::Tray&, const platform::TrayIconEvent& e) { handle_tray_icon_event(app, e); },
  });
  // The menu received copies of the shared pointers, so after this move the managed state and the
  // tray's menu still hold the same item objects.
  app.manage(TrayMenuState{std::move(open), std::move(quit)});

  if (!started_hidden(app.args())) show_main_window(app);
}

}  // namespace tidewell::host
