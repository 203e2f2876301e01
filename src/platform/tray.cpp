/*
 * Publishes a tray icon on the session bus as a StatusNotifierItem object with a dbusmenu menu
 * object beside it, both served by the callbacks of Tray::Bus. Bus keeps the options, the
 * registrations and the current menu revision. The Bus address is the user data of every D-Bus
 * callback. Whenever a host's StatusNotifierWatcher appears, the item registers with it. A
 * MenuItem's set_text calls back into Bus, which signals the change. Icon activations and menu
 * clicks go to the callbacks in TrayOptions after the D-Bus call has been answered.
 */
#include "src/platform/tray.h"

#include <gio/gio.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

#include "src/platform/gobject_ptr.h"

namespace tidewell::platform {
namespace {

constexpr const char* kItemPath = "/StatusNotifierItem";
constexpr const char* kMenuPath = "/MenuBar";
constexpr const char* kItemInterface = "org.kde.StatusNotifierItem";
constexpr const char* kMenuInterface = "com.canonical.dbusmenu";
constexpr const char* kWatcherName = "org.kde.StatusNotifierWatcher";

// Parsed once per Tray to get the interface descriptions the two objects are registered with. The
// vtables below answer these properties and methods by name.
constexpr const char* kIntrospection = R"XML(
<node>
  <interface name="org.kde.StatusNotifierItem">
    <property name="Category" type="s" access="read"/>
    <property name="Id" type="s" access="read"/>
    <property name="Title" type="s" access="read"/>
    <property name="Status" type="s" access="read"/>
    <property name="WindowId" type="i" access="read"/>
    <property name="IconName" type="s" access="read"/>
    <property name="IconPixmap" type="a(iiay)" access="read"/>
    <property name="ToolTip" type="(sa(iiay)ss)" access="read"/>
    <property name="ItemIsMenu" type="b" access="read"/>
    <property name="Menu" type="o" access="read"/>
    <method name="ContextMenu"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="Activate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="SecondaryActivate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="Scroll"><arg name="delta" type="i" direction="in"/><arg name="orientation" type="s" direction="in"/></method>
    <signal name="NewTitle"/>
    <signal name="NewIcon"/>
    <signal name="NewToolTip"/>
    <signal name="NewStatus"><arg name="status" type="s"/></signal>
  </interface>
  <interface name="com.canonical.dbusmenu">
    <property name="Version" type="u" access="read"/>
    <property name="TextDirection" type="s" access="read"/>
    <property name="Status" type="s" access="read"/>
    <property name="IconThemePath" type="as" access="read"/>
    <method name="GetLayout">
      <arg type="i" name="parentId" direction="in"/>
      <arg type="i" name="recursionDepth" direction="in"/>
      <arg type="as" name="propertyNames" direction="in"/>
      <arg type="u" name="revision" direction="out"/>
      <arg type="(ia{sv}av)" name="layout" direction="out"/>
    </method>
    <method name="GetGroupProperties">
      <arg type="ai" name="ids" direction="in"/>
      <arg type="as" name="propertyNames" direction="in"/>
      <arg type="a(ia{sv})" name="properties" direction="out"/>
    </method>
    <method name="GetProperty">
      <arg type="i" name="id" direction="in"/>
      <arg type="s" name="name" direction="in"/>
      <arg type="v" name="value" direction="out"/>
    </method>
    <method name="Event">
      <arg type="i" name="id" direction="in"/>
      <arg type="s" name="eventId" direction="in"/>
      <arg type="v" name="data" direction="in"/>
      <arg type="u" name="timestamp" direction="in"/>
    </method>
    <method name="EventGroup">
      <arg type="a(isvu)" name="events" direction="in"/>
      <arg type="ai" name="idErrors" direction="out"/>
    </method>
    <method name="AboutToShow">
      <arg type="i" name="id" direction="in"/>
      <arg type="b" name="needUpdate" direction="out"/>
    </method>
    <method name="AboutToShowGroup">
      <arg type="ai" name="ids" direction="in"/>
      <arg type="ai" name="updatesNeeded" direction="out"/>
      <arg type="ai" name="idErrors" direction="out"/>
    </method>
    <signal name="ItemsPropertiesUpdated">
      <arg type="a(ia{sv})" name="updatedProps"/>
      <arg type="a(ias)" name="removedProps"/>
    </signal>
    <signal name="LayoutUpdated">
      <arg type="u" name="revision"/>
      <arg type="i" name="parent"/>
    </signal>
    <signal name="ItemActivationRequested">
      <arg type="i" name="id"/>
      <arg type="u" name="timestamp"/>
    </signal>
  </interface>
</node>)XML";

struct NodeInfoUnref {
  void operator()(GDBusNodeInfo* info) const { g_dbus_node_info_unref(info); }
};

// dbusmenu reads "_" as a mnemonic mark; double it so texts show as given.
std::string menu_label(std::string_view text) {
  // Each underscore is doubled, for example "Save_as" → "Save__as".
  std::string label;
  for (char c : text) {
    if (c == '_') label += '_';
    label += c;
  }
  return label;
}

// The item ids of dbusmenu: 0 is the root, the items follow from 1 in order.
GVariant* item_properties(const MenuItem& item) {
  // Every item gets the same three properties, and "visible" is always true. The dictionary
  // returned is floating, so the variant that embeds it takes ownership.
  GVariantBuilder props;
  g_variant_builder_init(&props, G_VARIANT_TYPE("a{sv}"));
  g_variant_builder_add(&props, "{sv}", "label", g_variant_new_string(menu_label(item.text()).c_str()));
  g_variant_builder_add(&props, "{sv}", "enabled", g_variant_new_boolean(item.enabled()));
  g_variant_builder_add(&props, "{sv}", "visible", g_variant_new_boolean(TRUE));
  return g_variant_builder_end(&props);
}

// StatusNotifierItem pixmaps are ARGB32 in network byte order.
GVariant* icon_pixmaps(const std::optional<RgbaImage>& icon) {
  // With no icon the array is empty, which is what the ToolTip property also sends.
  GVariantBuilder pixmaps;
  g_variant_builder_init(&pixmaps, G_VARIANT_TYPE("a(iiay)"));
  if (icon) {
    std::vector<std::uint8_t> argb(icon->pixels.size());
    // Each RGBA pixel is rotated to ARGB, for example bytes 10,20,30,255 become 255,10,20,30. The
    // loop stops short of any trailing partial pixel.
    for (std::size_t i = 0; i + 3 < argb.size(); i += 4) {
      argb[i] = icon->pixels[i + 3];
      argb[i + 1] = icon->pixels[i];
      argb[i + 2] = icon->pixels[i + 1];
      argb[i + 3] = icon->pixels[i + 2];
    }
    // The bytes are copied into the variant, so `argb` may go out of scope afterwards.
    GVariant* bytes = g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, argb.data(), argb.size(), 1);
    g_variant_builder_add(&pixmaps, "(ii@ay)", icon->width, icon->height, bytes);
  }
  return g_variant_builder_end(&pixmaps);
}

}  // namespace

