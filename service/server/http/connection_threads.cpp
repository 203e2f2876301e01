#include "service/server/http/connection_threads.hpp"

#include <system_error>

namespace tidewell::service {
namespace {
thread_local bool t_refusing = false;
}  // namespace

ConnectionThreads::ConnectionThreads(size_t max_threads, std::chrono::milliseconds linger, Starter starter)
    : max_threads_(max_threads),
      linger_(linger),
      starter_(starter ? std::move(starter) : Starter([](std::function<void()> work) { return std::thread(std::move(work)); })) {}

ConnectionThreads::~ConnectionThreads() { shutdown(); }

bool ConnectionThreads::refusing() { return t_refusing; }

size_t ConnectionThreads::threads() const {
  std::lock_guard lock(mutex_);
  return threads_;
}

bool ConnectionThreads::start_thread(std::string& cause) {
  join_ended();
  // The thread waits for this lock before it takes a job, and is counted
  // only once it exists: a failed start leaves the count as it was.
  try {
    std::thread started = starter_([this] { work(); });
    const auto id = started.get_id();
    running_.emplace(id, std::move(started));
  } catch (const std::system_error& e) {
    cause = e.what();
    return false;
  }
  ++threads_;
  return true;
}

void ConnectionThreads::join_ended() {
  // Each has counted itself out under the lock, which this thread holds
  // now: all that is left of it is to return.
  for (std::thread& thread : ended_) thread.join();
  ended_.clear();
}

bool ConnectionThreads::place(std::function<void()>& job, std::string& cause) {
  if (idle_ > jobs_.size()) {
    jobs_.push_back(std::move(job));
    job_ready_.notify_one();
    return true;
  }
  if (threads_ >= max_threads_ || !start_thread(cause)) return false;
  jobs_.push_back(std::move(job));
  refusals_.succeeded();
  return true;
}

void ConnectionThreads::enqueue(std::function<void()> job) {
  std::unique_lock lock(mutex_);
  if (shutting_down_) {
    // No thread would take it: turned away at once, without a word.
    lock.unlock();
    return refuse(std::move(job), nullptr);
  }
  if (threads_ >= max_threads_ && idle_ <= jobs_.size()) {
    // At the cap: it waits for the next thread that comes free.
    jobs_.push_back(std::move(job));
    job_ready_.notify_one();
    return;
  }
  std::string cause;
  if (!place(job, cause)) {
    lock.unlock();
    return refuse(std::move(job), cause.c_str());
  }
}

bool ConnectionThreads::lend(std::function<void()> work) {
  std::lock_guard lock(mutex_);
  if (shutting_down_) return false;
  std::string cause;
  return place(work, cause);
}

void ConnectionThreads::refuse(std::function<void()> job, const char* cause) {
  if (cause) {
    std::lock_guard lock(mutex_);
    refusals_.failed(std::string(cause) + ", " + std::to_string(threads_) + " running");
  }
  t_refusing = true;
  job();
  t_refusing = false;
}

void ConnectionThreads::shutdown() {
  std::unique_lock lock(mutex_);
  shutting_down_ = true;
  job_ready_.notify_all();
  all_ended_.wait(lock, [this] { return threads_ == 0; });
  join_ended();
}

void ConnectionThreads::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (!jobs_.empty()) {
      auto job = std::move(jobs_.front());
      jobs_.pop_front();
      lock.unlock();
      job();
      job = nullptr;  // what the job holds goes before the next wait
      lock.lock();
      continue;
    }
    if (shutting_down_) break;
    ++idle_;
    const bool woken = job_ready_.wait_for(lock, linger_, [this] { return !jobs_.empty() || shutting_down_; });
    --idle_;
    if (!woken) break;
  }
  // Joined by the next start or by shutdown(), which waits for the count.
  auto self = running_.extract(std::this_thread::get_id());
  if (!self.empty()) ended_.push_back(std::move(self.mapped()));
  --threads_;
  if (threads_ == 0) all_ended_.notify_all();
}

}  // namespace tidewell::service
