// The account and sync routes and their test hooks. The work is in the parts
// of account::Accounts; these handlers read the request and write its answer.
#include <httplib.h>

#include <iostream>
#include <nlohmann/json.hpp>
#include <variant>

#include "service/server/account/accounts.hpp"
#include "service/server/http/bounded_json.hpp"
#include "service/server/http/guarded_server.hpp"
#include "service/server/service.hpp"
#include "service/server/test_hooks.hpp"

namespace tidewell::service {
namespace {

constexpr const char* kJson = "application/json; charset=utf-8";

using Body = std::variant<nlohmann::json, account::Answer>;

// The body as JSON, or the answer that turns it away unparsed: nesting too
// deep (400), more values than the bodies' budget could ever hold (413) or
// can hold now (503 busy). A text that is no JSON gives a discarded value:
// each operation then answers with the error its missing fields call for.
Body json_body(const httplib::Request& req) {
  if (!nesting_within(req.body, kMaxJsonDepth)) return account::error_answer(400, "invalid_request");
  const auto size = parsed_size(req.body);
  if (!size) return nlohmann::json(nlohmann::json::value_t::discarded);
  switch (GuardedServer::reserve(*size)) {
    case Admission::admitted:
      return nlohmann::json::parse(req.body, nullptr, false);
    case Admission::too_large:
      return account::error_answer(413, "request_too_large");
    case Admission::busy:
    case Admission::malformed:  // not from reserve(), which reads no framing
      break;
  }
  account::Answer busy = account::error_answer(503, "busy");
  busy.retry_after = 1;
  return busy;
}

void write(httplib::Response& res, const account::Answer& answer) {
  res.status = answer.status;
  if (answer.retry_after) res.set_header("Retry-After", std::to_string(*answer.retry_after));
  res.set_content(answer.body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), kJson);
}

// A failure of the account service (of the database, mostly), written to
// standard error with its cause, once, where the request failed: 500.
account::Answer failed(const httplib::Request& req, const std::exception& e) {
  std::cerr << "tidewell-service: " << req.method << " " << req.path << " failed: " << e.what() << std::endl;
  return account::error_answer(500, "server_error");
}

// Runs one operation of the account service and writes its answer.
template <typename Operation>
void answer(const httplib::Request& req, httplib::Response& res, Operation&& operation) {
  try {
    write(res, operation());
  } catch (const std::exception& e) {
    write(res, failed(req, e));
  }
}

// The body's JSON; null where the body was refused.
const nlohmann::json& parsed(const Body& body) {
  static const nlohmann::json kNone;
  const auto* json = std::get_if<nlohmann::json>(&body);
  return json ? *json : kNone;
}

// Runs one operation on the request's JSON body, or answers its refusal.
template <typename Operation>
void answer_body(const httplib::Request& req, httplib::Response& res, const Body& body, Operation&& operation) {
  if (const auto* refused = std::get_if<account::Answer>(&body)) return write(res, *refused);
  answer(req, res, [&] { return operation(std::get<nlohmann::json>(body)); });
}

std::string authorization(const httplib::Request& req) { return req.get_header_value("Authorization"); }

}  // namespace

bool Service::account_fault(const httplib::Request& req, httplib::Response& res, const nlohmann::json& body) {
  if (!hooks_) return false;
  const auto email = accounts_->hooks()->email_of_request(authorization(req), body);
  if (!email) return false;
  const auto fault = hooks_->take_fault(req.path, email);
  return fault && answer_fault(*fault, res);
}

bool Service::account_fault(const httplib::Request& req, httplib::Response& res) {
  return hooks_ && account_fault(req, res, parsed(json_body(req)));
}

bool Service::refuse_token(const httplib::Request& req, httplib::Response& res) {
  std::optional<account::Answer> refusal;
  try {
    refusal = accounts_->tokens().refuse(authorization(req));
  } catch (const std::exception& e) {
    refusal = failed(req, e);
  }
  if (refusal) write(res, *refusal);
  return refusal.has_value();
}

// POST /api/v1/account/code {"email", "purpose", "locale"}
void Service::account_code(const httplib::Request& req, httplib::Response& res) {
  const auto body = json_body(req);
  if (account_fault(req, res, parsed(body))) return;
  answer_body(req, res, body, [&](const nlohmann::json& json) { return accounts_->codes().send(json); });
}

