// How many connections the service answers at once, from the limits the
// process actually runs under: each open connection holds a thread and a
// descriptor, and a thread that cannot be started turns its connection away.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string_view>

namespace tidewell::service {

// The limits that bound threads and descriptors; nothing where there is
// none (unlimited).
struct ProcessLimits {
  std::optional<size_t> tasks_of_user = std::nullopt;    // RLIMIT_NPROC (soft)
  std::optional<size_t> tasks_of_cgroup = std::nullopt;  // the cgroup's pids.max (systemd's TasksMax)
  std::optional<size_t> descriptors = std::nullopt;      // RLIMIT_NOFILE (soft)
};

// Most connections at once whatever the limits.
inline constexpr size_t kMostConnections = 4096;
// Threads and descriptors the service needs besides its connections: the
// main (accepting) thread, the one waiting for a stop signal, the pool's own
// threads answering parked connections (at most 32), SQLite's and the data
// files' descriptors, and room for what other processes of the same user
// hold.
inline constexpr size_t kReservedTasks = 64;
inline constexpr size_t kReservedDescriptors = 64;
// The fewest connections answered at once, however tight the limits (a
// thread that cannot start then refuses its connection alone).
inline constexpr size_t kFewestConnections = 16;

// The limits this process runs under now.
ProcessLimits read_process_limits();

// The tightest pids.max over the cgroups that `proc_self_cgroup` (the text
// of /proc/self/cgroup) names and their parents, under `hierarchy` (where
// cgroupfs is mounted, /sys/fs/cgroup): cgroup v2 ("0::/path") or the v1
// pids controller ("N:pids:/path"). Nothing where every one is "max" or
// unreadable.
std::optional<size_t> cgroup_pids_max(std::string_view proc_self_cgroup, const std::filesystem::path& hierarchy);

// min(kMostConnections, tasks − kReservedTasks, descriptors −
// kReservedDescriptors), at least kFewestConnections; tasks is the lower of
// the user's and the cgroup's limit.
size_t connection_cap(const ProcessLimits& limits);

}  // namespace tidewell::service
