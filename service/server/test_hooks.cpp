#include "service/server/test_hooks.hpp"

namespace tidewell::service {

void TestHooks::add_report(std::string body) {
  std::lock_guard lock(mutex_);
  reports_.push_back(std::move(body));
}

std::vector<std::string> TestHooks::reports() const {
  std::lock_guard lock(mutex_);
  return reports_;
}

void TestHooks::clear_reports() {
  std::lock_guard lock(mutex_);
  reports_.clear();
}

}  // namespace tidewell::service
