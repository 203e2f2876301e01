#include "service/server/service.hpp"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <csignal>
#include <algorithm>
#include <nlohmann/json.hpp>
#include <regex>

#include "service/server/account/accounts.hpp"
#include "service/server/front_end_files.hpp"
#include "service/server/holidays.hpp"
#include "service/server/http/body_framing.hpp"
#include "service/server/http/bounded_json.hpp"
#include "service/server/http/byte_range.hpp"
#include "service/server/http/connection_cap.hpp"
#include "service/server/http/guarded_server.hpp"
#include "service/server/static_files.hpp"
#include "service/server/test_hooks.hpp"

namespace tidewell::service {
namespace {

// Longest request target we answer; longer ones get 414 before routing.
constexpr size_t kMaxTargetLength = 2048;
// Largest request body (as decoded) any route takes; larger ones get 413.
const size_t kMaxBodyBytes = RequestLimits{}.max_body_bytes;
// The account requests other than a sync push: an address, a password, a
// code and a device's names (well under 1 KiB as the program sends them).
constexpr size_t kAccountBodyBytes = 8 << 10;

// The page a fault with "html" answers with, as a captive portal or a proxy
// would: not what the program asked for.
constexpr const char* kFaultPage =
    "<!doctype html><html><head><title>Sign in to the network</title></head>"
    "<body><h1>Sign in to the network</h1><p>This page stands in for a captive portal.</p></body></html>\n";

// What a fault with "garbage" answers: a 2xx whose body is no JSON.
constexpr const char* kGarbage = "{\"items\": [ this is not JSON";

// Methods and headers the page may use across origins (preflight answer).
constexpr const char* kAllowMethods = "GET, HEAD, POST, PUT, DELETE, OPTIONS";
constexpr const char* kAllowHeaders = "Authorization, Content-Type, If-None-Match";

// A plain-text error answer. Every answer, errors included, also carries the
// CORS headers (set as the server's default headers).
void fail(httplib::Response& res, int status, const std::string& text) {
  res.status = status;
  res.set_content(std::to_string(status) + " " + text + "\n", "text/plain; charset=utf-8");
}

// The account service answers every error with {"detail": code}, so the
// page reads a code where it expects one, even from errors no handler wrote.
bool is_account_path(const std::string& path) { return path.starts_with("/api/v1/account/"); }

void fail_json(httplib::Response& res, int status, const std::string& detail) {
  res.status = status;
  res.set_content(nlohmann::json{{"detail", detail}}.dump(), "application/json; charset=utf-8");
}

std::string error_code(int status) {
  switch (status) {
    case 404: return "not_found";
    case 405: return "method_not_allowed";
    case 413: return "request_too_large";
    case 414: return "uri_too_long";
    default: return status >= 500 ? "server_error" : "invalid_request";
  }
}

std::string reason(int status) {
  switch (status) {
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 413: return "Payload Too Large";
    case 414: return "URI Too Long";
    case 416: return "Range Not Satisfiable";
    case 431: return "Request Header Fields Too Large";
    case 429: return "Too Many Requests";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    case 500: return "Internal Server Error";
    default: return "Error";
  }
}

// A file that was not read: 404 when there is none; else it may be there
// and readable in a moment (every descriptor taken, say), so the client is
// asked to come back rather than told it is missing.
void fail_unread(httplib::Response& res, const NotRead& why) {
  if (why.no_such_file()) return fail(res, 404, reason(404));
  res.set_header("Retry-After", "1");
  fail(res, 503, reason(503));
}

// A status that no handler answered: {"detail"} on account paths, plain text
// elsewhere.
void fail_status(const httplib::Request& req, httplib::Response& res, int status) {
  if (is_account_path(req.path)) fail_json(res, status, error_code(status));
  else fail(res, status, reason(status));
}

// The status for a request that broke a connection limit.
int status_for(Breach breach) {
  switch (breach) {
    case Breach::head_too_large: return 431;
    case Breach::body_too_large: return 413;
    case Breach::too_slow: return 408;
    case Breach::none: break;
  }
  return 400;
}

// cpp-httplib compresses text answers on its own, anew for every request
// (and would compress an already compressed answer again). The service
// compresses what it serves once, itself, so the library never learns what
// the client accepts: the header moves to a name only the handlers read.
constexpr const char* kAcceptEncoding = "X-Tidewell-Accept-Encoding";

bool accepts_gzip(const httplib::Request& req) {
  const std::string accepted = req.get_header_value(kAcceptEncoding);
  return accepted.find("gzip") != std::string::npos && accepted.find("gzip;q=0") == std::string::npos;
}

// Ranges are answered by the file handlers (answer_content), never by the
// parser, which would build an answer of any number of overlapping ranges.
// A request without Content-Length or Transfer-Encoding has no body; the
// parser would otherwise wait for the connection to close to end it.
void prepare_request(httplib::Request& req) {
  req.ranges.clear();
  if (req.has_header("Accept-Encoding")) {
    req.set_header(kAcceptEncoding, req.get_header_value("Accept-Encoding"));
    req.headers.erase("Accept-Encoding");
  }
  const bool may_have_body = req.method == "POST" || req.method == "PUT" ||
                             req.method == "PATCH" || req.method == "DELETE";
  if (may_have_body && !req.has_header("Content-Length") && !req.has_header("Transfer-Encoding")) {
    req.set_header("Content-Length", "0");
  }
}

// Bytes kept in memory as the answer's body, written from where they are
// (no copy into the answer); `content` keeps them alive until written.
void answer_shared(httplib::Response& res, std::shared_ptr<const std::string> content, size_t first,
                   size_t length, const std::string& content_type) {
  if (length == 0) return res.set_content(std::string(), content_type);
  res.set_content_provider(length, content_type,
                           [content = std::move(content), first](size_t offset, size_t size, httplib::DataSink& sink) {
                             return sink.write(content->data() + first + offset, size);
                           });
}

// A file's bytes as the answer, or the one range the request asks for.
void answer_content(const httplib::Request& req, httplib::Response& res,
                    std::shared_ptr<const std::string> content, const std::string& content_type) {
  res.set_header("Accept-Ranges", "bytes");
  const size_t length = content->size();
  const RangeAnswer range = answer_for_range(req.get_header_value("Range"), length);
  if (range.kind == RangeAnswer::unsatisfiable) {
    res.set_header("Content-Range", "bytes */" + std::to_string(length));
    return fail(res, 416, reason(416));
  }
  if (range.kind == RangeAnswer::part) {
    res.status = 206;
    res.set_header("Content-Range", "bytes " + std::to_string(range.first) + "-" +
                                        std::to_string(range.last) + "/" + std::to_string(length));
    return answer_shared(res, std::move(content), range.first, range.last - range.first + 1, content_type);
  }
  answer_shared(res, std::move(content), 0, length, content_type);
}

}  // namespace

// What a route reads of a request's body, decided before any of it is read.
struct BodyRule {
  // Largest body taken; a larger one is answered 413 unread.
  size_t max_bytes = 0;
  // The Authorization token must sign in before the body is read (401 or 403
  // unread otherwise).
  bool signed_in_first = false;
};
constexpr BodyRule kNoBody{};
constexpr BodyRule kAccountBody{kAccountBodyBytes};
constexpr BodyRule kSyncBody{kMaxBodyBytes, true};
constexpr BodyRule kHookBody{kMaxBodyBytes};

// One row of the routing table.
struct Route {
  const char* method;
  const char* pattern;
  void (Service::*handler)(const httplib::Request&, httplib::Response&);
  BodyRule body = kNoBody;
};

// A route as installed: its pattern compiled once.
struct Service::InstalledRoute {
  std::string method;
  std::regex pattern;
  void (Service::*handler)(const httplib::Request&, httplib::Response&);
  BodyRule body;
};

namespace {

// The limits of every connection; as many at once as the process's own
// limits leave threads and descriptors for.
RequestLimits request_limits() {
  RequestLimits limits;
  limits.max_connections = connection_cap(read_process_limits());
  return limits;
}

// Parses and accepts a dataset's text; `origin` names it in the error.
HolidayDataset accepted_holidays(std::string body, const std::string& origin) {
  if (!nesting_within(body, kMaxJsonDepth)) throw std::runtime_error(origin + " nests too deep to be a dataset");
  nlohmann::ordered_json dataset;
  try {
    dataset = nlohmann::ordered_json::parse(body);
  } catch (const std::exception& e) {
    throw std::runtime_error(origin + " is no JSON: " + e.what());
  }
  if (!accept_holiday_dataset(dataset)) {
    std::string why;
    try {
      for (const std::string& p : holiday_dataset_problems(dataset)) why += "\n  " + p;
    } catch (const std::exception& e) {
      why = std::string("\n  ") + e.what();
    }
    throw std::runtime_error(origin + " is no accepted schema-1 dataset" + why);
  }
  return HolidayDataset::from_body(std::move(body));
}

// The --holidays file, or the built-in copy; either must pass acceptance.
HolidayDataset load_holidays(const ServiceOptions& options) {
  if (!options.holidays_file) return accepted_holidays(default_holiday_dataset(), "the built-in holiday dataset");
  auto body = read_file(*options.holidays_file);
  if (!body) throw std::runtime_error("cannot read " + options.holidays_file->string() + ": " + body.why().cause());
  return accepted_holidays(std::move(*body), options.holidays_file->string());
}

}  // namespace

Service::Service(ServiceOptions options)
    : options_(std::move(options)),
      holidays_(load_holidays(options_)),
      server_(std::make_unique<GuardedServer>(request_limits())),
      data_files_(std::make_unique<FileCache>(options_.data_dir)),
      web_files_(std::make_unique<FrontEndFiles>()) {
  // Under a file-size limit (ulimit -f, LimitFSIZE=) the first write past it
  // would kill the process with SIGXFSZ, silently; ignored, that write fails
  // with EFBIG and is answered as on a full disk (logged, 500).
  std::signal(SIGXFSZ, SIG_IGN);
  if (options_.test_hooks) hooks_ = std::make_unique<TestHooks>();
  account::Storage storage;
  if (options_.db_file) storage.db_path = options_.db_file->string();
  storage.key_file = options_.records_key_file();
  accounts_ = std::make_unique<account::Accounts>(storage, options_.test_hooks);
  server_->set_request_setup(prepare_request);
  install_routes();
}

// The server goes first: every thread that answers has been joined before
// the accounts' database closes.
Service::~Service() {
  stop();
  server_.reset();
}

// The routing table: every address the service answers, in one place.
// cpp-httplib tries the patterns of a method in this order and answers the
// first that matches the whole path; GET routes also answer HEAD.
void Service::install_routes() {
  static const Route kRoutes[] = {
      {"OPTIONS", R"(.*)", &Service::preflight},
      {"GET", R"(/datapack/(.*))", &Service::datapack_file},
      {"GET", R"(/api/v1/holidays)", &Service::holidays},
      {"POST", R"(/api/v1/account/code)", &Service::account_code, kAccountBody},
      {"POST", R"(/api/v1/account/register)", &Service::account_register, kAccountBody},
      {"POST", R"(/api/v1/account/login)", &Service::account_login, kAccountBody},
      {"POST", R"(/api/v1/account/reset)", &Service::account_reset, kAccountBody},
      {"POST", R"(/api/v1/account/logout)", &Service::account_logout, kAccountBody},
      {"GET", R"(/api/v1/account/me)", &Service::account_me},
      {"POST", R"(/api/v1/account/sync)", &Service::sync_push, kSyncBody},
      {"GET", R"(/api/v1/account/sync)", &Service::sync_pull},
  };
  // Only with --test-hooks.
  static const Route kTestHookRoutes[] = {
      {"POST", R"(/_test/report)", &Service::post_report, kHookBody},
      {"GET", R"(/_test/reports)", &Service::get_reports},
      {"DELETE", R"(/_test/reports)", &Service::delete_reports, kHookBody},
      {"PUT", R"(/_test/fingerprint)", &Service::put_fingerprint, kHookBody},
      {"DELETE", R"(/_test/fingerprint)", &Service::delete_fingerprint, kHookBody},
      {"POST", R"(/_test/faults)", &Service::post_fault, kHookBody},
      {"GET", R"(/_test/faults)", &Service::get_faults},
      {"DELETE", R"(/_test/faults)", &Service::delete_faults, kHookBody},
      {"GET", R"(/_test/counts)", &Service::get_counts},
      {"DELETE", R"(/_test/counts)", &Service::delete_counts, kHookBody},
      {"PUT", R"(/_test/holidays)", &Service::put_holidays, kHookBody},
      {"DELETE", R"(/_test/holidays)", &Service::delete_holidays, kHookBody},
      {"POST", R"(/_test/reset)", &Service::post_reset, kHookBody},
      {"GET", R"(/_test/mail)", &Service::get_mail},
      {"GET", R"(/_test/account)", &Service::get_account},
      {"POST", R"(/_test/account)", &Service::post_account, kHookBody},
      {"PUT", R"(/_test/clock)", &Service::put_clock, kHookBody},
  };
  // Only with --web DIR, and last: it answers every other GET path but the
  // account service's, whose unknown paths are the account service's 404.
  static const Route kWebRoutes[] = {
      {"GET", R"(/(?!api/v1/account/)(.*))", &Service::web_file},
  };

  std::vector<Route> table(std::begin(kRoutes), std::end(kRoutes));
  if (hooks_) table.insert(table.end(), std::begin(kTestHookRoutes), std::end(kTestHookRoutes));
  if (options_.web_dir) table.insert(table.end(), std::begin(kWebRoutes), std::end(kWebRoutes));

  for (const Route& route : table) {
    routes_.push_back({route.method, std::regex(route.pattern), route.handler, route.body});
    auto handler = [this, fn = route.handler, max_body = route.body.max_bytes](const httplib::Request& req,
                                                                               httplib::Response& res) {
      // The limit holds for the body as decoded: the connection's count of
      // a chunked body's bytes leaves room for the chunks' framing.
      if (req.body.size() > max_body) return fail_status(req, res, 413);
      (this->*fn)(req, res);
    };
    const std::string method = route.method;
    if (method == "GET") server_->Get(route.pattern, handler);
    else if (method == "POST") server_->Post(route.pattern, handler);
    else if (method == "PUT") server_->Put(route.pattern, handler);
    else if (method == "DELETE") server_->Delete(route.pattern, handler);
    else if (method == "OPTIONS") server_->Options(route.pattern, handler);
  }

  // CORS on every answer, errors included. The page sends no credentials, so
  // any origin may read; "ETag" is exposed for the holiday refresh.
  server_->set_default_headers({
      {"Access-Control-Allow-Origin", "*"},
      {"Access-Control-Expose-Headers", "ETag"},
  });

  server_->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
    return before_routing(req, res) ? httplib::Server::HandlerResponse::Handled
                                    : httplib::Server::HandlerResponse::Unhandled;
  });

  // Errors that no handler wrote (no route, a broken connection limit, or
  // cpp-httplib's own 4xx): a plain-text body; a path that another method
  // serves gets 405.
  server_->set_error_handler(httplib::Server::HandlerWithResponse(
      [this](const httplib::Request& req, httplib::Response& res) {
    if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
    if (res.status == 416 && answer_without_range(req, res)) return httplib::Server::HandlerResponse::Handled;
    if (const Breach breach = GuardedServer::current_breach(); breach != Breach::none) {
      res.status = status_for(breach);
    } else if (res.status == 404) {
      if (const std::string allow = allowed_methods(req.path); !allow.empty()) {
        res.set_header("Allow", allow);
        res.status = 405;
      }
    }
    fail_status(req, res, res.status);
    return httplib::Server::HandlerResponse::Handled;
  }));

  server_->set_exception_handler(
      [](const httplib::Request& req, httplib::Response& res, std::exception_ptr ep) {
        std::string what = "unknown error";
        try {
          if (ep) std::rethrow_exception(ep);
        } catch (const std::exception& e) {
          what = e.what();
        } catch (...) {
        }
        if (is_account_path(req.path)) return fail_json(res, 500, "server_error");
        fail(res, 500, what);
      });
}

