/*
 * Logs each mail and, when keeping, stores the newest in a bounded deque, all under one mutex that
 * to() also takes.
 */
#include "service/server/account/outbox.hpp"

#include <iostream>

namespace tidewell::service::account {

nlohmann::json Mail::to_json() const {
  // A notice mail has no code and shows it as null.
  return {{"to", to}, {"kind", kind}, {"purpose", purpose},
          {"code", code ? nlohmann::json(*code) : nlohmann::json(nullptr)}, {"text", text}, {"sentAt", sent_at}};
}

void Outbox::send(Mail mail) {
  std::lock_guard lock(mutex_);
  std::clog << "tidewell-service: mail to " << mail.to << ": " << mail.text << std::endl;
  if (!keep_) return;
  kept_.push_back(std::move(mail));
  // Past 1000 kept mails, the oldest is dropped.
  if (kept_.size() > kKept) kept_.pop_front();
}

std::vector<Mail> Outbox::to(const std::string& email) const {
  std::lock_guard lock(mutex_);
  std::vector<Mail> found;
  for (const Mail& mail : kept_)
    if (mail.to == email) found.push_back(mail);
  return found;
}

}  // namespace tidewell::service::account
