// State behind the "/_test/" hooks. It exists only when the service runs with
// --test-hooks; every member is safe to use from the server's worker threads.
#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace tidewell::service {

class TestHooks {
 public:
  // Reports: bodies posted by probe pages, kept in arrival order.
  void add_report(std::string body);
  std::vector<std::string> reports() const;
  void clear_reports();

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> reports_;
};

}  // namespace tidewell::service