int Service::bind() {
  const int port = options_.port == 0 ? server_->bind_to_any_port(options_.host)
                   : server_->bind_to_port(options_.host, options_.port) ? options_.port
                                                                          : -1;
  if (port >= 0) server_->widen_backlog();
  return port;
}

int Service::adopt(int listening_socket) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  if (::getsockname(listening_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) return -1;
  server_->adopt_listening_socket(listening_socket);
  server_->widen_backlog();
  return ntohs(address.ss_family == AF_INET6 ? reinterpret_cast<const sockaddr_in6&>(address).sin6_port
                                             : reinterpret_cast<const sockaddr_in&>(address).sin_port);
}

// The methods that serve `path` ("GET, HEAD, ..., OPTIONS"), or "" when no
// route but the preflight does.
std::string Service::allowed_methods(const std::string& path) const {
  std::string allow;
  for (const InstalledRoute& route : routes_) {
    if (route.method == "OPTIONS" || allow.find(route.method) != std::string::npos) continue;
    if (!std::regex_match(path, route.pattern)) continue;
    allow += allow.empty() ? "" : ", ";
    allow += route.method;
    if (route.method == "GET") allow += ", HEAD";
  }
  return allow.empty() ? allow : allow + ", OPTIONS";
}

bool Service::listen() { return server_->listen_after_bind(); }

