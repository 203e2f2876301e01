/*
 * Counts running and waiting hashes under one mutex. enter() hands out a Slot whose destructor
 * calls leave(), which frees the place and wakes one waiter.
 */
#include "service/server/account/hashing_queue.hpp"

#include <algorithm>
#include <thread>

namespace tidewell::service::account {

HashingLimits HashingLimits::for_this_machine() {
  constexpr size_t kMostSlots = 4;
  HashingLimits limits;
  // hardware_concurrency may report 0, which the clamp raises to 1; 8 cores give 4.
  limits.slots = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, kMostSlots);
  return limits;
}

HashingQueue::Slot::~Slot() {
  if (queue_) queue_->leave();
}

std::optional<HashingQueue::Slot> HashingQueue::enter() {
  std::unique_lock lock(mutex_);
  // A free slot is taken at once only when nobody waits, so a newcomer never passes a waiter.
  if (running_ < limits_.slots && waiting_ == 0) {
    ++running_;
    return Slot(*this);
  }
  if (waiting_ >= limits_.max_waiting) return std::nullopt;
  ++waiting_;
  const bool got = freed_.wait_for(lock, limits_.max_wait, [this] { return running_ < limits_.slots; });
  --waiting_;
  if (!got) return std::nullopt;
  ++running_;
  return Slot(*this);
}

void HashingQueue::leave() {
  {
    std::lock_guard lock(mutex_);
    --running_;
  }
  freed_.notify_one();
}

}  // namespace tidewell::service::account