// The hook is set by Tray's constructor and leads to Bus::item_changed, so a rename reaches the
// tray host.
void MenuItem::set_text(std::string text) {
  text_ = std::move(text);
  if (on_change_) on_change_();
}

// Held by unique_ptr, so its address stays fixed while the D-Bus callbacks hold it as user data.
struct Tray::Bus {
  Tray& tray;
  TrayOptions options;
  GObjectPtr<GDBusConnection> connection;
  std::unique_ptr<GDBusNodeInfo, NodeInfoUnref> node;
  guint item_registration = 0;
  guint menu_registration = 0;
  guint name_owner = 0;
  guint watcher_watch = 0;
  // Whether a tray host's watcher owns its name on the bus, as last reported.
  bool watcher_present = false;
  // Starts at 1 and is increased by each item change. GetLayout reports it, so hosts can tell a
  // stale layout.
  guint revision = 1;

  Bus(Tray& tray, TrayOptions options) : tray(tray), options(std::move(options)) {}

  ~Bus() {
    // Clearing the hooks means a later set_text on an item no longer calls into this destroyed
    // Bus.
    for (auto& item : options.menu.items) item->on_change_ = nullptr;
    if (watcher_watch) g_bus_unwatch_name(watcher_watch);
    if (name_owner) g_bus_unown_name(name_owner);
    if (item_registration) g_dbus_connection_unregister_object(connection.get(), item_registration);
    if (menu_registration) g_dbus_connection_unregister_object(connection.get(), menu_registration);
  }

