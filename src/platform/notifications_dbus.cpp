// freedesktop Notifications (org.freedesktop.Notifications.Notify) on the
// session bus.
#include <gio/gio.h>
#include <gtk/gtk.h>

#include <cstdint>
#include <span>

#include "src/platform/gobject_ptr.h"
#include "src/platform/notifications.h"

namespace tidewell::platform {
namespace {

constexpr int kServerDefaultTimeout = -1;

// The program's icon for a server that cannot find it by name. Installed, the
// hicolor theme holds it under the identifier; run from the build tree nothing
// does, so the embedded icon goes into the runtime folder and the server gets
// its file. Nullopt when the name resolves or the file cannot be written.
std::optional<std::string> fallback_image_uri(const std::string& app_name, std::span<const std::uint8_t> png) {
  if (gtk_icon_theme_has_icon(gtk_icon_theme_get_default(), app_name.c_str())) return std::nullopt;
  const std::string path = std::string(g_get_user_runtime_dir()) + "/" + app_name + "-icon.png";
  GError* raw = nullptr;
  if (!g_file_set_contents(path.c_str(), reinterpret_cast<const gchar*>(png.data()), static_cast<gssize>(png.size()),
                           &raw)) {
    GErrorPtr error(raw);
    return std::nullopt;
  }
  GCharPtr uri(g_filename_to_uri(path.c_str(), nullptr, nullptr));
  if (!uri) return std::nullopt;
  return std::string(uri.get());
}

class FreedesktopSink final : public NotificationSink {
 public:
  FreedesktopSink(std::string app_name, std::span<const std::uint8_t> icon_png)
      : app_name_(std::move(app_name)), icon_png_(icon_png) {}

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
    if (const auto& image = image_uri())
      g_variant_builder_add(&hints, "{sv}", "image-path", g_variant_new_string(image->c_str()));
    // app_icon is the identifier, the name the icon is installed under.
    GVariant* parameters = g_variant_new("(susssasa{sv}i)", app_name_.c_str(), 0u, app_name_.c_str(), title.c_str(),
                                         body.c_str(), nullptr, &hints, kServerDefaultTimeout);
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
  // Looked up at the first notification, once the windowing layer (and its icon theme) is up.
  const std::optional<std::string>& image_uri() {
    if (!image_looked_up_) image_uri_ = fallback_image_uri(app_name_, icon_png_);
    image_looked_up_ = true;
    return image_uri_;
  }

  std::string app_name_;
  std::span<const std::uint8_t> icon_png_;
  bool image_looked_up_ = false;
  std::optional<std::string> image_uri_;
};

}  // namespace

std::unique_ptr<NotificationSink> make_freedesktop_notification_sink(std::string app_name,
                                                                     std::span<const std::uint8_t> icon_png) {
  return std::make_unique<FreedesktopSink>(std::move(app_name), icon_png);
}

}  // namespace tidewell::platform