// POST /api/v1/account/register {"email", "code", "password", "locale", "device_key", "device_name", "platform"}
void Service::account_register(const httplib::Request& req, httplib::Response& res) {
  const auto body = json_body(req);
  if (account_fault(req, res, parsed(body))) return;
  answer_body(req, res, body,
              [&](const nlohmann::json& json) { return accounts_->sign_in().register_account(json); });
}

// POST /api/v1/account/login {"email", "password", "code", "locale", "device_key", "device_name", "platform"}
void Service::account_login(const httplib::Request& req, httplib::Response& res) {
  const auto body = json_body(req);
  if (account_fault(req, res, parsed(body))) return;
  answer_body(req, res, body, [&](const nlohmann::json& json) { return accounts_->sign_in().login(json); });
}

// POST /api/v1/account/reset {"email", "code", "password"}
void Service::account_reset(const httplib::Request& req, httplib::Response& res) {
  const auto body = json_body(req);
  if (account_fault(req, res, parsed(body))) return;
  answer_body(req, res, body, [&](const nlohmann::json& json) { return accounts_->sign_in().reset(json); });
}

// POST /api/v1/account/logout, no body, "Authorization: Account <token>"
void Service::account_logout(const httplib::Request& req, httplib::Response& res) {
  if (account_fault(req, res)) return;
  answer(req, res, [&] { return accounts_->tokens().logout(authorization(req)); });
}

// GET /api/v1/account/me, "Authorization: Account <token>"
void Service::account_me(const httplib::Request& req, httplib::Response& res) {
  if (account_fault(req, res)) return;
  answer(req, res, [&] { return accounts_->tokens().me(authorization(req)); });
}

// POST /api/v1/account/sync {"items": [...]}, authenticated
// (its token already checked before the body was read, and again with it).
void Service::sync_push(const httplib::Request& req, httplib::Response& res) {
  const auto body = json_body(req);
  if (account_fault(req, res, parsed(body))) return;
  answer_body(req, res, body,
              [&](const nlohmann::json& json) { return accounts_->sync().push(authorization(req), json); });
  freed_memory_.release();
}

// GET /api/v1/account/sync?since=N, authenticated
void Service::sync_pull(const httplib::Request& req, httplib::Response& res) {
  if (account_fault(req, res)) return;
  answer(req, res, [&] { return accounts_->sync().pull(authorization(req), req.get_param_value("since")); });
  freed_memory_.release();
}

// GET /_test/mail?email=: what was mailed to the address, oldest first.
void Service::get_mail(const httplib::Request& req, httplib::Response& res) {
  res.set_content(accounts_->hooks()->mail_to(req.get_param_value("email")).dump(), kJson);
}

// GET /_test/account?email=: devices, counter and records with seq and
// fields; 404 for an address without an account.
void Service::get_account(const httplib::Request& req, httplib::Response& res) {
  const auto found = accounts_->hooks()->inspect(req.get_param_value("email"));
  if (!found) return write(res, account::error_answer(404, "unknown_account"));
  res.set_content(found->dump(), kJson);
}

// POST /_test/account {"email", "disabled": bool, "pullPageSize": n or null}
void Service::post_account(const httplib::Request& req, httplib::Response& res) {
  answer_body(req, res, json_body(req),
              [&](const nlohmann::json& json) { return accounts_->hooks()->configure(json); });
}

// PUT /_test/clock {"offsetSeconds": n}: the account service's clock runs
// that far ahead (code expiry, the lock window, the hourly code limit).
void Service::put_clock(const httplib::Request& req, httplib::Response& res) {
  const auto request_body = json_body(req);
  const nlohmann::json& body = parsed(request_body);
  if (!body.is_object() || !body.contains("offsetSeconds") || !body["offsetSeconds"].is_number_integer())
    return write(res, account::error_answer(400, "offsetSeconds must be an integer"));
  accounts_->hooks()->clock().set_offset_seconds(body["offsetSeconds"].get<int64_t>());
  res.status = 204;
}

}  // namespace tidewell::service
