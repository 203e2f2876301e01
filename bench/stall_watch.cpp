// When the machine itself stops: on each core the bench was given, a thread
// sleeps twenty milliseconds at a time at real-time priority and prints one line
// for every wake-up that came late:
//   <core> <epoch ms it was due> <epoch ms it ran>
// after a first line "ready realtime <cores>" (or "ready normal <cores>" when
// the system refused the priority). At real-time priority nothing of the
// bench's, the engine's or the X server's keeps it from its core, so a late
// wake-up means that core ran nothing: on a virtual machine, its virtual CPU
// was not scheduled. The input bench (bench/machine_stalls.py) takes out of
// what it times only the spans when every core was stopped at once. Its cost:
// a few microseconds every twenty milliseconds on each core.
//   bench_stall_watch [LATE_MS]     (default 10; ends with the bench)
#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr double kStepMs = 20.0;

double now_ms(clockid_t clock) {
  timespec at{};
  clock_gettime(clock, &at);
  return static_cast<double>(at.tv_sec) * 1000.0 + static_cast<double>(at.tv_nsec) / 1e6;
}

bool pin_realtime(int core) {
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(core, &one);
  pthread_setaffinity_np(pthread_self(), sizeof one, &one);
  sched_param priority{};
  priority.sched_priority = 1;
  return pthread_setschedparam(pthread_self(), SCHED_FIFO, &priority) == 0;
}

// One core's watch: tells each late wake-up until the output closes.
void watch(int core, double late_ms, std::mutex& out, std::atomic<bool>& over) {
  const timespec step{0, static_cast<long>(kStepMs * 1e6)};
  double last = now_ms(CLOCK_MONOTONIC);
  while (!over) {
    clock_nanosleep(CLOCK_MONOTONIC, 0, &step, nullptr);
    const double now = now_ms(CLOCK_MONOTONIC);
    const double late = now - last - kStepMs;
    if (late > late_ms) {
      // Told in epoch ms, as the page's and the damage watch's moments are.
      const double epoch_now = now_ms(CLOCK_REALTIME);
      const std::lock_guard<std::mutex> lock(out);
      // A closed pipe (the bench has ended) ends the watch.
      if (std::printf("%d %.3f %.3f\n", core, epoch_now - late, epoch_now) < 0 || std::fflush(stdout) != 0)
        over = true;
    }
    last = now;
  }
}

}  // namespace

int main(int argc, char** argv) {
  const double late_ms = argc > 1 ? std::atof(argv[1]) : 10.0;
  cpu_set_t given;
  CPU_ZERO(&given);
  if (sched_getaffinity(0, sizeof given, &given) != 0) return 2;
  std::vector<int> cores;
  for (int core = 0; core < CPU_SETSIZE; ++core)
    if (CPU_ISSET(core, &given)) cores.push_back(core);
  std::mutex out;
  std::atomic<bool> over{false};
  std::atomic<int> realtime{0};
  std::vector<std::jthread> watches;
  std::atomic<int> started{0};
  {
    // Held until "ready" is out: a watch's first late wake-up must not come before it.
    const std::lock_guard<std::mutex> lock(out);
    for (const int core : cores)
      watches.emplace_back([&, core] {
        if (pin_realtime(core)) ++realtime;
        ++started;
        watch(core, late_ms, out, over);
      });
    while (started < static_cast<int>(cores.size())) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::printf("ready %s", realtime == static_cast<int>(cores.size()) ? "realtime" : "normal");
    for (const int core : cores) std::printf(" %d", core);
    std::printf("\n");
    std::fflush(stdout);
  }
  // A bench that died without ending it must not leave real-time loops behind.
  const pid_t bench = getppid();
  while (!over && getppid() == bench) std::this_thread::sleep_for(std::chrono::seconds(1));
  over = true;
  return 0;
}
