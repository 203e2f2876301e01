/*
 * A small test client. Each call opens a client on the running service, sends JSON with an
 * optional "Account" token header, and turns the result into a Reply. register_account and sign_in
 * chain several requests and read mailed codes through the /_test/mail hook, so they need a
 * service started with test hooks.
 */
#include "service/tests/account_client.hpp"

namespace tidewell::service::testing {
namespace {

// A failed request (no response) gives status 0 and a null body. A body that is not JSON parses,
// without exceptions, into a discarded value.
Reply reply_of(const httplib::Result& res) {
  if (!res) return {0, nlohmann::json()};
  return {res->status, nlohmann::json::parse(res->body, nullptr, false)};
}

// An empty token sends no Authorization header, so the request is anonymous.
httplib::Headers auth(const std::string& token) {
  if (token.empty()) return {};
  return {{"Authorization", "Account " + token}};
}

}  // namespace

Reply AccountClient::post(const std::string& path, const nlohmann::json& body, const std::string& token) const {
  auto client = service_.client();
  // A null body is sent as an empty body rather than the text "null".
  if (body.is_null()) return reply_of(client.Post(path.c_str(), auth(token), "", "application/json"));
  return reply_of(client.Post(path.c_str(), auth(token), body.dump(), "application/json"));
}

Reply AccountClient::get(const std::string& path, const std::string& token) const {
  return reply_of(service_.client().Get(path.c_str(), auth(token)));
}

Reply AccountClient::put(const std::string& path, const nlohmann::json& body) const {
  return reply_of(service_.client().Put(path.c_str(), body.dump(), "application/json"));
}

// The mailbox is read in order and the last entry with a string code wins, so notices with a null
// code are skipped. For [register code, notice, reset code] it returns the reset code.
std::string AccountClient::last_code(const std::string& email) const {
  const Reply mail = get("/_test/mail?email=" + email);
  std::string code;
  if (!mail.body.is_array()) return code;
  for (const auto& m : mail.body)
    if (m["code"].is_string()) code = m["code"];
  return code;
}

std::string AccountClient::register_account(const std::string& email, const std::string& password,
                                            const std::string& device_key) const {
  // The code request's answer is ignored. If no code was mailed, registration fails and "" is
  // returned.
  post("/api/v1/account/code", {{"email", email}, {"purpose", "register"}, {"locale", "en"}});
  const Reply reply = post("/api/v1/account/register",
                           {{"email", email}, {"code", last_code(email)}, {"password", password}, {"locale", "en"},
                            {"device_key", device_key}, {"device_name", "test box"}, {"platform", "linux"}});
  // The token is read only on a 200; any other status gives "".
  return reply.status == 200 ? reply.body["token"].get<std::string>() : std::string();
}

std::string AccountClient::sign_in(const std::string& email, const std::string& device_key,
                                   const std::string& password) const {
  nlohmann::json body = {{"email", email}, {"password", password}, {"code", ""}, {"locale", "en"},
                         {"device_key", device_key}, {"device_name", "test box"}, {"platform", "linux"}};
  Reply reply = post("/api/v1/account/login", body);
  // The first login sends an empty code. Only when a code is demanded is the freshly mailed one
  // read and the login repeated, once.
  if (reply.detail() == "code_required") {
    body["code"] = last_code(email);
    reply = post("/api/v1/account/login", body);
  }
  return reply.status == 200 ? reply.body["token"].get<std::string>() : std::string();
}

nlohmann::json AccountClient::sync_push(const std::string& token, const std::vector<nlohmann::json>& items) const {
  return post("/api/v1/account/sync", {{"items", nlohmann::json(items)}}, token).body;
}

}  // namespace tidewell::service::testing
