// The stand-in for the maker's service: one cpp-httplib server on loopback.
#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "service/server/holidays.hpp"
#include "service/server/http/freed_memory.hpp"
#include "service/server/options.hpp"

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace tidewell::service {

class FileCache;
class FrontEndFiles;
class GuardedServer;
class TestHooks;
struct Fault;
namespace account {
class Accounts;
struct Answer;
}  // namespace account

class Service {
 public:
  // Throws std::runtime_error when the holiday dataset file cannot be read
  // or is no accepted schema-1 dataset.
  explicit Service(ServiceOptions options);
  ~Service();
  Service(const Service&) = delete;
  Service& operator=(const Service&) = delete;

  // Binds options.host:options.port (any free port for port 0). Returns the
  // bound port, or -1 when the address cannot be bound.
  int bind();
  // Serves on a listening socket handed over by systemd instead; returns its
  // port.
  int adopt(int listening_socket);
  // Serves until stop(); call after a successful bind(). Returns once every
  // request held has been answered or turned away and every thread that
  // answers has ended.
  bool listen();
  // Stops taking connections, so that listen() returns; safe from any
  // thread (not from a signal handler).
  void stop();
  bool is_running() const;

 private:
  struct InstalledRoute;

  void install_routes();
  std::string allowed_methods(const std::string& path) const;

  // One handler per route; the routing table is install_routes().
  void preflight(const httplib::Request& req, httplib::Response& res);
  void datapack_file(const httplib::Request& req, httplib::Response& res);
  void holidays(const httplib::Request& req, httplib::Response& res);
  void web_file(const httplib::Request& req, httplib::Response& res);
  // Account and sync (service_account.cpp).
  void account_code(const httplib::Request& req, httplib::Response& res);
  void account_register(const httplib::Request& req, httplib::Response& res);
  void account_login(const httplib::Request& req, httplib::Response& res);
  void account_reset(const httplib::Request& req, httplib::Response& res);
  void account_logout(const httplib::Request& req, httplib::Response& res);
  void account_me(const httplib::Request& req, httplib::Response& res);
  void sync_push(const httplib::Request& req, httplib::Response& res);
  void sync_pull(const httplib::Request& req, httplib::Response& res);
  // Test hooks.
  void post_report(const httplib::Request& req, httplib::Response& res);
  void get_reports(const httplib::Request& req, httplib::Response& res);
  void delete_reports(const httplib::Request& req, httplib::Response& res);
  void put_fingerprint(const httplib::Request& req, httplib::Response& res);
  void delete_fingerprint(const httplib::Request& req, httplib::Response& res);
  void post_fault(const httplib::Request& req, httplib::Response& res);
  void get_faults(const httplib::Request& req, httplib::Response& res);
  void delete_faults(const httplib::Request& req, httplib::Response& res);
  void get_counts(const httplib::Request& req, httplib::Response& res);
  void delete_counts(const httplib::Request& req, httplib::Response& res);
  void put_holidays(const httplib::Request& req, httplib::Response& res);
  void delete_holidays(const httplib::Request& req, httplib::Response& res);
  void post_reset(const httplib::Request& req, httplib::Response& res);
  void get_mail(const httplib::Request& req, httplib::Response& res);
  void get_account(const httplib::Request& req, httplib::Response& res);
  void post_account(const httplib::Request& req, httplib::Response& res);
  void put_clock(const httplib::Request& req, httplib::Response& res);

  // With the hooks: the fault laid on this account request's address (from
  // its token or its parsed `body`), if any, answered here (true) or waited
  // out (hang).
  bool account_fault(const httplib::Request& req, httplib::Response& res, const nlohmann::json& body);
  // The same for a request whose body no operation reads: parsed for the
  // hooks only.
  bool account_fault(const httplib::Request& req, httplib::Response& res);
  // A GET that cpp-httplib refused for its unreadable Range header, answered
  // as if it had none; false when there is no such request.
  bool answer_without_range(const httplib::Request& req, httplib::Response& res);
  // Answers with a fault; false for a hang that has been waited out.
  bool answer_fault(const Fault& fault, httplib::Response& res);

  // Before routing: over-long targets; with the hooks, counts and faults.
  bool before_routing(const httplib::Request& req, httplib::Response& res);
  // Before a body is read: its size, room for it, and a token where the
  // route needs one first; true when answered (the body left unread).
  bool refuse_body(const httplib::Request& req, httplib::Response& res);
  // The account service's answer to a token that does not sign in (in
  // service_account.cpp); false when it does.
  bool refuse_token(const httplib::Request& req, httplib::Response& res);

  ServiceOptions options_;
  HolidayDataset holidays_;  // the start-up dataset
  std::vector<InstalledRoute> routes_;
  std::unique_ptr<GuardedServer> server_;
  std::unique_ptr<FileCache> data_files_;  // the data directory
  std::unique_ptr<FrontEndFiles> web_files_;  // with --web
  std::unique_ptr<TestHooks> hooks_;  // null without --test-hooks
  std::unique_ptr<account::Accounts> accounts_;
  FreedMemory freed_memory_;  // returned after large sync requests
};

}  // namespace tidewell::service
