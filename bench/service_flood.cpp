// Floods an HTTP server with large request bodies: CONNECTIONS connections
// at once, each sending one request whose body is BYTES long, to the targets
// in turn, as fast as the server takes them. A target is METHOD:PATH, with
// ":token" to send "Authorization: Account TOKEN". The body is BYTES of "0"
// (zeros) or a JSON array "[0,0,…]" (json-zeros), framed by FRAMING:
// "length" (Content-Length), "chunked" or "Chunked" (Transfer-Encoding, in
// 64 KiB chunks), or "length-x" (a Content-Length with a letter after it).
// Prints one JSON line: the answers by status, the connections that ended
// unanswered, the seconds.
//   bench_service_flood PORT BYTES CONNECTIONS zeros|json-zeros FRAMING TOKEN TARGET...
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;

struct Connection {
  int fd = -1;
  std::string head;
  size_t sent = 0;  // of head and body together
  std::string answer;
  bool done = false;
  int error = 0;  // of the read that ended it unanswered
};

int open_connection(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 && errno != EINPROGRESS) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 8) {
    std::fprintf(stderr, "usage: bench_service_flood PORT BYTES CONNECTIONS zeros|json-zeros FRAMING TOKEN TARGET...\n");
    return 2;
  }
  const int port = std::atoi(argv[1]);
  const size_t bytes = std::strtoull(argv[2], nullptr, 10);
  const size_t connections = std::strtoull(argv[3], nullptr, 10);
  const std::string kind = argv[4];
  const std::string framing = argv[5];
  const std::string token = argv[6];
  std::vector<std::string> targets(argv + 7, argv + argc);

  rlimit files{};
  ::getrlimit(RLIMIT_NOFILE, &files);
  files.rlim_cur = files.rlim_max;
  ::setrlimit(RLIMIT_NOFILE, &files);

  std::string body(bytes, '0');
  if (kind == "json-zeros" && bytes >= 2) {
    for (size_t i = 2; i + 1 < bytes; i += 2) body[i] = ',';
    body.front() = '[';
    body.back() = ']';
    if (body[bytes - 2] == ',') body[bytes - 2] = ' ';
  }
  const bool chunked = framing == "chunked" || framing == "Chunked";
  if (chunked) {
    std::string framed;
    for (size_t at = 0; at < body.size(); at += 0x10000) {
      const size_t n = std::min<size_t>(0x10000, body.size() - at);
      char head[24];
      std::snprintf(head, sizeof head, "%zx\r\n", n);
      framed += head + body.substr(at, n) + "\r\n";
    }
    body = framed + "0\r\n\r\n";
  }
  const std::string framing_header =
      chunked ? "Transfer-Encoding: " + framing + "\r\n"
              : "Content-Length: " + std::to_string(bytes) + (framing == "length-x" ? "x" : "") + "\r\n";

  const int poller = ::epoll_create1(0);
  std::vector<Connection> all(connections);
  const auto start = Clock::now();
  for (size_t i = 0; i < connections; ++i) {
    Connection& c = all[i];
    const std::string& target = targets[i % targets.size()];
    const size_t colon = target.find(':');
    const size_t second = target.find(':', colon + 1);
    const std::string method = target.substr(0, colon);
    const std::string path = target.substr(colon + 1, second == std::string::npos ? std::string::npos : second - colon - 1);
    const bool signed_in = second != std::string::npos;
    c.head = method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n" +
             (signed_in ? "Authorization: Account " + token + "\r\n" : "") +
             framing_header + "Connection: close\r\n\r\n";
    c.fd = open_connection(port);
    if (c.fd < 0) {
      c.done = true;
      continue;
    }
    epoll_event event{EPOLLIN | EPOLLOUT, {.u64 = i}};
    ::epoll_ctl(poller, EPOLL_CTL_ADD, c.fd, &event);
  }

  std::map<int, size_t> statuses;
  size_t unanswered = 0;
  std::map<int, size_t> reasons;
  size_t open = 0;
  for (const Connection& c : all) open += !c.done;
  unanswered += connections - open;
  auto finish = [&](Connection& c) {
    if (c.answer.size() >= 12 && c.answer.starts_with("HTTP/1.")) ++statuses[std::atoi(c.answer.c_str() + 9)];
    else {
      ++unanswered;
      ++reasons[c.error];
    }
    ::close(c.fd);
    c.done = true;
    --open;
  };
  // Sends the head (heads_only) or a slice of the body.
  auto send_some = [&](Connection& c, uint64_t index, bool heads_only) {
    const size_t total = c.head.size() + body.size();
    const size_t until = heads_only ? c.head.size() : std::min(total, c.sent + (256u << 10));
    while (c.sent < until) {
      const bool in_head = c.sent < c.head.size();
      const char* from = in_head ? c.head.data() + c.sent : body.data() + (c.sent - c.head.size());
      const size_t left = (in_head ? c.head.size() : until) - c.sent;
      const ssize_t put = ::send(c.fd, from, left, MSG_NOSIGNAL);
      if (put <= 0) break;
      c.sent += static_cast<size_t>(put);
    }
    if (c.sent == total) {
      epoll_event event{EPOLLIN, {.u64 = index}};
      ::epoll_ctl(poller, EPOLL_CTL_MOD, c.fd, &event);
    }
  };
  std::vector<epoll_event> events(1024);
  char buffer[4096];
  while (open > 0 && Clock::now() - start < std::chrono::seconds(120)) {
    const int n = ::epoll_wait(poller, events.data(), static_cast<int>(events.size()), 1000);
    for (int k = 0; k < n; ++k) {
      Connection& c = all[events[k].data.u64];
      if (c.done) continue;
      if (events[k].events & (EPOLLIN | EPOLLERR | EPOLLHUP)) {
        const ssize_t got = ::recv(c.fd, buffer, sizeof buffer, 0);
        if (got > 0) c.answer.append(buffer, static_cast<size_t>(got));
        if (got < 0) c.error = errno;
        if (c.answer.size() >= 12 || got == 0 || (got < 0 && errno != EAGAIN)) {
          finish(c);
          continue;
        }
      }
      if (events[k].events & EPOLLOUT) send_some(c, events[k].data.u64, true);
    }
    // Bodies after every ready head, a slice at a time: a connection whose
    // head waits behind others' bodies would be let go as idle.
    for (int k = 0; k < n; ++k) {
      Connection& c = all[events[k].data.u64];
      if (!c.done && (events[k].events & EPOLLOUT)) send_some(c, events[k].data.u64, false);
    }
  }
  for (Connection& c : all)
    if (!c.done) finish(c);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  std::string answers;
  for (const auto& [status, count] : statuses)
    answers += (answers.empty() ? "" : ", ") + ("\"" + std::to_string(status) + "\": " + std::to_string(count));
  for (const auto& [error, count] : reasons) std::fprintf(stderr, "errno %d: %zu\n", error, count);
  std::printf("{\"answers\": {%s}, \"unanswered\": %zu, \"seconds\": %.2f}\n", answers.c_str(), unanswered, seconds);
  return 0;
}
