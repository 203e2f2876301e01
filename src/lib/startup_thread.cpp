/*
 * Runs one task to completion on a thread with a chosen stack size, using pthreads directly
 * because std::thread cannot set a stack size.
 */
#include "src/lib/startup_thread.h"

#include <pthread.h>

namespace tidewell {

bool run_on_thread_with_stack(std::size_t stack_bytes, const std::function<void()>& work) {
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return false;
  const bool sized = pthread_attr_setstacksize(&attributes, stack_bytes) == 0;
  pthread_t thread;
  const bool started =
      sized && pthread_create(
                   &thread, &attributes,
                   [](void* arg) -> void* {
                     (*static_cast<const std::function<void()>*>(arg))();
                     return nullptr;
                   },
                   const_cast<std::function<void()>*>(&work)) == 0;
  pthread_attr_destroy(&attributes);
  if (!started) return false;
  pthread_join(thread, nullptr);
  return true;
}

}  // namespace tidewell
