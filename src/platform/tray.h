#pragma once
// The tray icon and its menu. On Linux this is a StatusNotifierItem with a
// com.canonical.dbusmenu menu, both on the session bus; the desktop's tray host
// draws them and calls back (Activate on a left click, Event("clicked") on a
// menu item).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/platform/image.h"

namespace tidewell::platform {

// One entry of a tray menu. The handle is shared with whoever changes its text
// later; the menu always shows the current text.
class MenuItem {
 public:
  MenuItem(std::string id, std::string text, bool enabled)
      : id_(std::move(id)), text_(std::move(text)), enabled_(enabled) {}
  const std::string& id() const { return id_; }
  const std::string& text() const { return text_; }
  bool enabled() const { return enabled_; }
  void set_text(std::string text);

 private:
  friend class Tray;
  std::string id_;
  std::string text_;
  bool enabled_;
  std::function<void()> on_change_;  // set by the tray that shows the item
};
using MenuItemHandle = std::shared_ptr<MenuItem>;

struct Menu {
  std::vector<MenuItemHandle> items;  // in menu order
};

enum class MouseButton { Left, Right, Middle };
enum class ButtonState { Up, Down };
struct TrayIconEvent {
  enum class Kind { Click, DoubleClick, Enter, Move, Leave };
  Kind kind;
  MouseButton button;
  ButtonState state;
};

class Tray;

struct TrayOptions {
  std::string id;
  std::string tooltip;
  std::optional<RgbaImage> icon;  // none: the tray shows no picture
  Menu menu;
  bool menu_on_left_click = false;
  std::function<void(std::string_view item_id)> on_menu_event;
  std::function<void(Tray&, const TrayIconEvent&)> on_icon_event;
};

class Tray {
 public:
  // Exports the item and its menu and registers them with the tray host, now
  // and whenever a tray host (re)appears. Throws std::runtime_error when the
  // session bus cannot be reached or the objects cannot be exported.
  explicit Tray(TrayOptions options);
  ~Tray();
  Tray(const Tray&) = delete;
  Tray& operator=(const Tray&) = delete;

  const std::string& id() const;
  // Whether a tray host (a StatusNotifierWatcher) is on the bus to show the
  // icon. Stock desktops without one draw no tray at all. Follows the host's
  // coming and going as the main loop reports it.
  bool shown() const;
  void set_tooltip(std::string tooltip);
  void set_icon(std::optional<RgbaImage> icon);

  struct Bus;

 private:
  std::unique_ptr<Bus> bus_;
};

}  // namespace tidewell::platform
