#include "src/lib/services.h"

#include <memory>
#include <string_view>

#include "src/host/handlers.h"
#include "src/platform/autostart.h"
#include "src/platform/single_instance.h"

namespace tidewell {
namespace {

// Holds a service's place in the order until its implementation lands.
class ReservedService final : public platform::Service {
 public:
  explicit ReservedService(std::string_view name) : name_(name) {}
  std::string_view name() const override { return name_; }
  void initialise(platform::App&) override {}

 private:
  std::string_view name_;
};

}  // namespace

void register_services(platform::Builder& builder) {
  for (std::string_view name : {"notifications", "url-opener", "file-dialogs", "file-access"})
    builder.service(std::make_unique<ReservedService>(name));
  builder.service(platform::make_single_instance_service(host::on_second_instance));
  builder.service(platform::make_autostart_service({"--hidden"}));
}

}  // namespace tidewell
