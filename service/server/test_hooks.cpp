/*
 * Holds the test-hook state behind one mutex: probe reports, per-path request counts, faults, and
 * substitute fingerprint and holiday data. Every accessor locks the mutex and returns a copy.
 * Faults are checked when built from JSON. take_fault matches them in the order they were added
 * and counts down the limited ones. Hanging requests wait on one condition variable tied to a
 * generation counter. clear_faults and reset bump the counter to free the current waiters, while
 * release_all sets a stop flag that frees current and later ones alike.
 */
#include "service/server/test_hooks.hpp"

namespace tidewell::service {

bool Fault::matches(const std::string& request_path) const {
  if (path.ends_with('*')) return request_path.starts_with(std::string_view(path).substr(0, path.size() - 1));
  return request_path == path;
}

// Every field is read with its default before any rule is checked: status 0, seconds 60, times -1.
// The rules are that at least one kind is given, a hang stands alone, a page excludes garbage, a
// detail needs a bare status, and a status lies in 200-599.
std::optional<Fault> Fault::from_json(const nlohmann::json& body, std::string& error) {
  Fault f;
  if (!body.is_object() || !body.contains("path") || !body["path"].is_string() ||
      !body["path"].get<std::string>().starts_with("/")) {
    error = "a fault needs a \"path\" beginning with /";
    return std::nullopt;
  }
  f.path = body["path"];
  f.status = body.value("status", 0);
  f.html = body.value("html", false);
  f.garbage = body.value("garbage", false);
  f.hang = body.value("hang", false);
  f.hang_seconds = body.value("seconds", 60);
  f.times = body.value("times", -1);
  if (const auto detail = body.find("detail"); detail != body.end() && detail->is_string()) f.detail = *detail;
  if (const auto email = body.find("email"); email != body.end() && email->is_string()) f.email = *email;
  // Counts the kinds asked for. {"path": "/x"} alone sums to 0 and is refused.
  if (static_cast<int>(f.status != 0) + static_cast<int>(f.html) + static_cast<int>(f.garbage) +
          static_cast<int>(f.hang) ==
      0) {
    error = "a fault needs \"status\", \"html\": true, \"garbage\": true or \"hang\": true";
    return std::nullopt;
  }
  // An e-mail limit is allowed with a hang; only answer-shaping fields are refused.
  if (f.hang && (f.status != 0 || f.html || f.garbage || f.detail)) {
    error = "a hang takes no status or page";
    return std::nullopt;
  }
  if (f.html && f.garbage) {
    error = "a fault answers with a page or with garbage, not both";
    return std::nullopt;
  }
  if (f.detail && (f.status == 0 || f.html || f.garbage)) {
    error = "a detail goes with a status alone";
    return std::nullopt;
  }
  if (f.status != 0 && (f.status < 200 || f.status > 599)) {
    error = "status must be 200-599";
    return std::nullopt;
  }
  // The default 200 is applied after the range check, so it never has to pass it.
  if ((f.html || f.garbage) && f.status == 0) f.status = 200;
  // Only zero is refused for times. A negative count, like the default -1, never counts down.
  if (f.times == 0 || f.hang_seconds <= 0) {
    error = "times and seconds must be positive";
    return std::nullopt;
  }
  return f;
}

// A hang writes no status or page fields. Any other fault always writes its status, which
// from_json has set to at least 200. "times" is left out when it is unlimited.
nlohmann::json Fault::to_json() const {
  nlohmann::json j = {{"path", path}};
  if (hang) {
    j["hang"] = true;
    j["seconds"] = hang_seconds;
  } else {
    j["status"] = status;
    if (html) j["html"] = true;
    if (garbage) j["garbage"] = true;
    if (detail) j["detail"] = *detail;
  }
  if (email) j["email"] = *email;
  if (times >= 0) j["times"] = times;
  return j;
}

void TestHooks::add_report(std::string body) {
  std::lock_guard lock(mutex_);
  reports_.push_back(std::move(body));
}

std::vector<std::string> TestHooks::reports() const {
  std::lock_guard lock(mutex_);
  return reports_;
}

void TestHooks::clear_reports() {
  std::lock_guard lock(mutex_);
  reports_.clear();
}

void TestHooks::count(const std::string& path) {
  std::lock_guard lock(mutex_);
  ++counts_[path];
}

std::map<std::string, long> TestHooks::counts() const {
  std::lock_guard lock(mutex_);
  return counts_;
}

void TestHooks::clear_counts() {
  std::lock_guard lock(mutex_);
  counts_.clear();
}

void TestHooks::add_fault(Fault fault) {
  std::lock_guard lock(mutex_);
  faults_.push_back(std::move(fault));
}

std::vector<Fault> TestHooks::faults() const {
  std::lock_guard lock(mutex_);
  return faults_;
}

// The e-mail must agree exactly. A fault without one meets only requests that carry none, and a
// fault with one meets only requests for that same address.
std::optional<Fault> TestHooks::take_fault(const std::string& path, const std::optional<std::string>& email) {
  std::lock_guard lock(mutex_);
  for (auto it = faults_.begin(); it != faults_.end(); ++it) {
    if (!it->matches(path) || it->email.has_value() != email.has_value()) continue;
    if (email && *it->email != *email) continue;
    // The fault is copied before the count goes down and the entry may be erased, so the caller
    // never holds a reference into the vector. With times 1, the copy says 1 and the stored fault
    // is removed.
    Fault fault = *it;
    // Unlimited (negative) faults are never decremented or erased.
    if (it->times > 0 && --it->times == 0) faults_.erase(it);
    return fault;
  }
  return std::nullopt;
}

void TestHooks::hang(int seconds) {
  std::unique_lock lock(mutex_);
  // The generation is read under the lock before waiting. Any clear_faults or reset after this
  // point changes it and frees this waiter. The predicate also absorbs spurious wakeups, and the
  // timeout ends the wait otherwise.
  const long generation = release_generation_;
  released_.wait_for(lock, std::chrono::seconds(seconds),
                     [&] { return stopping_ || release_generation_ != generation; });
}

void TestHooks::clear_faults() {
  {
    std::lock_guard lock(mutex_);
    faults_.clear();
    ++release_generation_;
  }
  // Notifying after the lock is released lets the woken waiters take the mutex at once.
  released_.notify_all();
}

void TestHooks::set_fingerprint(std::string fingerprint) {
  std::lock_guard lock(mutex_);
  fingerprint_ = std::move(fingerprint);
}

std::optional<std::string> TestHooks::fingerprint() const {
  std::lock_guard lock(mutex_);
  return fingerprint_;
}

void TestHooks::clear_fingerprint() {
  std::lock_guard lock(mutex_);
  fingerprint_.reset();
}

void TestHooks::set_holidays(std::string body) {
  std::lock_guard lock(mutex_);
  holidays_ = std::move(body);
}

std::optional<std::string> TestHooks::holidays() const {
  std::lock_guard lock(mutex_);
  return holidays_;
}

void TestHooks::clear_holidays() {
  std::lock_guard lock(mutex_);
  holidays_.reset();
}

// stopping_ is left as it is, so after release_all a reset cannot make hangs wait again.
void TestHooks::reset() {
  {
    std::lock_guard lock(mutex_);
    reports_.clear();
    counts_.clear();
    faults_.clear();
    fingerprint_.reset();
    holidays_.reset();
    ++release_generation_;
  }
  released_.notify_all();
}

void TestHooks::release_all() {
  {
    std::lock_guard lock(mutex_);
    // stopping_ is never cleared, so every later hang returns immediately too.
    stopping_ = true;
  }
  released_.notify_all();
}

}  // namespace tidewell::service
