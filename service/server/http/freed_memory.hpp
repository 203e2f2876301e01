// Gives memory that the service freed back to the system.
//
// glibc keeps what a thread frees in that thread's arena for reuse, and the
// server's pool of worker threads spreads large requests (a sync push or
// pull of hundreds of records) over dozens of arenas, each kept at its
// highest fill: resident memory climbed with sync traffic while the stored
// data stayed the same (measured in bench/account_load.py). So after such a
// request the free memory of every arena is returned, at most once a second:
// a trim walks all arenas and costs about a millisecond.
#pragma once

#include <atomic>
#include <chrono>

namespace tidewell::service {

class FreedMemory {
 public:
  // Returns free memory to the system unless that was done within the last
  // second. Safe from any thread.
  void release();

 private:
  std::atomic<std::chrono::steady_clock::rep> last_release_{0};
};

}  // namespace tidewell::service
