#include "service/server/http/guarded_server.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sched.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <thread>
#include <utility>

#include "service/server/http/body_framing.hpp"
#include "service/server/http/connection_threads.hpp"
#include "service/server/http/idle_connections.hpp"

namespace tidewell::service {
namespace {
using Clock = std::chrono::steady_clock;

// Threads per core in the pool that answers parked connections: more than
// one, so that a core whose thread is between two system calls has another
// to run.
constexpr size_t kPoolThreadsPerCore = 2;
// And at most this many, within the room the connection cap leaves for the
// service's own threads.
constexpr size_t kMaxPoolThreads = 32;
// How long a new connection's thread waits for its first request before
// the connection is parked: a client sends it right after connecting, and
// parking it would cost a hand-over.
constexpr auto kFirstRequestWait = std::chrono::microseconds(200);
// Writes up to this size are held back to leave with the next one.
constexpr size_t kHoldBytes = 16 << 10;
// How often a wait looks whether the server is stopping.
constexpr auto kStopCheck = std::chrono::milliseconds(100);
// Each write must make progress within this time.
constexpr auto kWriteTimeout = std::chrono::seconds(5);
// After an answer to a request whose rest is left unread, the connection
// drains for this long (parked, without a thread) before it closes, so the
// client reads the answer instead of a reset.
constexpr auto kLingerTime = std::chrono::seconds(1);
constexpr size_t kLingerBytes = 16 << 20;

// The cores this process may run on (a service held to a few by its unit
// or taskset gets a pool to match).
size_t usable_cores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof(set), &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
  return std::max(1u, std::thread::hardware_concurrency());
}

// Waits for `events` on `socket` until `deadline`, waking to look at
// `stopping`. Returns true when the socket is ready.
bool wait_for(int socket, short events, Clock::time_point deadline,
              const std::function<bool()>& stopping) {
  pollfd ready{socket, events, 0};
  if (::poll(&ready, 1, 0) > 0) return true;
  // The client makes this thread wait: the pool answering parked
  // connections must not wait with it.
  IdleConnections::before_waiting();
  for (;;) {
    const auto now = Clock::now();
    if (now >= deadline || stopping()) return false;
    const auto slice = std::min<Clock::duration>(deadline - now, kStopCheck);
    pollfd pfd{socket, events, 0};
    const int ms = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(slice).count());
    const int n = ::poll(&pfd, 1, ms);
    if (n > 0) return true;
    if (n < 0 && errno != EINTR) return false;
  }
}

// The address and port of one end of a connection.
using Address = std::pair<std::string, int>;

Address address_of(int socket, bool peer) {
  Address address{"", 0};
  auto& [ip, port] = address;
  sockaddr_storage addr{};
  socklen_t len = sizeof(addr);
  const int rc = peer ? ::getpeername(socket, reinterpret_cast<sockaddr*>(&addr), &len)
                      : ::getsockname(socket, reinterpret_cast<sockaddr*>(&addr), &len);
  if (rc != 0) return address;
  std::array<char, INET6_ADDRSTRLEN> text{};
  if (addr.ss_family == AF_INET) {
    const auto* in = reinterpret_cast<const sockaddr_in*>(&addr);
    ::inet_ntop(AF_INET, &in->sin_addr, text.data(), text.size());
    port = ntohs(in->sin_port);
  } else if (addr.ss_family == AF_INET6) {
    const auto* in6 = reinterpret_cast<const sockaddr_in6*>(&addr);
    ::inet_ntop(AF_INET6, &in6->sin6_addr, text.data(), text.size());
    port = ntohs(in6->sin6_port);
  }
  ip = text.data();
  return address;
}

// One connection's bytes, counted per request.
class GuardedStream final : public httplib::Stream {
 public:
  GuardedStream(int socket, const RequestLimits& limits, BodyBudget& budget, std::function<bool()> stopping)
      : socket_(socket), limits_(limits), stopping_(std::move(stopping)), share_(budget) {}

  // Whether bytes of the next request have been read already.
  bool input_read() const { return pos_ < len_; }

  // Whether bytes of the next request (or the connection's end) arrive
  // within `wait`.
  bool input_within(std::chrono::microseconds wait) const {
    if (input_read()) return true;
    pollfd pfd{socket_, POLLIN, 0};
    const timespec timeout{0, static_cast<long>(std::chrono::nanoseconds(wait).count())};
    return ::ppoll(&pfd, 1, &timeout, nullptr) > 0;
  }

  // Starts counting a new request; its deadline runs from now.
  void begin_request() {
    deadline_ = Clock::now() + limits_.whole_request;
    head_bytes_ = body_bytes_ = 0;
    line_length_ = 0;
    in_body_ = false;
    breach_ = Breach::none;
    body_limit_ = limits_.max_body_bytes;
  }

