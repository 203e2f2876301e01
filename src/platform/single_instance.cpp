/*
 * Keeps one running instance per user. The first start takes the lock and listens. A later start
 * sends "working directory|arg|arg…" to the holder and exits with code 0. SingleInstanceService
 * makes this decision while the application is built. The lock is kept in the service, so it is
 * held for as long as the service exists. A hand-over that reaches the first instance is parsed
 * and passed to the handler together with the app.
 */
#include "src/platform/single_instance.h"

#include <glib.h>

#include "src/platform/gobject_ptr.h"

namespace tidewell::platform {

std::string hand_over_message(std::string_view working_directory, std::span<const std::string> args) {
  std::string message(working_directory);
  // For example "/home" with {"app", "--x"} gives "/home|app|--x".
  for (const std::string& arg : args) message += "|" + arg;
  return message;
}

HandOver parse_hand_over(std::string_view message) {
  HandOver hand_over;
  // With no bar the whole message is the directory and the argument list stays empty.
  const std::size_t bar = message.find('|');
  hand_over.working_directory = message.substr(0, bar);
  for (std::size_t start = bar; start != std::string_view::npos;) {
    const std::size_t next = message.find('|', start + 1);
    // Tracing "/home|app|--x": bar is 5 and the next bar is 9, giving "app"; then no bar is left,
    // so substr(10) gives "--x" and `start` becomes npos. A trailing "|" yields one empty
    // argument.
    hand_over.args.emplace_back(message.substr(start + 1, next == std::string_view::npos ? next : next - start - 1));
    start = next;
  }
  return hand_over;
}

InstanceRole decide_instance(InstanceLock& lock, std::string_view message,
                             std::function<void(const HandOver&)> on_second_instance) {
  if (lock.acquire()) {
    // Only the lock holder listens. Each later start's message is parsed before the callback runs.
    lock.listen([on_second_instance = std::move(on_second_instance)](std::string_view text) {
      on_second_instance(parse_hand_over(text));
    });
    return InstanceRole::First;
  }
  // Without an endpoint to send to, this process runs on its own even though another one holds the
  // lock.
  return lock.hand_over(message) ? InstanceRole::HandedOver : InstanceRole::OwnInstance;
}

namespace {

class SingleInstanceService final : public Service {
 public:
  explicit SingleInstanceService(SecondInstanceHandler handler) : handler_(std::move(handler)) {}
  std::string_view name() const override { return "single-instance"; }

  void initialise(App& app) override {
    lock_ = make_unix_instance_lock(g_get_user_runtime_dir(), app.context().identifier);
    // If the current directory cannot be read, an empty directory is sent.
    GCharPtr cwd(g_get_current_dir());
    const InstanceRole role =
        decide_instance(*lock_, hand_over_message(cwd ? cwd.get() : "", app.args()),
                        [&app, handler = handler_](const HandOver& h) { handler(app, h.args, h.working_directory); });
    // A started instance that handed over ends here, before the rest of the application runs.
    if (role == InstanceRole::HandedOver) app.exit(0);
  }

 private:
  SecondInstanceHandler handler_;
  std::unique_ptr<InstanceLock> lock_;  // held for the life of the process
};

}  // namespace

std::unique_ptr<Service> make_single_instance_service(SecondInstanceHandler on_second_instance) {
  return std::make_unique<SingleInstanceService>(std::move(on_second_instance));
}

}  // namespace tidewell::platform
