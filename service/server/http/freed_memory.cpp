/*
 * Trims every malloc arena at most once a second; an atomic timestamp of the last trim decides
 * which caller trims.
 */
#include "service/server/http/freed_memory.hpp"

#include <malloc.h>

namespace tidewell::service {

void FreedMemory::release() {
  using Clock = std::chrono::steady_clock;
  constexpr auto kInterval = std::chrono::seconds(1);
  const auto now = Clock::now().time_since_epoch().count();
  auto last = last_release_.load();
  // Zero means no trim yet, so the interval check is skipped.
  if (last != 0 && now - last < Clock::duration(kInterval).count()) return;
  // One thread trims; the others carry on.
  if (!last_release_.compare_exchange_strong(last, now)) return;
  malloc_trim(0);
}

}  // namespace tidewell::service