  // Once the request has been answered: its share of the budget goes back.
  void end_request() { share_.release(); }

  Breach breach() const { return breach_; }

  // The request's body may be at most `bytes` as decoded.
  void limit_body(size_t bytes) { body_limit_ = std::min(bytes, limits_.max_body_bytes); }
  BudgetShare& share() { return share_; }

  // With an answer held back, read() sends it before it waits.
  bool is_readable() const override {
    return pos_ < len_ || !held_.empty() || wait_for(socket_, POLLIN, deadline_, stopping_);
  }

  // Writes wait for room themselves, each within the write time-out.
  bool is_writable() const override { return !stopping_(); }

  ssize_t read(char* ptr, size_t size) override {
    if (breach_ != Breach::none) return -1;
    if (pos_ == len_) {
      if (!flush()) return -1;
      if (!wait_for(socket_, POLLIN, deadline_, stopping_)) {
        if (Clock::now() >= deadline_) breach_ = Breach::too_slow;
        return -1;
      }
      if (!fill()) return -1;
    }
    const size_t n = std::min(size, len_ - pos_);
    if (!account(buffer_.data() + pos_, n)) return -1;
    std::copy_n(buffer_.data() + pos_, n, ptr);
    pos_ += n;
    return static_cast<ssize_t>(n);
  }

  // Small writes (an answer's head) wait for the next large one or for
  // flush(), so a head and its body leave in one system call. read() flushes
  // before it waits: the client may wait for an interim "100 Continue".
  ssize_t write(const char* ptr, size_t size) override {
    if (held_.size() + size <= kHoldBytes) {
      held_.append(ptr, size);
      return static_cast<ssize_t>(size);
    }
    return send_all(ptr, size) ? static_cast<ssize_t>(size) : -1;
  }

  // Sends what write() holds back; false when the connection failed.
  bool flush() { return held_.empty() || send_all(nullptr, 0); }

  // Asked for every request: looked up once per connection.
  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    if (!remote_) remote_ = address_of(socket_, true);
    ip = remote_->first;
    port = remote_->second;
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    if (!local_) local_ = address_of(socket_, false);
    ip = local_->first;
    port = local_->second;
  }
  socket_t socket() const override { return socket_; }

 private:
  // The bytes held back by write(), then `size` bytes at `ptr`, as one
  // message as far as the socket takes them.
  bool send_all(const char* ptr, size_t size) {
    std::array<iovec, 2> parts{iovec{held_.data(), held_.size()}, iovec{const_cast<char*>(ptr), size}};
    size_t first = held_.empty() ? 1 : 0;
    while (first < parts.size()) {
      msghdr message{};
      message.msg_iov = parts.data() + first;
      message.msg_iovlen = parts.size() - first;
      // Without waiting first: there is room for a whole answer nearly always.
      ssize_t n = ::sendmsg(socket_, &message, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        if (!wait_for(socket_, POLLOUT, Clock::now() + kWriteTimeout, stopping_)) return false;
        continue;
      }
      if (n <= 0) return false;
      for (; first < parts.size() && static_cast<size_t>(n) >= parts[first].iov_len; ++first) {
        n -= static_cast<ssize_t>(parts[first].iov_len);
      }
      if (first < parts.size()) {
        parts[first].iov_base = static_cast<char*>(parts[first].iov_base) + n;
        parts[first].iov_len -= static_cast<size_t>(n);
      }
    }
    held_.clear();
    return true;
  }

  bool fill() {
    for (;;) {
      const ssize_t n = ::recv(socket_, buffer_.data(), buffer_.size(), 0);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      pos_ = 0;
      len_ = static_cast<size_t>(n);
      return true;
    }
  }

  // Counts bytes handed to the parser: the head until its empty line, the
  // body after it. False (and the breach set) once a limit is passed.
  bool account(const char* bytes, size_t n) {
    size_t i = 0;
    for (; i < n && !in_body_; ++i) {
      ++head_bytes_;
      const char c = bytes[i];
      if (c == '\n') {
        in_body_ = line_length_ == 0 && head_bytes_ > 2;
        line_length_ = 0;
      } else if (c != '\r') {
        ++line_length_;
      }
    }
    body_bytes_ += n - i;
    if (head_bytes_ > limits_.max_head_bytes) breach_ = Breach::head_too_large;
    else if (body_bytes_ > body_limit_ + body_limit_ / 8) breach_ = Breach::body_too_large;
    return breach_ == Breach::none;
  }

  int socket_;
  const RequestLimits& limits_;
  std::function<bool()> stopping_;
  std::array<char, 16384> buffer_{};
  std::string held_;
  mutable std::optional<Address> remote_;
  mutable std::optional<Address> local_;
  size_t pos_ = 0;
  size_t len_ = 0;
  Clock::time_point deadline_ = Clock::now();
  size_t head_bytes_ = 0;
  size_t body_bytes_ = 0;
  size_t line_length_ = 0;
  bool in_body_ = false;
  Breach breach_ = Breach::none;
  size_t body_limit_ = 0;
  BudgetShare share_;
};

