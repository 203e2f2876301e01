// The service's clock: the system's, moved by an offset that only the test
// hooks set (code expiry, the lock window and the hourly code limit).
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

namespace tidewell::service::account {

class Clock {
 public:
  // Milliseconds since the Unix epoch.
  int64_t now_ms() const {
    const auto real = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    return real.count() + offset_seconds_.load() * 1000;
  }
  void set_offset_seconds(int64_t seconds) { offset_seconds_ = seconds; }

 private:
  std::atomic<int64_t> offset_seconds_{0};
};

}  // namespace tidewell::service::account
