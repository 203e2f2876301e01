/*
 * Moves closures between threads through GLib's default main context. post_to_main heap-allocates
 * the function, runs it once on the loop and frees it through the destroy notify. run_on_worker
 * runs `work` on a detached thread, then posts `done` back through post_to_main.
 */
#include "src/platform/main_thread.h"

#include <glib.h>

#include <memory>
#include <thread>

namespace tidewell::platform {

void post_to_main(std::function<void()> work) {
  auto owned = std::make_unique<std::function<void()>>(std::move(work));
  g_main_context_invoke_full(
      nullptr, G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        return G_SOURCE_REMOVE;
      },
      owned.release(), [](gpointer data) { std::unique_ptr<std::function<void()>>(static_cast<std::function<void()>*>(data)); });
}

void run_on_worker(std::function<CallOutcome()> work, CallReply done) {
  std::thread([work = std::move(work), done = std::move(done)]() mutable {
    // The shared pointer keeps the posted closure copyable, as std::function requires, while
    // `done` still receives the outcome by move.
    auto outcome = std::make_shared<CallOutcome>(work());
    post_to_main([done = std::move(done), outcome] { done(std::move(*outcome)); });
  }).detach();
}

}  // namespace tidewell::platform