  void emit(const char* path, const char* interface, const char* signal, GVariant* args = nullptr) {
    // A null destination broadcasts the signal. A floating `args` is consumed.
    g_dbus_connection_emit_signal(connection.get(), nullptr, path, interface, signal, args, nullptr);
  }

  static GVariant* no_children() { return g_variant_new_array(G_VARIANT_TYPE_VARIANT, nullptr, 0); }

  // The layout below `parent` (0, the root, or an item), `depth` levels deep
  // (-1: all). Items have no children. nullptr for an unknown id.
  GVariant* layout_of(int parent, int depth) {
    // A single item comes back with no children, whatever the depth.
    if (parent != 0) {
      const MenuItem* item = item_by_number(parent);
      return item ? g_variant_new("(i@a{sv}@av)", parent, item_properties(*item), no_children()) : nullptr;
    }
    GVariantBuilder children;
    g_variant_builder_init(&children, G_VARIANT_TYPE("av"));
    // Depth 0 returns the root alone. Any other depth, -1 included, lists every item, with ids i +
    // 1, so items[0] is 1.
    if (depth != 0)
      for (std::size_t i = 0; i < options.menu.items.size(); ++i)
        g_variant_builder_add(&children, "v",
                              g_variant_new("(i@a{sv}@av)", static_cast<int>(i + 1),
                                            item_properties(*options.menu.items[i]), no_children()));
    GVariantBuilder props;
    g_variant_builder_init(&props, G_VARIANT_TYPE("a{sv}"));
    // "submenu" tells the host to show the root's children as a menu.
    g_variant_builder_add(&props, "{sv}", "children-display", g_variant_new_string("submenu"));
    return g_variant_new("(i@a{sv}@av)", 0, g_variant_builder_end(&props), g_variant_builder_end(&children));
  }

  const MenuItem* item_by_number(int number) const {
    // Only 1 through the item count are valid, for example 1..3 for three items. Root 0 and
    // anything else give nullptr.
    if (number < 1 || static_cast<std::size_t>(number) > options.menu.items.size()) return nullptr;
    return options.menu.items[number - 1].get();
  }

  void menu_event(int number, std::string_view event_id) {
    const MenuItem* item = item_by_number(number);
    // Only "clicked" events are forwarded, and the callback gets the item's own id, not its
    // dbusmenu number.
    if (item && event_id == "clicked" && options.on_menu_event) options.on_menu_event(item->id());
  }

  void item_changed(int number) {
    GVariantBuilder updated;
    g_variant_builder_init(&updated, G_VARIANT_TYPE("a(ia{sv})"));
    // The number comes from one of the constructor's per-item hooks, numbered 1 through the item
    // count.
    g_variant_builder_add(&updated, "(i@a{sv})", number, item_properties(*item_by_number(number)));
    emit(kMenuPath, kMenuInterface, "ItemsPropertiesUpdated",
         g_variant_new("(@a(ia{sv})@a(ias))", g_variant_builder_end(&updated),
                       g_variant_new_array(G_VARIANT_TYPE("(ias)"), nullptr, 0)));
    // Parent 0 asks the host to fetch the layout again from the root, at the new revision.
    emit(kMenuPath, kMenuInterface, "LayoutUpdated", g_variant_new("(ui)", ++revision, 0));
  }

