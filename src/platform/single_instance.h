#pragma once
// One instance per user: a second start hands its command line to the running
// instance and ends. The decision is written once over InstanceLock; Linux
// implements the lock with a lock file and the hand-over endpoint with a Unix
// socket, both in the user's runtime directory.
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "src/platform/app.h"

namespace tidewell::platform {

class InstanceLock {
 public:
  virtual ~InstanceLock() = default;
  // Takes the per-user lock for the life of the process. False only when
  // another live process holds it; a lock that cannot be made counts as taken.
  virtual bool acquire() = 0;
  // Opens the hand-over endpoint; each message arrives on the main thread and
  // the sender is released once on_message has returned. Failure is silent.
  virtual void listen(std::function<void(std::string_view message)> on_message) = 0;
  // Sends a message to the lock holder's endpoint and waits until it has been
  // handled. False when there is no endpoint to send to.
  virtual bool hand_over(std::string_view message) = 0;
};

// The lock file "<identifier>-sim" and the socket "<identifier>-siw" in the
// folder "<identifier>-sic", all under runtime_dir.
std::unique_ptr<InstanceLock> make_unix_instance_lock(std::string runtime_dir, std::string_view identifier);

struct HandOver {
  std::string working_directory;
  std::vector<std::string> args;  // the program path first
};

// The working directory, then "|" and each argument.
std::string hand_over_message(std::string_view working_directory, std::span<const std::string> args);
HandOver parse_hand_over(std::string_view message);

enum class InstanceRole {
  First,        // holds the lock and listens for later starts
  HandedOver,   // another instance took the command line: end with code 0
  OwnInstance,  // the lock is held but nobody listens (e.g. still starting)
};

InstanceRole decide_instance(InstanceLock& lock, std::string_view message,
                             std::function<void(const HandOver&)> on_second_instance);

using SecondInstanceHandler =
    std::function<void(App&, std::span<const std::string> args, std::string_view working_directory)>;

// The platform service: decides while the application is built, and ends the
// process with code 0 when it handed over.
std::unique_ptr<Service> make_single_instance_service(SecondInstanceHandler on_second_instance);

}  // namespace tidewell::platform