// The connection this thread is answering, for current_breach() and the
// body's admission.
thread_local GuardedStream* t_stream = nullptr;
thread_local bool t_close_after_answer = false;

// The answer to a connection that no thread can take: sent without reading
// the request (whose path is unknown), in the account service's form, which
// the rest of the program reads as "try again" by its status alone.
constexpr std::string_view kBusyAnswer =
    "HTTP/1.1 503 Service Unavailable\r\n"
    "Retry-After: 1\r\n"
    "Access-Control-Allow-Origin: *\r\n"
    "Content-Type: application/json; charset=utf-8\r\n"
    "Content-Length: 17\r\n"
    "Connection: close\r\n"
    "\r\n"
    "{\"detail\":\"busy\"}";

// The busy answer, sent without waiting, and the end of the sending side.
void answer_busy(int socket) {
  ::send(socket, kBusyAnswer.data(), kBusyAnswer.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  ::shutdown(socket, SHUT_WR);
}

// Turns a connection away on the accepting thread: never waits.
void refuse_connection(int socket) {
  answer_busy(socket);
  ::close(socket);
}

// Turns away a parked connection whose next request came as the server
// stops: the request is read and dropped as far as it has arrived (a close
// with input unread would reset the connection, and the answer with it).
void turn_away_at_stop(int socket) {
  answer_busy(socket);
  std::array<char, 16384> sink{};
  for (int reads = 0; reads < 4 && ::recv(socket, sink.data(), sink.size(), MSG_DONTWAIT) > 0; ++reads) {
  }
  ::close(socket);
}

}  // namespace

bool configure_connection(int socket) {
  const int on = 1;
  return ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on)) == 0;
}

namespace {

// What cpp-httplib is handed as its task queue, and deletes when listening
// ends: the server's own threads, which outlive it (parked connections come
// back to them). Its shutdown, once no connection is taken any more, is the
// server's.
class BorrowedThreads final : public httplib::TaskQueue {
 public:
  BorrowedThreads(ConnectionThreads& threads, std::function<void()> shut_down)
      : threads_(threads), shut_down_(std::move(shut_down)) {}
  void enqueue(std::function<void()> job) override { threads_.enqueue(std::move(job)); }
  void shutdown() override { shut_down_(); }

 private:
  ConnectionThreads& threads_;
  std::function<void()> shut_down_;
};

}  // namespace

GuardedServer::GuardedServer(RequestLimits limits)
    : limits_(limits),
      budget_(limits.bodies_in_flight),
      threads_(std::make_unique<ConnectionThreads>(limits_.max_connections, limits_.thread_linger)),
      idle_(std::make_unique<IdleConnections>(
          limits_.keep_alive_idle, [this](int sock, size_t answered) { serve(sock, answered, {}); },
          std::min(usable_cores() * kPoolThreadsPerCore, kMaxPoolThreads),
          // Spares come out of the connections' threads, under the one cap.
          [this](std::function<void()> work) { return threads_->lend(std::move(work)); })) {
  set_payload_max_length(limits_.max_body_bytes);
  set_tcp_nodelay(true);
  // cpp-httplib binds with SO_REUSEPORT, under which a second service of the
  // same user on this port starts without a word and the kernel splits the
  // connections between the two (and their account databases). Only
  // SO_REUSEADDR: a restart may take the port over from TIME_WAIT, a second
  // service cannot listen beside the first.
  set_socket_options([](socket_t socket) {
    const int on = 1;
    ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
  });
  // A thread for every connection with a request under way, so waiting
  // ones hold up none other; the library deletes the queue it is handed,
  // and shuts it down once it takes no more connections.
  new_task_queue = [this] { return new BorrowedThreads(*threads_, [this] { shut_down(); }); };
}

GuardedServer::~GuardedServer() { shut_down(); }

// In order: the pool answering parked connections finishes what it is
// answering and turns away requests that came meanwhile, then every thread
// of a new connection ends. Each is joined before this returns, so nothing
// the handlers use is touched after. New connections are no longer taken.
void GuardedServer::shut_down() {
  idle_->stop(turn_away_at_stop);
  threads_->shutdown();
}

void GuardedServer::set_request_setup(std::function<void(httplib::Request&)> setup) {
  setup_ = std::move(setup);
}

bool GuardedServer::widen_backlog() {
  const socket_t sock = svr_sock_;
  return sock != INVALID_SOCKET && ::listen(sock, limits_.listen_backlog) == 0;
}

