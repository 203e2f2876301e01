// freedesktop Notifications (org.freedesktop.Notifications.Notify) on the
// session bus.
#include <gio/gio.h>

#include "src/platform/gobject_ptr.h"
#include "src/platform/notifications.h"

namespace tidewell::platform {
namespace {

constexpr int kServerDefaultTimeout = -1;

class FreedesktopSink final : public NotificationSink {
 public:
  explicit FreedesktopSink(std::string app_name) : app_name_(std::move(app_name)) {}

  void show(std::string title, std::string body, std::function<void(std::optional<std::string>)> done) override {
    GError* raw = nullptr;
    // The bus connection is shared with the tray and kept for the process.
    GObjectPtr<GDBusConnection> bus(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &raw));
    if (!bus) {
      GErrorPtr error(raw);
      return done(error_text(error.get()));
    }
    GVariantBuilder hints;
    g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&hints, "{sv}", "desktop-entry", g_variant_new_string(app_name_.c_str()));
    GVariant* parameters = g_variant_new("(susssasa{sv}i)", app_name_.c_str(), 0u, "", title.c_str(), body.c_str(),
                                         nullptr, &hints, kServerDefaultTimeout);
    auto owned = std::make_unique<std::function<void(std::optional<std::string>)>>(std::move(done));
    g_dbus_connection_call(
        bus.get(), "org.freedesktop.Notifications", "/org/freedesktop/Notifications", "org.freedesktop.Notifications",
        "Notify", parameters, G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
          std::unique_ptr<std::function<void(std::optional<std::string>)>> done(
              static_cast<std::function<void(std::optional<std::string>)>*>(data));
          GError* raw = nullptr;
          GVariant* answer = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &raw);
          if (!answer) {
            GErrorPtr error(raw);
            return (*done)(error_text(error.get()));
          }
          g_variant_unref(answer);
          (*done)(std::nullopt);
        },
        owned.release());
  }

 private:
  std::string app_name_;
};

}  // namespace

std::unique_ptr<NotificationSink> make_freedesktop_notification_sink(std::string app_name) {
  return std::make_unique<FreedesktopSink>(std::move(app_name));
}

}  // namespace tidewell::platform
