// State behind the "/_test/" hooks. It exists only when the service runs with
// --test-hooks; every member is safe to use from the server's worker threads.
#pragma once

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tidewell::service {

// A fault laid on a path: answer with a status (and a JSON "detail"), with
// an HTML page or a body that is no JSON, or hang (hold the request, then go
// on as usual once released). One limited to an e-mail meets only the
// account requests of that address, so parallel journeys keep apart.
struct Fault {
  std::string path;  // exact path, or a prefix when it ends with "*"
  int status = 0;    // the answer's status (the HTML page's and garbage's too, default 200)
  std::optional<std::string> detail;
  bool html = false;
  bool garbage = false;
  bool hang = false;
  std::optional<std::string> email;
  int hang_seconds = 60;  // a hang ends by itself after this long
  int times = -1;         // requests it applies to; -1: until cleared

  bool matches(const std::string& request_path) const;
  // From the hook's JSON body; nothing when it is not a valid fault.
  static std::optional<Fault> from_json(const nlohmann::json& body, std::string& error);
  nlohmann::json to_json() const;
};

class TestHooks {
 public:
  // Reports: bodies posted by probe pages, kept in arrival order.
  void add_report(std::string body);
  std::vector<std::string> reports() const;
  void clear_reports();

  // Requests per path (every path but /_test/ ones; preflights not counted).
  void count(const std::string& path);
  std::map<std::string, long> counts() const;
  void clear_counts();

  // Faults, applied in the order they were added (the first that matches).
  void add_fault(Fault fault);
  std::vector<Fault> faults() const;
  // The fault for a request, used up by one when it has a count: without an
  // e-mail the faults laid on any address, with one only those limited to it.
  std::optional<Fault> take_fault(const std::string& path, const std::optional<std::string>& email = std::nullopt);
  // Holds a hanging request until the faults are cleared, the hooks are
  // released (service stopping) or `seconds` pass.
  void hang(int seconds);
  void clear_faults();

  // The fingerprint put into index.json in place of the generated one.
  void set_fingerprint(std::string fingerprint);
  std::optional<std::string> fingerprint() const;
  void clear_fingerprint();

  // The holiday dataset's bytes served in place of the start-up one.
  void set_holidays(std::string body);
  std::optional<std::string> holidays() const;
  void clear_holidays();

  // Everything back to the start-up state (hanging requests go on).
  void reset();
  // Lets every hanging request go, for good (the service is stopping).
  void release_all();

 private:
  mutable std::mutex mutex_;
  std::condition_variable released_;
  long release_generation_ = 0;
  bool stopping_ = false;
  std::vector<std::string> reports_;
  std::map<std::string, long> counts_;
  std::vector<Fault> faults_;
  std::optional<std::string> fingerprint_;
  std::optional<std::string> holidays_;
};

}  // namespace tidewell::service
