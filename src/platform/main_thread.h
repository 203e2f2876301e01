#pragma once
// Work that leaves the main thread and the answers that come back to it.
#include <functional>

#include "src/platform/bridge_call.h"

namespace tidewell::platform {

// Runs `work` on the main thread's loop, from any thread.
void post_to_main(std::function<void()> work);

// Runs `work` on a new worker thread, then `done` with its outcome on the main
// thread.
void run_on_worker(std::function<CallOutcome()> work, CallReply done);

}  // namespace tidewell::platform
