/*
 * Writes the first failure of a burst to standard error with its cause, and the burst's count once
 * a success ends it.
 */
#include "service/server/http/failure_burst.hpp"

#include <iostream>

namespace tidewell::service {

void FailureBurst::failed(const std::string& cause) {
  std::lock_guard lock(mutex_);
  if (failures_++ == 0) std::cerr << "tidewell-service: " << began_ << " (" << cause << ")" << std::endl;
}

void FailureBurst::succeeded() {
  if (failures_.load(std::memory_order_relaxed) == 0) return;
  std::lock_guard lock(mutex_);
  // The exchange runs under the lock, so two successes that race here report one burst only once.
  if (const size_t failures = failures_.exchange(0); failures > 0)
    std::cerr << "tidewell-service: " << over_ << " after " << failures << " failure(s)" << std::endl;
}

}  // namespace tidewell::service
