// A cpp-httplib server whose connections enforce limits on every request,
// whatever its framing.
//
// Debian's cpp-httplib (0.11.4, built as a shared library, so its
// compile-time settings cannot be changed here) bounds only a request body
// that carries Content-Length, each header line on its own and each single
// read (5 s); its listen queue holds 5 connections. A chunked body, the sum
// of the headers and the time a whole request takes are unbounded there.
// So this server reads each connection through its own stream that counts
// the request's head and body bytes as they are handed to the parser and
// stops at a whole-request deadline; the parser then fails, and the error
// handler turns the failure into the status the breach() names.
#pragma once

#include <httplib.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>

#include "service/server/http/body_budget.hpp"
#include "service/server/http/body_framing.hpp"

namespace tidewell::service {

struct RequestLimits {
  // Request line and headers together.
  size_t max_head_bytes = 64 << 10;
  // The body as received: chunk framing counts too, with an allowance of
  // 1/8 of this for it (a body of large chunks carries well under 1%).
  // Each route may allow less (admit_body).
  size_t max_body_bytes = 8 << 20;
  // All bodies held at once, with the values parsed from them (BodyBudget).
  size_t bodies_in_flight = 64 << 20;
  // From a request's first byte to its last.
  std::chrono::milliseconds whole_request = std::chrono::seconds(10);
  // How long an idle keep-alive connection waits for its next request.
  std::chrono::milliseconds keep_alive_idle = std::chrono::seconds(5);
  // Requests answered on one connection before it closes.
  size_t keep_alive_requests = 1000;
  // Connections the kernel queues before they are accepted (at most
  // net.core.somaxconn): a burst of new clients the queue cannot hold loses
  // connection attempts, which the clients repeat only a second later.
  int listen_backlog = 4096;
  // Threads answering connections at once (a request arriving or being
  // answered). A new connection's first request has a thread of its own;
  // later ones are answered by a small pool of the server's own, in which a
  // request that makes its thread wait has a spare take its place
  // (IdleConnections), lent by the threads for new connections: this bounds
  // the two together, and beyond it requests wait for a thread. An idle
  // keep-alive connection holds no thread, only its descriptor (see
  // main.cpp). The service sets this from its process's limits
  // (connection_cap.hpp).
  size_t max_connections = 4096;
  // How long a thread for new connections stays for the next one.
  std::chrono::milliseconds thread_linger = std::chrono::seconds(30);
};

// The limit the request being read broke, if any.
enum class Breach { none, head_too_large, body_too_large, too_slow };

// Whether a request may have its body, and the memory it asks for.
enum class Admission { admitted, malformed, too_large, busy };

class ConnectionThreads;
class IdleConnections;

class GuardedServer : public httplib::Server {
 public:
  explicit GuardedServer(RequestLimits limits);
  ~GuardedServer() override;

  // Called with each parsed request before it is routed (its body not read
  // yet), to adjust what the parser made of it.
  void set_request_setup(std::function<void(httplib::Request&)> setup);

  // bind_to_port() listens with cpp-httplib's fixed queue of 5; this widens
  // it to the limits' backlog (listen() again on a listening socket only
  // changes its queue). Call after a successful bind.
  bool widen_backlog();

  // Serves on a listening socket handed over by systemd instead of binding
  // one. systemd keeps its own copy to hold the address while the service is
  // down, so stop() closes only this process's descriptor: cpp-httplib's
  // stop() would shut the shared socket down and free the address.
  void adopt_listening_socket(int fd);
  // Stops taking connections: listening ends, and with it every request
  // held is finished or turned away and every thread joined (shut_down).
  void stop();

  // For handlers running on a connection of this server (on their thread):
  // the breach of the request being answered, and a way to close the
  // connection after the answer (used when a body is left unread).
  static Breach current_breach();
  static void close_after_answer();

  // For the request being routed on this thread, before its body is read,
  // given the framing its head declares (body_framing.hpp): malformed when
  // that is neither a plain Content-Length nor plain chunked, too_large when
  // it declares more than `max_body`; the body may then be at most
  // `max_body` bytes as received. Takes nothing of the bodies' budget.
  static Admission check_body(const BodyFraming& framing, size_t max_body);
  // Once check_body() admitted the request: the body's share of the budget
  // until it has been answered (its Content-Length; twice `max_body` when
  // chunked, as the string it is read into may grow to): busy when the
  // budget has no room now.
  static Admission admit_body(const httplib::Request& req, const BodyFraming& framing, size_t max_body);
  // `bytes` more of the budget for the request being answered on this
  // thread (the values parsed from its body): too_large when the whole
  // budget could never hold them, busy when it has no room now.
  static Admission reserve(size_t bytes);

 private:
  bool process_and_close_socket(socket_t sock) override;
  // Answers the request that has arrived on `sock` (after `answered`
  // others), waiting `first_wait` for it to begin, and any read with it;
  // then parks the connection and returns.
  bool serve(socket_t sock, size_t answered, std::chrono::microseconds first_wait);
  bool stopping() const { return svr_sock_ == INVALID_SOCKET; }
  // Once listening has ended: finishes or turns away every request held
  // and joins every thread. Idempotent.
  void shut_down();

  RequestLimits limits_;
  BodyBudget budget_;
  std::unique_ptr<ConnectionThreads> threads_;
  std::unique_ptr<IdleConnections> idle_;
  std::function<void(httplib::Request&)> setup_;
  bool adopted_ = false;
};

// Options every accepted connection gets: no Nagle delay, so a small answer
// on a reused connection leaves at once instead of waiting for the client's
// delayed ACK. Returns false when the socket refuses them.
bool configure_connection(int socket);

}  // namespace tidewell::service
