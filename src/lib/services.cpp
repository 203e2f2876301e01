#include "src/lib/services.h"

#include <memory>
#include <string_view>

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
  for (std::string_view name :
       {"notifications", "url-opener", "file-dialogs", "file-access", "single-instance", "autostart"})
    builder.service(std::make_unique<ReservedService>(name));
}

}  // namespace tidewell
