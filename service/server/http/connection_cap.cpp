/*
 * Derives the connection cap from the soft thread and descriptor limits and from cgroup pids.max
 * values. Each limit that is present, minus its reserve, bounds the cap, and an absent one bounds
 * nothing. The result stays between kFewestConnections and kMostConnections.
 */
#include "service/server/http/connection_cap.hpp"

#include <sys/resource.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "service/server/http/decimal_number.hpp"

namespace tidewell::service {
namespace {

std::optional<size_t> soft_limit(int resource) {
  rlimit limit{};
  // A failed getrlimit counts as unlimited.
  if (::getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return std::nullopt;
  return static_cast<size_t>(limit.rlim_cur);
}

size_t less_reserve(std::optional<size_t> limit, size_t reserve) {
  if (!limit) return kMostConnections;
  // The result floors at 0, so a limit below the reserve cannot wrap; connection_cap then raises
  // it to the minimum.
  return *limit > reserve ? *limit - reserve : 0;
}

}  // namespace

ProcessLimits read_process_limits() {
  std::ifstream in("/proc/self/cgroup");
  std::stringstream cgroups;
  // If the file cannot be opened the text is empty, so no cgroup limit is found.
  cgroups << in.rdbuf();
  return {soft_limit(RLIMIT_NPROC), cgroup_pids_max(cgroups.str(), "/sys/fs/cgroup"), soft_limit(RLIMIT_NOFILE)};
}

std::optional<size_t> cgroup_pids_max(std::string_view proc_self_cgroup, const std::filesystem::path& hierarchy) {
  std::optional<size_t> tightest;
  std::istringstream lines{std::string(proc_self_cgroup)};
  std::string line;
  while (std::getline(lines, line)) {
    const size_t first = line.find(':');
    const size_t second = line.find(':', first + 1);
    if (first == std::string::npos || second == std::string::npos) continue;
    const std::string controllers = line.substr(first + 1, second - first - 1);
    std::filesystem::path root;
    // Only the empty controller list of cgroup v2, or a v1 line naming pids alone, is used;
    // "3:cpu,pids:/x" is skipped.
    if (controllers.empty()) root = hierarchy;
    else if (controllers == "pids") root = hierarchy / "pids";
    else continue;
    // A parent's limit (a slice's TasksMax) binds its children as well.
    for (std::filesystem::path group = std::filesystem::path(line.substr(second + 1)).relative_path();;
         group = group.parent_path()) {
      std::ifstream in(root / group / "pids.max");
      std::string value;
      if (in >> value) {
        // "max" is not decimal and bounds nothing. For "0::/a/b" the files under a/b, a and the
        // root are read, and limits of 512 and 1000 give 512.
        if (const auto limit = decimal_number(value)) tightest = std::min(tightest.value_or(*limit), *limit);
      }
      if (group.empty()) break;
    }
  }
  return tightest;
}

size_t connection_cap(const ProcessLimits& limits) {
  size_t cap = kMostConnections;
  cap = std::min(cap, less_reserve(limits.tasks_of_user, kReservedTasks));
  cap = std::min(cap, less_reserve(limits.tasks_of_cgroup, kReservedTasks));
  cap = std::min(cap, less_reserve(limits.descriptors, kReservedDescriptors));
  // With NPROC 4096, pids.max 200 and NOFILE 1024, the three bounds are 4032, 136 and 960, so the
  // cap is 136. A NOFILE of 50 gives 0, which is raised to 16.
  return std::max(cap, kFewestConnections);
}

}  // namespace tidewell::service
