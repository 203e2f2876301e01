/*
 * Builds error answers, reads text fields from request bodies and formats times for answers.
 */
#include "service/server/account/answer.hpp"

#include <cstdio>
#include <ctime>

namespace tidewell::service::account {

Answer error_answer(int status, std::string detail) { return {status, {{"detail", std::move(detail)}}}; }

std::string text_field(const nlohmann::json& body, const char* name) {
  // A body that is not an object yields empty text, just like a missing field.
  if (!body.is_object()) return {};
  const auto found = body.find(name);
  return found != body.end() && found->is_string() ? found->get<std::string>() : std::string();
}

std::string iso_utc(int64_t ms) {
  const time_t seconds = static_cast<time_t>(ms / 1000);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[40];
  const size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
  // strftime writes the whole seconds, and the milliseconds are appended after them: 1500 gives
  // 1970-01-01T00:00:01.500Z.
  std::snprintf(text + n, sizeof text - n, ".%03dZ", static_cast<int>(ms % 1000));
  return text;
}

}  // namespace tidewell::service::account