  void icon_event(TrayIconEvent::Kind kind, MouseButton button) {
    // A tray host reports a finished click; that is the release of the button.
    if (options.on_icon_event) options.on_icon_event(tray, {kind, button, ButtonState::Up});
  }

  void register_with_watcher() {
    // The item is registered under the connection's unique name. The reply is not waited for and
    // not read.
    g_dbus_connection_call(connection.get(), kWatcherName, "/StatusNotifierWatcher", kWatcherName,
                           "RegisterStatusNotifierItem",
                           g_variant_new("(s)", g_dbus_connection_get_unique_name(connection.get())), nullptr,
                           G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr, nullptr);
  }

  static void item_method(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method, GVariant*,
                          GDBusMethodInvocation* invocation, gpointer self) {
    auto* bus = static_cast<Bus*>(self);
    const std::string_view name = method;
    // Answer first: a handler may end the process.
    g_dbus_method_invocation_return_value(invocation, nullptr);
    // ContextMenu and Scroll are answered but cause no event.
    if (name == "Activate")
      bus->icon_event(TrayIconEvent::Kind::Click, MouseButton::Left);
    else if (name == "SecondaryActivate")
      bus->icon_event(TrayIconEvent::Kind::Click, MouseButton::Middle);
  }

  static GVariant* item_property(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* property,
                                 GError**, gpointer self) {
    auto* bus = static_cast<Bus*>(self);
    const std::string_view name = property;
    const TrayOptions& o = bus->options;
    if (name == "Category") return g_variant_new_string("ApplicationStatus");
    // Every value is read from the current options, so a property read after set_tooltip or
    // set_icon already sees the new value.
    if (name == "Id") return g_variant_new_string(o.id.c_str());
    // Hosts that ignore ToolTip show the Title on hover instead, so both carry the tooltip.
    if (name == "Title") return g_variant_new_string(o.tooltip.c_str());
    if (name == "Status") return g_variant_new_string("Active");
    if (name == "WindowId") return g_variant_new_int32(0);
    // The icon name is empty, so hosts draw IconPixmap instead.
    if (name == "IconName") return g_variant_new_string("");
    if (name == "IconPixmap") return icon_pixmaps(o.icon);
    // The ToolTip is made of an empty icon name, no pixmaps, the tooltip as its title and an empty
    // description.
    if (name == "ToolTip") return g_variant_new("(s@a(iiay)ss)", "", icon_pixmaps(std::nullopt), o.tooltip.c_str(), "");
    if (name == "ItemIsMenu") return g_variant_new_boolean(o.menu_on_left_click);
    if (name == "Menu") return g_variant_new_object_path(kMenuPath);
    // An unknown property yields nullptr, which GDBus turns into an error reply.
    return nullptr;
  }

