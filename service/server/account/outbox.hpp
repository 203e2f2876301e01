// The stand-in's mail: it has no mail server, so each message is written to
// standard error (where a developer running the service reads the code) and,
// with the test hooks, kept for GET /_test/mail.
#pragma once

#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tidewell::service::account {

struct Mail {
  std::string to;
  std::string kind;                 // "code" or "notice"
  std::string purpose;              // "register", "reset" or "login"
  std::optional<std::string> code;  // only in a "code" mail
  std::string text;
  int64_t sent_at = 0;              // milliseconds since the epoch
  nlohmann::json to_json() const;
};

class Outbox {
 public:
  explicit Outbox(bool keep) : keep_(keep) {}
  void send(Mail mail);
  // The kept mails to one address, oldest first.
  std::vector<Mail> to(const std::string& email) const;

 private:
  // The hooks keep this many, the newest.
  static constexpr size_t kKept = 1000;
  const bool keep_;
  mutable std::mutex mutex_;
  std::deque<Mail> kept_;
};

}  // namespace tidewell::service::account
