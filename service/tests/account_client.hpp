// A small client of the account service for the tests: JSON in, status and
// JSON out, with the sign-in token when given.
#pragma once

#include <httplib.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "service/tests/server_fixture.hpp"

namespace tidewell::service::testing {

struct Reply {
  int status = 0;
  nlohmann::json body;  // discarded when the body is no JSON
  std::string detail() const {
    return body.is_object() && body.contains("detail") && body["detail"].is_string() ? body["detail"].get<std::string>()
                                                                                      : std::string("(none)");
  }
};

class AccountClient {
 public:
  explicit AccountClient(const RunningService& service) : service_(service) {}

  Reply post(const std::string& path, const nlohmann::json& body, const std::string& token = "") const;
  Reply get(const std::string& path, const std::string& token = "") const;
  Reply put(const std::string& path, const nlohmann::json& body) const;

  // The last code mailed to the address (test hooks), or "" when none.
  std::string last_code(const std::string& email) const;
  // Asks for a code, then registers with it; returns the token.
  std::string register_account(const std::string& email, const std::string& password = "a fine password",
                               const std::string& device_key = "DEVICE-1") const;
  // Signs in from a device key, answering the new device's mailed code; returns the token.
  std::string sign_in(const std::string& email, const std::string& device_key,
                      const std::string& password = "a fine password") const;
  nlohmann::json sync_push(const std::string& token, const std::vector<nlohmann::json>& items) const;

 private:
  const RunningService& service_;
};

// {"v": v, "t": t}
inline nlohmann::json entry(const nlohmann::json& v, int64_t t) { return {{"v", v}, {"t", t}}; }

}  // namespace tidewell::service::testing