  static void menu_method(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                          GVariant* params, GDBusMethodInvocation* invocation, gpointer self) {
    auto* bus = static_cast<Bus*>(self);
    const std::string_view name = method;
    if (name == "GetLayout") {
      gint32 parent = 0, depth = 0;
      // The requested property names are ignored, and every item always carries all three
      // properties.
      g_variant_get(params, "(ii@as)", &parent, &depth, nullptr);
      GVariant* layout = bus->layout_of(parent, depth);
      if (!layout) {
        g_dbus_method_invocation_return_dbus_error(invocation, "com.canonical.dbusmenu.Error", "no such item");
        return;
      }
      // The floating layout is consumed by the reply tuple.
      g_dbus_method_invocation_return_value(invocation, g_variant_new("(u@(ia{sv}av))", bus->revision, layout));
    } else if (name == "GetGroupProperties") {
      GVariantBuilder result;
      g_variant_builder_init(&result, G_VARIANT_TYPE("a(ia{sv})"));
      GVariantIter* ids = nullptr;
      g_variant_get(params, "(ai@as)", &ids, nullptr);
      gint32 number = 0;
      // Unknown ids are skipped, so they are left out of the answer instead of being reported.
      while (g_variant_iter_next(ids, "i", &number))
        if (const MenuItem* item = bus->item_by_number(number))
          g_variant_builder_add(&result, "(i@a{sv})", number, item_properties(*item));
      g_variant_iter_free(ids);
      g_dbus_method_invocation_return_value(invocation, g_variant_new("(@a(ia{sv}))", g_variant_builder_end(&result)));
    } else if (name == "GetProperty") {
      gint32 number = 0;
      const gchar* property = nullptr;
      g_variant_get(params, "(i&s)", &number, &property);
      const MenuItem* item = bus->item_by_number(number);
      GVariant* value = nullptr;
      if (item) {
        // The dictionary is sunk so it can be released after the lookup. The looked-up value has
        // its own reference, which the reply tuple adds to before it is dropped.
        GVariant* props = g_variant_ref_sink(item_properties(*item));
        value = g_variant_lookup_value(props, property, nullptr);
        g_variant_unref(props);
      }
      if (!value) {
        g_dbus_method_invocation_return_dbus_error(invocation, "com.canonical.dbusmenu.Error", "no such property");
        return;
      }
      g_dbus_method_invocation_return_value(invocation, g_variant_new("(v)", value));
      g_variant_unref(value);
    } else if (name == "Event") {
      gint32 number = 0;
      const gchar* event_id = nullptr;
      g_variant_get(params, "(i&s@vu)", &number, &event_id, nullptr, nullptr);
      // event_id points into the call's parameters, which may be freed once the invocation is
      // answered, so it is copied first.
      const std::string event(event_id);
      g_dbus_method_invocation_return_value(invocation, nullptr);
      bus->menu_event(number, event);
    } else if (name == "EventGroup") {
      GVariantIter* events = nullptr;
      g_variant_get(params, "(a(isvu))", &events);
      std::vector<std::pair<int, std::string>> pending;
      gint32 number = 0;
      const gchar* event_id = nullptr;
      while (g_variant_iter_next(events, "(i&svu)", &number, &event_id, nullptr, nullptr))
        pending.emplace_back(number, event_id);
      g_variant_iter_free(events);
      g_dbus_method_invocation_return_value(
          invocation, g_variant_new("(@ai)", g_variant_new_array(G_VARIANT_TYPE_INT32, nullptr, 0)));
      for (auto& [n, id] : pending) bus->menu_event(n, id);
    } else if (name == "AboutToShow") {
      // The layout is always current, so no update is needed before showing.
      g_dbus_method_invocation_return_value(invocation, g_variant_new("(b)", FALSE));
    } else if (name == "AboutToShowGroup") {
      GVariant* none = g_variant_new_array(G_VARIANT_TYPE_INT32, nullptr, 0);
      GVariant* errors = g_variant_new_array(G_VARIANT_TYPE_INT32, nullptr, 0);
      g_dbus_method_invocation_return_value(invocation, g_variant_new("(@ai@ai)", none, errors));
    } else {
      // Any other method gets the standard unknown-method error, naming the method.
      g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.UnknownMethod", method);
    }
  }

  static GVariant* menu_property(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* property,
                                 GError**, gpointer) {
    const std::string_view name = property;
    // Only these four menu properties have answers. Any other name yields nullptr.
    if (name == "Version") return g_variant_new_uint32(3);
    if (name == "TextDirection") return g_variant_new_string("ltr");
    if (name == "Status") return g_variant_new_string("normal");
    if (name == "IconThemePath") return g_variant_new_strv(nullptr, 0);
    return nullptr;
  }
};

