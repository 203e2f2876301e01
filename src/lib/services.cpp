/*
 * Registers the platform services on the builder one after another; the builder keeps them in this
 * order, then initialises and searches them in it.
 */
#include "src/lib/services.h"

#include <memory>
#include <string>

#include "host-config/config.h"
#include "icons/icon_data.h"
#include "src/bridge/url_allow_list.h"
#include "src/host/handlers.h"
#include "src/platform/autostart.h"
#include "src/platform/file_access.h"
#include "src/platform/file_dialogs.h"
#include "src/platform/notifications.h"
#include "src/platform/opener.h"
#include "src/platform/secrets/secret_service.h"
#include "src/platform/single_instance.h"

namespace tidewell {

void register_services(platform::Builder& builder) {
  builder.service(std::make_unique<platform::NotificationService>(
      platform::make_freedesktop_notification_sink(std::string(config::kIdentifier), host::icon_data::kDefault)));
  // The opener gets the allow-list built from the link configuration; navigations that App hands
  // out of the web view go through this same service.
  builder.service(
      std::make_unique<platform::OpenerService>(bridge::opener_allow_list(), platform::make_gio_url_launcher()));
  builder.service(std::make_unique<platform::FileDialogService>());
  builder.service(std::make_unique<platform::FileAccessService>());
  builder.service(platform::make_single_instance_service(host::on_second_instance));
  // Autostart is given "--hidden", which started_hidden checks, so a start at log-on keeps the
  // window out of sight.
  builder.service(platform::make_autostart_service({"--hidden"}));
  builder.service(std::make_unique<platform::SecretService>(
      platform::make_libsecret_store(std::string(config::kIdentifier))));
}

}  // namespace tidewell