void Service::stop() {
  if (hooks_) hooks_->release_all();
  if (server_) server_->stop();
}

// Whether the request was answered before routing: an over-long target gets
// 414; a path that only other methods serve gets 405 before any body is
// read; with the hooks, every request but preflights and /_test/ ones is
// counted and meets the first fault laid on its path.
bool Service::before_routing(const httplib::Request& req, httplib::Response& res) {
  if (req.target.size() > kMaxTargetLength) {
    fail_status(req, res, 414);
    return true;
  }
  // Only a request that may carry a body needs its 405 before routing (GET
  // and HEAD get theirs from the error handler), and the routes' patterns
  // are not matched once more for every file asked for.
  const bool may_have_body = req.method != "GET" && req.method != "HEAD" && req.method != "OPTIONS";
  if (const std::string allow = may_have_body ? allowed_methods(req.path) : ""; !allow.empty()) {
    if (allow.find(req.method) == std::string::npos) {
      res.set_header("Allow", allow);
      fail_status(req, res, 405);
      // Its body, if any, is never read: the connection cannot carry on.
      if (req.get_header_value("Content-Length") != "0") GuardedServer::close_after_answer();
      return true;
    }
  }
  if (refuse_body(req, res)) return true;
  if (!hooks_ || req.method == "OPTIONS" || req.path.starts_with("/_test/")) return false;
  hooks_->count(req.path);
  const auto fault = hooks_->take_fault(req.path);
  if (!fault) return false;
  return answer_fault(*fault, res);
}

