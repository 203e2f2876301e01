#pragma once
// Desktop notifications. The service answers the page's notification object;
// showing one goes through a sink, on Linux the freedesktop Notifications
// service on the session bus. Permission needs no asking here: it is granted.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "src/platform/app.h"

namespace tidewell::platform {

class NotificationSink {
 public:
  virtual ~NotificationSink() = default;
  // `done` gets nullopt once shown, or the failure's text; on the main thread.
  virtual void show(std::string title, std::string body, std::function<void(std::optional<std::string>)> done) = 0;
};

class NotificationService final : public Service {
 public:
  explicit NotificationService(std::unique_ptr<NotificationSink> sink) : sink_(std::move(sink)) {}
  std::string_view name() const override { return "notifications"; }
  void initialise(App&) override {}
  std::string_view command_family() const override { return "notification"; }
  void handle_command(App& app, std::string_view command, BridgeCall call, CallReply reply) override;
  // The same, without an application.
  void answer(std::string_view command, const nlohmann::json& args, CallReply reply);

 private:
  std::unique_ptr<NotificationSink> sink_;
};

// Notifications from `app_name` (the application identifier) over D-Bus, with
// the icon installed under that name, or `icon_png` (the program's icon, which
// must outlive the sink) where no icon theme has it.
std::unique_ptr<NotificationSink> make_freedesktop_notification_sink(std::string app_name,
                                                                     std::span<const std::uint8_t> icon_png);

}  // namespace tidewell::platform
