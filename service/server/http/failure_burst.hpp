// A failure that comes in bursts while a shared resource runs short (every
// descriptor taken, say): the first of a burst is written to standard error
// with its cause, and how many there were once a success ends it, so a
// flood of them never floods the log.
#pragma once

#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>

namespace tidewell::service {

class FailureBurst {
 public:
  // What the log says when a burst begins (followed by its first cause) and
  // when it is over (followed by the count).
  FailureBurst(std::string began, std::string over) : began_(std::move(began)), over_(std::move(over)) {}

  void failed(const std::string& cause);
  // Cheap while no burst is under way.
  void succeeded();

 private:
  const std::string began_;
  const std::string over_;
  std::mutex mutex_;
  std::atomic<size_t> failures_ = 0;
};

}  // namespace tidewell::service
