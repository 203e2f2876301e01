// Password hashing (Argon2id: 64 MiB and tens of milliseconds each) runs
// through this queue, so neither memory nor CPU grows with what arrives.
//
// At most `slots` hashes run at once; at most `max_waiting` requests wait for
// a slot, each for at most `max_wait`. A request that finds the queue full,
// or whose wait runs out, is turned away (the account service answers 503
// "busy" with Retry-After). A waiting request holds only its own
// connection's thread (the server gives each connection one), so no other
// connection waits behind hashing; data packs, the holiday dataset and sync
// never enter this queue.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>

namespace tidewell::service::account {

struct HashingLimits {
  size_t slots = 1;
  size_t max_waiting = 32;
  std::chrono::milliseconds max_wait = std::chrono::seconds(2);
  // Retry-After of a request turned away, in seconds.
  int retry_after_seconds = 1;

  // One slot per core, at most four (256 MiB of hashing at any time).
  static HashingLimits for_this_machine();
};

class HashingQueue {
 public:
  explicit HashingQueue(HashingLimits limits) : limits_(limits) {}
  HashingQueue(const HashingQueue&) = delete;
  HashingQueue& operator=(const HashingQueue&) = delete;

  // A running slot, given back when it goes out of scope.
  class Slot {
   public:
    explicit Slot(HashingQueue& queue) : queue_(&queue) {}
    Slot(Slot&& other) noexcept : queue_(other.queue_) { other.queue_ = nullptr; }
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;
    Slot& operator=(Slot&&) = delete;
    ~Slot();

   private:
    HashingQueue* queue_;
  };

  // A slot, or nothing when the queue is full or no slot freed in time.
  std::optional<Slot> enter();

  const HashingLimits& limits() const { return limits_; }

 private:
  void leave();

  const HashingLimits limits_;
  std::mutex mutex_;
  std::condition_variable freed_;
  size_t running_ = 0;
  size_t waiting_ = 0;
};

}  // namespace tidewell::service::account
