// How the limits the connection cap rests on are read: the soft resource
// limits, and the pids.max of the cgroup that /proc/self/cgroup names,
// here from sample texts over a made-up cgroup folder.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include "service/server/http/connection_cap.hpp"
#include "service/tests/server_fixture.hpp"

namespace tidewell::service {
namespace {
using testing::TempDir;

TEST(ProcessLimits, PidsMaxIsTheTightestOfTheCgroupAndItsParents) {
  TempDir host;  // cgroup v2, and the v1 controllers beside it as a hybrid host has them
  host.write("system.slice/pids.max", "max\n");
  host.write("system.slice/tidewell.service/pids.max", "4352\n");
  host.write("system.slice/odd.service/pids.max", "12abc\n");
  host.write("user.slice/pids.max", "max\n");
  host.write("user.slice/user-1000.slice/pids.max", "10813\n");
  host.write("user.slice/user-1000.slice/session-2.scope/pids.max", "max\n");
  host.write("pids/user.slice/user-1000.slice/pids.max", "700\n");
  host.write("memory/system.slice/tidewell.service/pids.max", "5\n");
  TempDir container;  // a cgroup namespace: its own group is the root
  container.write("pids.max", "1000\n");

  struct Case {
    const char* proc_self_cgroup;
    const TempDir& hierarchy;
    std::optional<size_t> pids_max;
  };
  for (const Case& c : std::vector<Case>{
           {"0::/system.slice/tidewell.service\n", host, 4352},
           {"0::/user.slice/user-1000.slice/session-2.scope\n", host, 10813},  // the slice's limit
           {"0::/system.slice/unknown.service\n", host, std::nullopt},
           {"0::/system.slice/odd.service\n", host, std::nullopt},  // no plain number
           {"12:pids:/user.slice/user-1000.slice\n1:name=systemd:/user.slice/user-1000.slice\n"
            "0::/user.slice/user-1000.slice\n",
            host, 700},
           {"4:memory:/system.slice/tidewell.service\n", host, std::nullopt},  // not the pids controller
           {"0::/\n", container, 1000},
           {"0::/\n", host, std::nullopt},
           {"", host, std::nullopt},
           {"nonsense\n\n", host, std::nullopt},
       }) {
    EXPECT_EQ(cgroup_pids_max(c.proc_self_cgroup, c.hierarchy.path()), c.pids_max) << c.proc_self_cgroup;
  }
}

TEST(ProcessLimits, TheSoftResourceLimitsAreRead) {
  rlimit files{}, tasks{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &files), 0);
  ASSERT_EQ(::getrlimit(RLIMIT_NPROC, &tasks), 0);
  if (files.rlim_max <= 900 || tasks.rlim_max <= 3000) GTEST_SKIP() << "hard limits too low to lower the soft ones";
  const rlimit fewer_files{900, files.rlim_max}, fewer_tasks{3000, tasks.rlim_max};
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &fewer_files), 0);
  ASSERT_EQ(::setrlimit(RLIMIT_NPROC, &fewer_tasks), 0);
  const ProcessLimits read = read_process_limits();
  ::setrlimit(RLIMIT_NOFILE, &files);
  ::setrlimit(RLIMIT_NPROC, &tasks);
  EXPECT_EQ(read.descriptors, 900u);
  EXPECT_EQ(read.tasks_of_user, 3000u);
}

}  // namespace
}  // namespace tidewell::service