// Whether a request's body was refused before any of it was read: framed
// otherwise than by a plain length or plain chunked (400), over its route's
// limit (413), a token that does not sign in where the route needs one first
// (401, 403), or no room in the bodies' budget (503 busy); the token comes
// before the budget, so a push that could never be stored holds none of it.
// A request without a body costs no route lookup.
bool Service::refuse_body(const httplib::Request& req, httplib::Response& res) {
  const BodyFraming framing = body_framing(req.headers);
  if (framing.kind == BodyFraming::Kind::none || (framing.kind == BodyFraming::Kind::length && framing.length == 0))
    return false;
  const std::string method = req.method == "HEAD" ? "GET" : req.method;
  const auto route = std::find_if(routes_.begin(), routes_.end(), [&](const InstalledRoute& r) {
    return r.method == method && std::regex_match(req.path, r.pattern);
  });
  const BodyRule rule = route == routes_.end() ? kNoBody : route->body;
  Admission admission = GuardedServer::check_body(framing, rule.max_bytes);
  if (admission == Admission::admitted && rule.signed_in_first && refuse_token(req, res)) {
    GuardedServer::close_after_answer();
    return true;
  }
  if (admission == Admission::admitted) admission = GuardedServer::admit_body(req, framing, rule.max_bytes);
  if (admission == Admission::admitted) return false;
  // The body stays unread: the connection cannot carry on.
  GuardedServer::close_after_answer();
  switch (admission) {
    case Admission::busy:
      res.set_header("Retry-After", "1");
      if (is_account_path(req.path)) fail_json(res, 503, "busy");
      else fail(res, 503, reason(503));
      break;
    case Admission::malformed:
      fail_status(req, res, 400);
      break;
    default:
      fail_status(req, res, route == routes_.end() ? 404 : 413);
  }
  return true;
}

