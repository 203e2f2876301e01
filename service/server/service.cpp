#include "service/server/service.hpp"

#include <httplib.h>

#include <nlohmann/json.hpp>
#include <regex>

#include "service/server/static_files.hpp"
#include "service/server/test_hooks.hpp"

namespace tidewell::service {
namespace {

// Longest request target we answer; longer ones get 414 before routing.
constexpr size_t kMaxTargetLength = 2048;

// Methods and headers the page may use across origins (preflight answer).
constexpr const char* kAllowMethods = "GET, HEAD, POST, PUT, DELETE, OPTIONS";
constexpr const char* kAllowHeaders = "Authorization, Content-Type, If-None-Match";

// A plain-text error answer. Every answer, errors included, also carries the
// CORS headers (set as the server's default headers).
void fail(httplib::Response& res, int status, const std::string& text) {
  res.status = status;
  res.set_content(std::to_string(status) + " " + text + "\n", "text/plain; charset=utf-8");
}

std::string reason(int status) {
  switch (status) {
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 413: return "Payload Too Large";
    case 414: return "URI Too Long";
    case 500: return "Internal Server Error";
    default: return "Error";
  }
}

}  // namespace

// One row of the routing table.
struct Route {
  const char* method;
  const char* pattern;
  void (Service::*handler)(const httplib::Request&, httplib::Response&);
};

Service::Service(ServiceOptions options)
    : options_(std::move(options)), server_(std::make_unique<httplib::Server>()) {
  if (options_.test_hooks) hooks_ = std::make_unique<TestHooks>();
  install_routes();
}

Service::~Service() { stop(); }

// The routing table: every address the service answers, in one place.
// cpp-httplib tries the patterns of a method in this order and answers the
// first that matches the whole path; GET routes also answer HEAD.
void Service::install_routes() {
  static const Route kRoutes[] = {
      {"OPTIONS", R"(.*)", &Service::preflight},
      {"GET", R"(/datapack/(.*))", &Service::datapack_file},
  };
  // Only with --test-hooks.
  static const Route kTestHookRoutes[] = {
      {"POST", R"(/_test/report)", &Service::post_report},
      {"GET", R"(/_test/reports)", &Service::get_reports},
      {"DELETE", R"(/_test/reports)", &Service::delete_reports},
  };
  // Only with --web DIR, and last: it answers every other GET path.
  static const Route kWebRoutes[] = {
      {"GET", R"(/(.*))", &Service::web_file},
  };

  std::vector<Route> table(std::begin(kRoutes), std::end(kRoutes));
  if (hooks_) table.insert(table.end(), std::begin(kTestHookRoutes), std::end(kTestHookRoutes));
  if (options_.web_dir) table.insert(table.end(), std::begin(kWebRoutes), std::end(kWebRoutes));

  for (const Route& route : table) {
    auto handler = [this, fn = route.handler](const httplib::Request& req, httplib::Response& res) {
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

  // Before routing: refuse over-long targets.
  server_->set_pre_routing_handler([](const httplib::Request& req, httplib::Response& res) {
    if (req.target.size() > kMaxTargetLength) {
      fail(res, 414, reason(414));
      return httplib::Server::HandlerResponse::Handled;
    }
    return httplib::Server::HandlerResponse::Unhandled;
  });

  // Errors that no handler wrote (no route, or cpp-httplib's own 4xx): a
  // plain-text body; a path that another method serves gets 405.
  server_->set_error_handler(httplib::Server::HandlerWithResponse(
      [table](const httplib::Request& req, httplib::Response& res) {
    if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
    if (res.status == 404) {
      std::string allow;
      for (const Route& route : table) {
        if (std::string(route.method) == "OPTIONS") continue;
        if (!std::regex_match(req.path, std::regex(route.pattern))) continue;
        if (allow.find(route.method) != std::string::npos) continue;
        allow += allow.empty() ? "" : ", ";
        allow += route.method;
        if (std::string(route.method) == "GET") allow += ", HEAD";
      }
      if (!allow.empty()) {
        res.set_header("Allow", allow + ", OPTIONS");
        res.status = 405;
      }
    }
    fail(res, res.status, reason(res.status));
    return httplib::Server::HandlerResponse::Handled;
  }));

  server_->set_exception_handler(
      [](const httplib::Request&, httplib::Response& res, std::exception_ptr ep) {
        std::string what = "unknown error";
        try {
          if (ep) std::rethrow_exception(ep);
        } catch (const std::exception& e) {
          what = e.what();
        } catch (...) {
        }
        fail(res, 500, what);
      });
}

int Service::bind() {
  if (options_.port == 0) return server_->bind_to_any_port(options_.host);
  return server_->bind_to_port(options_.host, options_.port) ? options_.port : -1;
}

bool Service::listen() { return server_->listen_after_bind(); }

void Service::stop() {
  if (server_) server_->stop();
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
  auto file = resolve_under(options_.data_dir, relative);
  if (!file) return fail(res, 404, reason(404));
  auto content = read_file(*file);
  if (!content) return fail(res, 500, "cannot read " + relative);
  if (relative == "index.json") res.set_header("Cache-Control", "no-store");
  res.set_content(std::move(*content), content_type_for(relative));
}

// GET /<path> with --web DIR: the built front end. Exact files only; "/" is
// index.html, and any other unknown path is 404 (no in-page fallback).
void Service::web_file(const httplib::Request& req, httplib::Response& res) {
  std::string relative = req.matches[1];
  if (relative.empty()) relative = "index.html";
  if (is_traversal(relative)) return fail(res, 400, reason(400));
  auto file = resolve_under(*options_.web_dir, relative);
  if (!file) return fail(res, 404, reason(404));
  auto content = read_file(*file);
  if (!content) return fail(res, 500, "cannot read " + relative);
  if (relative == "index.html") res.set_header("Cache-Control", "no-store");
  res.set_content(std::move(*content), content_type_for(relative));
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

}  // namespace tidewell::service
