// How the account service reads a request and answers it. Errors are
// {"detail": code}; every success is a JSON object.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace tidewell::service::account {

struct Answer {
  Answer() = default;
  Answer(int status, nlohmann::json body) : status(status), body(std::move(body)) {}

  int status = 200;
  nlohmann::json body = nlohmann::json::object();
  // Seconds for a Retry-After header (a request turned away while busy).
  std::optional<int> retry_after;
};
Answer error_answer(int status, std::string detail);

// A text field of a request body; empty when missing or not a text.
std::string text_field(const nlohmann::json& body, const char* name);

// Milliseconds since the epoch as an ISO 8601 time in UTC, milliseconds shown.
std::string iso_utc(int64_t ms);

}  // namespace tidewell::service::account