// cpp-httplib answers 416 before routing when it cannot read a Range header
// ("abc", "bytes=5-1", "items="); such a header is ignored instead, and the
// request routed here without it, for the whole content. The request is
// cpp-httplib's own, not routed yet, so it may still be changed.
bool Service::answer_without_range(const httplib::Request& req, httplib::Response& res) {
  if (GuardedServer::current_breach() != Breach::none || !req.has_header("Range") ||
      (req.method != "GET" && req.method != "HEAD"))
    return false;
  auto& request = const_cast<httplib::Request&>(req);
  request.headers.erase("Range");
  prepare_request(request);  // skipped by the early answer
  res.status = 200;
  if (before_routing(request, res)) return true;
  for (const InstalledRoute& route : routes_) {
    if (route.method != "GET" || !std::regex_match(request.path, request.matches, route.pattern)) continue;
    (this->*route.handler)(request, res);
    return true;
  }
  res.status = 416;
  return false;
}

bool Service::answer_fault(const Fault& fault, httplib::Response& res) {
  if (fault.hang) {
    hooks_->hang(fault.hang_seconds);
    return false;  // released: answered as usual
  }
  if (fault.html) {
    res.status = fault.status;
    res.set_content(kFaultPage, "text/html; charset=utf-8");
  } else if (fault.garbage) {
    res.status = fault.status;
    res.set_content(kGarbage, "application/json; charset=utf-8");
  } else if (fault.detail) {
    fail_json(res, fault.status, *fault.detail);
  } else {
    fail(res, fault.status, reason(fault.status));
  }
  return true;
}

