#pragma once
// The permission set of the window `main` on the program's own pages: every
// service command it may call, by family. Nothing else is admitted and nothing
// is denied explicitly; no other window or page has any permission.
#include <array>
#include <span>
#include <string_view>

namespace tidewell::config {

struct PermissionFamily {
  std::string_view name;
  std::span<const std::string_view> commands;
};

namespace permission_lists {
using namespace std::string_view_literals;
// The platform's default grants: queries and listeners, no command that moves,
// resizes, shows, hides or closes a window.
inline constexpr std::array kApp{"bundle_type"sv, "identifier"sv, "name"sv, "register_listener"sv,
                                 "remove_listener"sv, "supports_multiple_windows"sv, "platform_version"sv,
                                 "version"sv};
inline constexpr std::array kEvent{"emit"sv, "emit_to"sv, "listen"sv, "unlisten"sv};
inline constexpr std::array kImage{"from_bytes"sv, "from_path"sv, "new"sv, "rgba"sv, "size"sv};
inline constexpr std::array kMenu{"append"sv,
                                  "create_default"sv,
                                  "get"sv,
                                  "insert"sv,
                                  "is_checked"sv,
                                  "is_enabled"sv,
                                  "items"sv,
                                  "new"sv,
                                  "popup"sv,
                                  "prepend"sv,
                                  "remove"sv,
                                  "remove_at"sv,
                                  "set_accelerator"sv,
                                  "set_as_app_menu"sv,
                                  "set_as_help_menu_for_nsapp"sv,
                                  "set_as_window_menu"sv,
                                  "set_as_windows_menu_for_nsapp"sv,
                                  "set_checked"sv,
                                  "set_enabled"sv,
                                  "set_icon"sv,
                                  "set_text"sv,
                                  "text"sv};
inline constexpr std::array kPath{"basename"sv, "dirname"sv,   "extname"sv, "is_absolute"sv,
                                  "join"sv,     "normalize"sv, "resolve"sv, "resolve_directory"sv};
inline constexpr std::array kResources{"close"sv};
inline constexpr std::array kTray{"get_by_id"sv,
                                  "new"sv,
                                  "remove_by_id"sv,
                                  "set_icon"sv,
                                  "set_icon_as_template"sv,
                                  "set_icon_with_as_template"sv,
                                  "set_menu"sv,
                                  "set_show_menu_on_left_click"sv,
                                  "set_temp_dir_path"sv,
                                  "set_title"sv,
                                  "set_tooltip"sv,
                                  "set_visible"sv};
inline constexpr std::array kWebview{"get_all_webviews"sv, "internal_toggle_devtools"sv, "webview_position"sv,
                                     "webview_size"sv};
inline constexpr std::array kWindow{"activity_name"sv,
                                    "available_monitors"sv,
                                    "current_monitor"sv,
                                    "cursor_position"sv,
                                    "get_all_windows"sv,
                                    "inner_position"sv,
                                    "inner_size"sv,
                                    "internal_toggle_maximize"sv,
                                    "is_always_on_top"sv,
                                    "is_closable"sv,
                                    "is_decorated"sv,
                                    "is_enabled"sv,
                                    "is_focused"sv,
                                    "is_fullscreen"sv,
                                    "is_maximizable"sv,
                                    "is_maximized"sv,
                                    "is_minimizable"sv,
                                    "is_minimized"sv,
                                    "is_resizable"sv,
                                    "is_visible"sv,
                                    "monitor_from_point"sv,
                                    "outer_position"sv,
                                    "outer_size"sv,
                                    "primary_monitor"sv,
                                    "scale_factor"sv,
                                    "scene_identifier"sv,
                                    "theme"sv,
                                    "title"sv};
// The program's own grants.
inline constexpr std::array kAutostart{"disable"sv, "enable"sv, "is_enabled"sv};
inline constexpr std::array kDialog{"open"sv, "save"sv};  // no message, ask or confirm
inline constexpr std::array kFs{"open"sv, "read_text_file"sv, "stat"sv, "write"sv, "write_file"sv,
                                "write_text_file"sv};
inline constexpr std::array kNotification{"batch"sv,
                                          "cancel"sv,
                                          "check_permissions"sv,
                                          "create_channel"sv,
                                          "delete_channel"sv,
                                          "get_active"sv,
                                          "get_pending"sv,
                                          "is_permission_granted"sv,
                                          "list_channels"sv,
                                          "notify"sv,
                                          "permission_state"sv,
                                          "register_action_types"sv,
                                          "register_listener"sv,
                                          "remove_active"sv,
                                          "remove_listener"sv,
                                          "request_permission"sv,
                                          "show"sv};
inline constexpr std::array kOpener{"open_url"sv};  // further limited by the allow-list
inline constexpr std::array kSecret{"delete"sv, "get"sv, "set"sv};  // the sign-in token
}  // namespace permission_lists

inline constexpr std::array<PermissionFamily, 15> kPermissionSet{{
    {"app", permission_lists::kApp},
    {"autostart", permission_lists::kAutostart},
    {"dialog", permission_lists::kDialog},
    {"event", permission_lists::kEvent},
    {"fs", permission_lists::kFs},
    {"image", permission_lists::kImage},
    {"menu", permission_lists::kMenu},
    {"notification", permission_lists::kNotification},
    {"opener", permission_lists::kOpener},
    {"path", permission_lists::kPath},
    {"resources", permission_lists::kResources},
    {"secret", permission_lists::kSecret},
    {"tray", permission_lists::kTray},
    {"webview", permission_lists::kWebview},
    {"window", permission_lists::kWindow},
}};

}  // namespace tidewell::config
