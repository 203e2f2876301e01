#pragma once
// The tray icon "main" and its two-item menu.
#include <string_view>

#include "src/platform/app.h"
#include "src/platform/tray.h"

namespace tidewell::host {

inline constexpr std::string_view kMainTrayId = "main";
inline constexpr std::string_view kOpenItemId = "open";
inline constexpr std::string_view kQuitItemId = "quit";

// The handles of the two menu items, managed once by the application so that
// "tray_labels" can change their texts.
struct TrayMenuState {
  platform::MenuItemHandle open;
  platform::MenuItemHandle quit;
};

void handle_tray_menu_event(platform::App& app, std::string_view item_id);
void handle_tray_icon_event(platform::App& app, const platform::TrayIconEvent& event);

// The tray icon with the id "main", or nullptr.
platform::Tray* get_main_tray(platform::App& app);

// True when an argument, the program path included, is exactly "--hidden".
bool started_hidden(std::span<const std::string> args);

}  // namespace tidewell::host