bool Service::is_running() const { return server_->is_running(); }

// OPTIONS on any path: the CORS preflight.
void Service::preflight(const httplib::Request&, httplib::Response& res) {
  res.status = 204;
  res.set_header("Access-Control-Allow-Methods", kAllowMethods);
  res.set_header("Access-Control-Allow-Headers", kAllowHeaders);
  res.set_header("Access-Control-Max-Age", "600");
}

// GET /datapack/<path>: a file of the data directory, as stored. ".json.gz"
// files go out as opaque bytes with no Content-Encoding; "index.json" is
// never cached, so a new fingerprint is seen at once.
void Service::datapack_file(const httplib::Request& req, httplib::Response& res) {
  const std::string relative = req.matches[1];
  if (is_traversal(relative)) return fail(res, 400, reason(400));
  auto found = data_files_->get(relative);
  if (!found) return fail_unread(res, found.why());
  auto content = std::move(*found);
  if (relative == "index.json") {
    res.set_header("Cache-Control", "no-store");
    if (auto fingerprint = hooks_ ? hooks_->fingerprint() : std::nullopt) {
      // Test hook: the same packs announced under another fingerprint.
      auto index = nlohmann::ordered_json::parse(*content, nullptr, false);
      if (index.is_object()) {
        index["fingerprint"] = *fingerprint;
        content = std::make_shared<const std::string>(index.dump(2) + "\n");
      }
    }
  }
  answer_content(req, res, std::move(content), content_type_for(relative));
}

// GET /api/v1/holidays?schema=1: the holiday dataset with a strong ETag;
// 304 when If-None-Match names it.
void Service::holidays(const httplib::Request& req, httplib::Response& res) {
  if (req.get_param_value("schema") != "1") return fail(res, 400, "only schema=1 is served");
  const auto swapped = hooks_ ? hooks_->holidays() : std::nullopt;
  const auto dataset = swapped ? std::make_shared<const HolidayDataset>(HolidayDataset::from_body(*swapped))
                               : std::shared_ptr<const HolidayDataset>(std::shared_ptr<void>(), &holidays_);
  res.set_header("ETag", dataset->etag);
  res.set_header("Cache-Control", "no-cache");
  res.set_header("Vary", "Accept-Encoding");
  if (req.has_header("If-None-Match") &&
      if_none_match_matches(req.get_header_value("If-None-Match"), dataset->etag)) {
    res.status = 304;
    return;
  }
  // The same entity either way: the tag names the dataset, not its coding.
  const bool gzip = accepts_gzip(req);
  if (gzip) res.set_header("Content-Encoding", "gzip");
  const std::string& bytes = gzip ? dataset->gzip : dataset->body;
  answer_shared(res, std::shared_ptr<const std::string>(dataset, &bytes), 0, bytes.size(),
                "application/json; charset=utf-8");
}

// GET /<path> with --web DIR: the built front end. Exact files only; "/" is
// index.html, and any other unknown path is 404 (no in-page fallback).
void Service::web_file(const httplib::Request& req, httplib::Response& res) {
  std::string relative = req.matches[1];
  if (relative.empty()) relative = "index.html";
  if (is_traversal(relative)) return fail(res, 400, reason(400));
  const auto file = resolve_under(*options_.web_dir, relative);
  if (!file) return fail_unread(res, file.why());
  const std::string type = content_type_for(relative);
  const auto found = web_files_->get(*file, type);
  if (!found) return fail_unread(res, found.why());
  const auto& content = *found;
  if (relative == "index.html") res.set_header("Cache-Control", "no-store");
  else if (is_hashed_asset(relative)) res.set_header("Cache-Control", "public, max-age=31536000, immutable");
  if (!content->gzip.empty()) res.set_header("Vary", "Accept-Encoding");
  if (!content->gzip.empty() && accepts_gzip(req) && !req.has_header("Range")) {
    res.set_header("Content-Encoding", "gzip");
    return answer_shared(res, std::shared_ptr<const std::string>(content, &content->gzip), 0, content->gzip.size(),
                         type);
  }
  answer_content(req, res, std::shared_ptr<const std::string>(content, &content->body), type);
}