Tray::Tray(TrayOptions options) : bus_(std::make_unique<Bus>(*this, std::move(options))) {
  GError* raw = nullptr;
  // g_bus_get_sync returns a new reference, which adopt takes over.
  bus_->connection = adopt(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &raw));
  GErrorPtr error(raw);
  if (!bus_->connection) throw std::runtime_error("the session bus is not available: " + error_text(error.get()));

  bus_->node.reset(g_dbus_node_info_new_for_xml(kIntrospection, nullptr));
  // Static so the tables outlive every registration that points at them.
  static const GDBusInterfaceVTable item_vtable{&Bus::item_method, &Bus::item_property, nullptr, {}};
  static const GDBusInterfaceVTable menu_vtable{&Bus::menu_method, &Bus::menu_property, nullptr, {}};
  bus_->item_registration = g_dbus_connection_register_object(
      bus_->connection.get(), kItemPath, g_dbus_node_info_lookup_interface(bus_->node.get(), kItemInterface),
      &item_vtable, bus_.get(), nullptr, &raw);
  // The menu is exported only after the item is, so `raw` carries whichever export failed first.
  if (bus_->item_registration)
    bus_->menu_registration = g_dbus_connection_register_object(
        bus_->connection.get(), kMenuPath, g_dbus_node_info_lookup_interface(bus_->node.get(), kMenuInterface),
        &menu_vtable, bus_.get(), nullptr, &raw);
  error.reset(raw);
  // Throwing here destroys bus_, and its destructor unregisters the item if that part succeeded.
  if (!bus_->menu_registration) throw std::runtime_error("cannot export the tray icon: " + error_text(error.get()));

  for (std::size_t i = 0; i < bus_->options.menu.items.size(); ++i)
    bus_->options.menu.items[i]->on_change_ = [bus = bus_.get(), number = static_cast<int>(i + 1)] {
      bus->item_changed(number);
    };

  // The conventional name lets tray hosts that scan for items find this one.
  const std::string well_known = "org.kde.StatusNotifierItem-" + std::to_string(getpid()) + "-1";
  // No callbacks are given, so failing to own the name goes unnoticed.
  bus_->name_owner = g_bus_own_name_on_connection(bus_->connection.get(), well_known.c_str(),
                                                  G_BUS_NAME_OWNER_FLAGS_NONE, nullptr, nullptr, nullptr, nullptr);
  // Called at once when a tray host runs, and again whenever one (re)starts;
  // "vanished" is called at once too when there is none.
  bus_->watcher_watch = g_bus_watch_name_on_connection(
      bus_->connection.get(), kWatcherName, G_BUS_NAME_WATCHER_FLAGS_NONE,
      +[](GDBusConnection*, const gchar*, const gchar*, gpointer bus) {
        // Registration is repeated for every host that appears, since a restarted watcher forgets
        // earlier items.
        static_cast<Bus*>(bus)->watcher_present = true;
        static_cast<Bus*>(bus)->register_with_watcher();
      },
      +[](GDBusConnection*, const gchar*, gpointer bus) { static_cast<Bus*>(bus)->watcher_present = false; },
      bus_.get(), nullptr);
}

Tray::~Tray() = default;

const std::string& Tray::id() const { return bus_->options.id; }

// True while a watcher owns its name, whether or not it accepted the registration.
bool Tray::shown() const { return bus_->watcher_present; }

void Tray::set_tooltip(std::string tooltip) {
  bus_->options.tooltip = std::move(tooltip);
  // Both signals are sent because the Title property also carries the tooltip.
  bus_->emit(kItemPath, kItemInterface, "NewToolTip");
  bus_->emit(kItemPath, kItemInterface, "NewTitle");
}

void Tray::set_icon(std::optional<RgbaImage> icon) {
  bus_->options.icon = std::move(icon);
  // Hosts then read IconPixmap again.
  bus_->emit(kItemPath, kItemInterface, "NewIcon");
}

}  // namespace tidewell::platform
