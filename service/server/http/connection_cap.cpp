#include "service/server/http/connection_cap.hpp"

#include <sys/resource.h>

#include <algorithm>
#include <fstream>
#include <string>

namespace tidewell::service {
namespace {

std::optional<size_t> soft_limit(int resource) {
  rlimit limit{};
  if (::getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return std::nullopt;
  return static_cast<size_t>(limit.rlim_cur);
}

// pids.max of the cgroup this process is in: cgroup v2 ("0::/path") or the
// v1 pids controller ("N:pids:/path"). "max" or nothing readable: none.
std::optional<size_t> cgroup_pids_max() {
  std::ifstream cgroups("/proc/self/cgroup");
  std::string line;
  while (std::getline(cgroups, line)) {
    const size_t first = line.find(':');
    const size_t second = line.find(':', first + 1);
    if (first == std::string::npos || second == std::string::npos) continue;
    const std::string controllers = line.substr(first + 1, second - first - 1);
    const std::string path = line.substr(second + 1);
    std::string file;
    if (controllers.empty()) file = "/sys/fs/cgroup" + path + "/pids.max";
    else if (controllers == "pids") file = "/sys/fs/cgroup/pids" + path + "/pids.max";
    else continue;
    std::ifstream in(file);
    std::string value;
    if (!(in >> value) || value == "max") continue;
    try {
      return static_cast<size_t>(std::stoull(value));
    } catch (const std::exception&) {
    }
  }
  return std::nullopt;
}

size_t less_reserve(std::optional<size_t> limit, size_t reserve) {
  if (!limit) return kMostConnections;
  return *limit > reserve ? *limit - reserve : 0;
}

}  // namespace

ProcessLimits read_process_limits() {
  return {soft_limit(RLIMIT_NPROC), cgroup_pids_max(), soft_limit(RLIMIT_NOFILE)};
}

size_t connection_cap(const ProcessLimits& limits) {
  size_t cap = kMostConnections;
  cap = std::min(cap, less_reserve(limits.tasks_of_user, kReservedTasks));
  cap = std::min(cap, less_reserve(limits.tasks_of_cgroup, kReservedTasks));
  cap = std::min(cap, less_reserve(limits.descriptors, kReservedDescriptors));
  return std::max(cap, kFewestConnections);
}

}  // namespace tidewell::service