void GuardedServer::adopt_listening_socket(int fd) {
  svr_sock_ = fd;
  adopted_ = true;
}

void GuardedServer::stop() {
  // Whether or not listening has begun (cpp-httplib's stop() does nothing
  // before it has, and a stop signal during the start was lost): it ends as
  // soon as it begins.
  const socket_t sock = svr_sock_.exchange(INVALID_SOCKET);
  if (sock == INVALID_SOCKET) return;
  if (!adopted_) {
    // Wakes the accept() waiting on it.
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    return;
  }
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  const bool named = ::getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length) == 0;
  ::close(sock);
  // A close does not wake an accept() waiting on the socket, and a shutdown
  // would stop systemd's copy listening too; a connection does wake it (and
  // is closed unanswered), so the accepting thread needs no timer.
  if (!named) return;
  const int wake = ::socket(address.ss_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (wake < 0) return;
  ::connect(wake, reinterpret_cast<const sockaddr*>(&address), length);
  ::close(wake);
}

Breach GuardedServer::current_breach() { return t_stream ? t_stream->breach() : Breach::none; }

void GuardedServer::close_after_answer() { t_close_after_answer = true; }

Admission GuardedServer::check_body(const BodyFraming& framing, size_t max_body) {
  if (!t_stream) return Admission::admitted;
  t_stream->limit_body(max_body);
  switch (framing.kind) {
    case BodyFraming::Kind::malformed:
      return Admission::malformed;
    case BodyFraming::Kind::chunked:
      return max_body == 0 ? Admission::too_large : Admission::admitted;
    case BodyFraming::Kind::length:
      return framing.length > max_body ? Admission::too_large : Admission::admitted;
    case BodyFraming::Kind::none:
      break;
  }
  return Admission::admitted;
}

Admission GuardedServer::admit_body(const httplib::Request& req, const BodyFraming& framing, size_t max_body) {
  if (!t_stream) return Admission::admitted;
  const bool chunked = framing.kind == BodyFraming::Kind::chunked;
  const size_t share = chunked ? 2 * max_body : framing.length;
  if (share == 0) return Admission::admitted;
  if (!t_stream->share().add(share)) return Admission::busy;
  // Read into one allocation of the declared size, not a string doubling
  // its way there.
  if (!chunked) const_cast<httplib::Request&>(req).body.reserve(share);
  return Admission::admitted;
}

Admission GuardedServer::reserve(size_t bytes) {
  if (!t_stream) return Admission::admitted;
  BudgetShare& share = t_stream->share();
  if (bytes > share.budget().total()) return Admission::too_large;
  return share.add(bytes) ? Admission::admitted : Admission::busy;
}

// Replaces cpp-httplib's connection loop (same shape: answer requests until
// the keep-alive count runs out) with one reading through GuardedStream that
// parks the connection whenever it would wait for the next request.
bool GuardedServer::process_and_close_socket(socket_t sock) {
  if (ConnectionThreads::refusing()) {
    refuse_connection(sock);
    return false;
  }
  configure_connection(sock);
  return serve(sock, 0, kFirstRequestWait);
}

bool GuardedServer::serve(socket_t sock, size_t answered, std::chrono::microseconds first_wait) {
  GuardedStream stream(sock, limits_, budget_, [this] { return stopping(); });
  t_stream = &stream;
  bool ok = true;
  bool unread_input = false;
  bool idle = false;
  bool first_done = false;
  for (; answered < limits_.keep_alive_requests; ++answered) {
    // One request a turn: the next waits in the parked set behind those
    // already there, unless it has been read already (pipelined), when it
    // is answered now as parking would lose it. A thread that went on
    // answering one client while the next request came quickly kept the
    // others waiting up to a second at a thousand keep-alive clients.
    const bool arrived = first_done ? stream.input_read() : stream.input_within(first_wait);
    if (!arrived) {
      idle = true;
      break;
    }
    stream.begin_request();
    t_close_after_answer = false;
    bool closed = false;
    const bool last = answered + 1 == limits_.keep_alive_requests;
    ok = process_request(stream, last, closed, setup_);
    stream.end_request();
    // Whatever the outcome, an answer written is sent.
    ok = stream.flush() && ok;
    first_done = true;
    unread_input = stream.breach() != Breach::none || t_close_after_answer;
    if (!ok || closed || unread_input) break;
  }
  t_stream = nullptr;
  t_close_after_answer = false;
  if (idle && !stopping()) {
    idle_->park(sock, answered);
  } else if (unread_input) {
    ::shutdown(sock, SHUT_WR);
    idle_->drain(sock, kLingerTime, kLingerBytes);
  } else {
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
  }
  return ok;
}

}  // namespace tidewell::service
