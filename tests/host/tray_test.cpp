// The tray item and its menu as a tray host reads and drives them over D-Bus,
// changed by the host commands. Runs on a private session bus.
#include <gio/gio.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <utility>
#include <nlohmann/json.hpp>

#include "src/host/commands.h"
#include "src/host/icon_designs.h"
#include "src/host/tray_menu.h"
#include "src/platform/gobject_ptr.h"

namespace tidewell::host {
namespace {

using platform::GObjectPtr;

// A second connection, as the tray host's, calling on a worker thread while
// this thread runs the item's main loop.
class TrayHostClient {
 public:
  // Connects again to the session bus address rather than taking the shared connection. The
  // client's calls then reach the item as messages from another bus peer with its own unique name.
  // The flags make it authenticate and register with the bus daemon like any ordinary client.
  TrayHostClient() {
    gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    connection_ = platform::adopt(g_dbus_connection_new_for_address_sync(
        address,
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr));
    // g_dbus_address_get_for_bus_sync returns a newly allocated string, which is needed only until
    // the connection is opened.
    g_free(address);
  }

  // The item's method handlers are dispatched on this thread's default main context. A plain
  // blocking call from here would wait out the 5000 ms timeout unanswered. So the blocking call
  // runs on a std::async thread while this thread iterates the context until the reply is ready.
  // The returned reply belongs to the caller, and is null when the call fails or times out.
  GVariant* call(const char* path, const char* interface, const char* method, GVariant* args) {
    // Capturing by reference is fine here because this function does not return before the future
    // is ready.
    auto reply = std::async(std::launch::async, [&] {
      return g_dbus_connection_call_sync(connection_.get(), item_name.c_str(), path, interface, method, args, nullptr,
                                         G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
    });
    // wait_for(0) only polls, and iteration with FALSE does not block, so this loop spins until
    // the worker thread has its reply.
    while (reply.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
      g_main_context_iteration(nullptr, FALSE);
    return reply.get();
  }

  // Properties.Get answers with (v). The inner value is unpacked and returned as a new reference
  // that the caller must unref. It is null if the call failed.
  GVariant* property(const char* name) {
    GVariant* reply = call("/StatusNotifierItem", "org.freedesktop.DBus.Properties", "Get",
                           g_variant_new("(ss)", "org.kde.StatusNotifierItem", name));
    if (!reply) return nullptr;
    GVariant* value = nullptr;
    g_variant_get(reply, "(v)", &value);
    g_variant_unref(reply);
    return value;
  }

  // ToolTip has the shape (s a(iiay) s s). Only the third member, the title, is read, and the null
  // pointers make g_variant_get skip the others. "&s" borrows from tip, so the text is copied
  // before the unref.
  std::string tooltip() {
    GVariant* tip = property("ToolTip");
    const gchar* title = nullptr;
    g_variant_get(tip, "(&s@a(iiay)&s&s)", nullptr, nullptr, &title, nullptr);
    std::string text = title;
    g_variant_unref(tip);
    return text;
  }

  // GetLayout(parent 0, depth -1, no property names) asks for the whole tree with every property.
  // The reply is (u (ia{sv}av)): child 1 is the root layout, and its child 2 is the av of
  // top-level items. Each item is unboxed from its variant, and its a{sv} is read for "label". A
  // missing label becomes "", so positions stay aligned with the menu.
  std::vector<std::string> labels() {
    GVariant* reply = call("/MenuBar", "com.canonical.dbusmenu", "GetLayout",
                           g_variant_new("(ii@as)", 0, -1, g_variant_new_strv(nullptr, 0)));
    std::vector<std::string> labels;
    GVariant* layout = g_variant_get_child_value(reply, 1);
    GVariant* children = g_variant_get_child_value(layout, 2);
    for (gsize i = 0; i < g_variant_n_children(children); ++i) {
      GVariant* boxed = g_variant_get_child_value(children, i);
      GVariant* child = g_variant_get_variant(boxed);
      GVariant* props = g_variant_get_child_value(child, 1);
      const gchar* label = nullptr;
      // The label is borrowed from props, so it is copied into the vector before props is
      // unreffed.
      g_variant_lookup(props, "label", "&s", &label);
      labels.emplace_back(label ? label : "");
      g_variant_unref(props);
      g_variant_unref(child);
      g_variant_unref(boxed);
    }
    g_variant_unref(children);
    g_variant_unref(layout);
    g_variant_unref(reply);
    return labels;
  }

  // Takes (or gives up) the tray host's watcher name, as a desktop with a tray does.
  void own_watcher_name(bool own) {
    // Owning the watcher name is what the item watches for. Releasing resets the id to 0 through
    // std::exchange, so a second release does nothing.
    if (own)
      watcher_name_ = g_bus_own_name_on_connection(connection_.get(), "org.kde.StatusNotifierWatcher",
                                                   G_BUS_NAME_OWNER_FLAGS_NONE, nullptr, nullptr, nullptr, nullptr);
    else if (watcher_name_)
      g_bus_unown_name(std::exchange(watcher_name_, 0));
  }

  // The bus name every call is addressed to. SetUp fills it in before any test body runs.
  std::string item_name;

 private:
  guint watcher_name_ = 0;
  GObjectPtr<GDBusConnection> connection_;
};

// Builds a tray with an "open" and a "quit" item. Its handlers append every menu and icon event to
// vectors that the tests inspect after driving the tray over D-Bus.
class TrayOverDBus : public ::testing::Test {
 protected:
  void SetUp() override {
    // The menu is built from these same shared items, so tray_labels, given &state_, changes what
    // the exported menu reports.
    state_ = {std::make_shared<platform::MenuItem>("open", "Open Tidewell", true),
              std::make_shared<platform::MenuItem>("quit", "Quit", true)};
    tray_ = std::make_unique<platform::Tray>(platform::TrayOptions{
        .id = "main",
        .tooltip = "Tidewell",
        .icon = default_window_icon(),
        .menu = {{state_.open, state_.quit}},
        .on_menu_event = [this](std::string_view id) { menu_events_.emplace_back(id); },
        .on_icon_event = [this](platform::Tray&, const platform::TrayIconEvent& e) { icon_events_.push_back(e); },
    });
    // The item is reached at the unique name of this process's shared session connection.
    // g_bus_get_sync returns a new reference, dropped once the name has been copied into the
    // std::string.
    GDBusConnection* own = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    client_.item_name = g_dbus_connection_get_unique_name(own);
    g_object_unref(own);
  }

  // IconPixmap is a(iiay): width, height, ARGB bytes. The bytes of element 2 are copied out only
  // when exactly one pixmap is present. Otherwise the result is empty, which fails the size
  // assertion in the test.
  std::vector<std::uint8_t> icon_bytes() {
    GVariant* pixmaps = property_or_fail("IconPixmap");
    std::vector<std::uint8_t> bytes;
    if (g_variant_n_children(pixmaps) == 1) {
      GVariant* pixmap = g_variant_get_child_value(pixmaps, 0);
      GVariant* data = g_variant_get_child_value(pixmap, 2);
      gsize size = 0;
      // An element size of 1 matches the "ay" type, and size comes back as the byte count.
      auto* raw = static_cast<const std::uint8_t*>(g_variant_get_fixed_array(data, &size, 1));
      bytes.assign(raw, raw + size);
      g_variant_unref(data);
      g_variant_unref(pixmap);
    }
    g_variant_unref(pixmaps);
    return bytes;
  }

  // EXPECT_NE rather than ASSERT_NE, because gtest's ASSERT macros can only be used in functions
  // that return void.
  GVariant* property_or_fail(const char* name) {
    GVariant* value = client_.property(name);
    EXPECT_NE(value, nullptr) << name;
    return value;
  }

  TrayMenuState state_;
  std::unique_ptr<platform::Tray> tray_;
  TrayHostClient client_;
  std::vector<std::string> menu_events_;
  std::vector<platform::TrayIconEvent> icon_events_;
};

// The centre pixel of a design, in the ARGB order of tray pixmaps.
std::vector<std::uint8_t> argb_centre(std::string_view key) {
  // std::get throws std::bad_variant_access if decoding yields anything but an RgbaImage. The
  // image is read as 256 pixels wide with 4 bytes per pixel.
  auto image = std::get<platform::RgbaImage>(platform::decode_png(icon_design_for(key).png));
  // Row 128, column 128: (128 * 256 + 128) * 4 = 131584, the byte offset of that pixel's R.
  const std::size_t centre = (128 * 256 + 128) * 4;
  // RGBA at offsets +0..+3 is reordered as A, R, G, B.
  return {image.pixels[centre + 3], image.pixels[centre], image.pixels[centre + 1], image.pixels[centre + 2]};
}

TEST_F(TrayOverDBus, TrayLabelsChangeWhatTheTrayHostReads) {
  EXPECT_EQ(client_.labels(), (std::vector<std::string>{"Open Tidewell", "Quit"}));
  EXPECT_EQ(client_.tooltip(), "Tidewell");

  // Three keys: one per item id, plus "tooltip". Success is reported as NullReply.
  auto result = tray_labels(&state_, tray_.get(),
                            {{"open", "Tidewell を開く"}, {"quit", "終了"}, {"tooltip", "潮井 — リマインダーはオン"}});
  EXPECT_TRUE(std::holds_alternative<platform::NullReply>(result));
  EXPECT_EQ(client_.labels(), (std::vector<std::string>{"Tidewell を開く", "終了"}));
  EXPECT_EQ(client_.tooltip(), "潮井 — リマインダーはオン");

  // A menu mnemonic mark must not eat a character of the text.
  tray_labels(&state_, tray_.get(), {{"open", "open_now"}, {"quit", ""}, {"tooltip", ""}});
  // "open_now" is read back with its underscore doubled. A lone underscore marks a mnemonic in
  // dbusmenu labels, while a doubled one shows a literal "_".
  EXPECT_EQ(client_.labels(), (std::vector<std::string>{"open__now", ""}));
  // Empty strings are accepted and clear the label and the tooltip.
  EXPECT_EQ(client_.tooltip(), "");
}

TEST_F(TrayOverDBus, SetAppIconChangesThePixmap) {
  const std::vector<std::uint8_t> before = icon_bytes();
  // One 256 × 256 pixmap, 4 bytes per pixel, 262144 bytes in all.
  ASSERT_EQ(before.size(), 256u * 256u * 4u);
  const std::size_t centre = (128 * 256 + 128) * 4;
  EXPECT_EQ(std::vector<std::uint8_t>(before.begin() + centre, before.begin() + centre + 4), argb_centre("default"));

  // The icon command takes no menu state, so nullptr is passed for it.
  ASSERT_TRUE(std::holds_alternative<platform::NullReply>(set_app_icon(nullptr, tray_.get(), {{"key", "inkwash"}})));
  const std::vector<std::uint8_t> after = icon_bytes();
  ASSERT_EQ(after.size(), before.size());
  EXPECT_NE(after, before);
  // The same centre offset, 131584, is compared against the new design's centre pixel.
  EXPECT_EQ(std::vector<std::uint8_t>(after.begin() + centre, after.begin() + centre + 4), argb_centre("inkwash"));
}

TEST_F(TrayOverDBus, ClicksReachTheHandlers) {
  // Event(id, type, data, timestamp). The test expects item id 2, the second top-level entry, to
  // report "quit".
  GVariant* reply = client_.call("/MenuBar", "com.canonical.dbusmenu", "Event",
                                 g_variant_new("(isvu)", 2, "clicked", g_variant_new_string(""), 0u));
  ASSERT_NE(reply, nullptr);
  g_variant_unref(reply);
  // A "hovered" event on id 1 must not reach the menu handler. Only "clicked" produces a menu
  // event.
  reply = client_.call("/MenuBar", "com.canonical.dbusmenu", "Event",
                       g_variant_new("(isvu)", 1, "hovered", g_variant_new_string(""), 0u));
  g_variant_unref(reply);
  EXPECT_EQ(menu_events_, std::vector<std::string>{"quit"});

  // Activate(x, y) at 0, 0 must arrive as exactly one left-button click with the button up.
  reply = client_.call("/StatusNotifierItem", "org.kde.StatusNotifierItem", "Activate", g_variant_new("(ii)", 0, 0));
  g_variant_unref(reply);
  ASSERT_EQ(icon_events_.size(), 1u);
  EXPECT_EQ(icon_events_[0].kind, platform::TrayIconEvent::Kind::Click);
  EXPECT_EQ(icon_events_[0].button, platform::MouseButton::Left);
  EXPECT_EQ(icon_events_[0].state, platform::ButtonState::Up);
}

// Runs this thread's main loop until `done` or five seconds have passed.
bool pump_until(const std::function<bool()>& done) {
  // A five-second deadline bounds the wait, so a state that never changes fails the test instead
  // of hanging.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!done() && std::chrono::steady_clock::now() < until) g_main_context_iteration(nullptr, FALSE);
  // done() is checked once more after the loop, so a change made during the last iteration still
  // counts.
  return done();
}

TEST_F(TrayOverDBus, KnowsWhetherATrayHostIsThereToShowIt) {
  // The test bus starts without one, as a stock desktop without a tray.
  EXPECT_TRUE(pump_until([&] { return !tray_->shown(); }));
  // The tray learns of the name change asynchronously through the bus, so each step pumps the loop
  // until shown() follows.
  client_.own_watcher_name(true);
  EXPECT_TRUE(pump_until([&] { return tray_->shown(); }));
  client_.own_watcher_name(false);
  EXPECT_TRUE(pump_until([&] { return !tray_->shown(); }));
}

}  // namespace
}  // namespace tidewell::host