// POST /_test/report: keep the body (any text) in arrival order.
void Service::post_report(const httplib::Request& req, httplib::Response& res) {
  hooks_->add_report(req.body);
  res.status = 204;
}

// GET /_test/reports: the kept bodies as a JSON array of strings.
void Service::get_reports(const httplib::Request&, httplib::Response& res) {
  nlohmann::json list = hooks_->reports();
  res.set_content(list.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                  "application/json; charset=utf-8");
}

// DELETE /_test/reports: forget every report.
void Service::delete_reports(const httplib::Request&, httplib::Response& res) {
  hooks_->clear_reports();
  res.status = 204;
}

// PUT /_test/fingerprint: index.json announces the body (text) as its
// fingerprint from now on.
void Service::put_fingerprint(const httplib::Request& req, httplib::Response& res) {
  hooks_->set_fingerprint(req.body);
  res.status = 204;
}

// DELETE /_test/fingerprint: the generated fingerprint again.
void Service::delete_fingerprint(const httplib::Request&, httplib::Response& res) {
  hooks_->clear_fingerprint();
  res.status = 204;
}

// POST /_test/faults: lay a fault on a path, for example
//   {"path": "/datapack/index.json", "status": 503}
//   {"path": "/api/v1/holidays", "html": true}          (an HTML page, 200)
//   {"path": "/datapack/*", "hang": true, "seconds": 30}  (held, then as usual)
// with "times": N to apply it to the next N requests only.
void Service::post_fault(const httplib::Request& req, httplib::Response& res) {
  std::string error = "the body must be a JSON object";
  std::optional<Fault> fault;
  try {
    if (const auto body = parse_bounded_json(req.body)) fault = Fault::from_json(*body, error);
  } catch (const std::exception&) {
  }
  if (!fault) return fail(res, 400, error);
  hooks_->add_fault(std::move(*fault));
  res.status = 204;
}

// GET /_test/faults: the faults in force, as JSON.
void Service::get_faults(const httplib::Request&, httplib::Response& res) {
  nlohmann::json list = nlohmann::json::array();
  for (const Fault& f : hooks_->faults()) list.push_back(f.to_json());
  res.set_content(list.dump(), "application/json; charset=utf-8");
}

// DELETE /_test/faults: lift every fault and let hanging requests go on.
void Service::delete_faults(const httplib::Request&, httplib::Response& res) {
  hooks_->clear_faults();
  res.status = 204;
}

// GET /_test/counts: requests per path since the start or the last reset,
// as a JSON object {"/datapack/index.json": 2, ...}.
void Service::get_counts(const httplib::Request&, httplib::Response& res) {
  nlohmann::json counts = nlohmann::json::object();
  for (const auto& [path, n] : hooks_->counts()) counts[path] = n;
  res.set_content(counts.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                  "application/json; charset=utf-8");
}

// DELETE /_test/counts: counting starts afresh.
void Service::delete_counts(const httplib::Request&, httplib::Response& res) {
  hooks_->clear_counts();
  res.status = 204;
}

// PUT /_test/holidays: serve the body (any text, even an invalid dataset) at
// /api/v1/holidays, with its own ETag.
void Service::put_holidays(const httplib::Request& req, httplib::Response& res) {
  hooks_->set_holidays(req.body);
  res.status = 204;
}

// DELETE /_test/holidays: the start-up dataset again.
void Service::delete_holidays(const httplib::Request&, httplib::Response& res) {
  hooks_->clear_holidays();
  res.status = 204;
}

// POST /_test/reset: reports, counts, faults, fingerprint, holidays and the
// clock all back to the start-up state (accounts stay).
void Service::post_reset(const httplib::Request&, httplib::Response& res) {
  hooks_->reset();
  accounts_->hooks()->clock().set_offset_seconds(0);
  res.status = 204;
}

}  // namespace tidewell::service
