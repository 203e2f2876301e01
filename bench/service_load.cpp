// Load on an HTTP server: N clients, each on its own keep-alive connection,
// asking for one path as fast as answers come, for a number of seconds.
// Prints one JSON line: requests per second, and the 50th and 99th
// percentile of the answer times in milliseconds, of 200 answers only; then
// the connections that failed and the answers with another status.
//   bench_service_load PORT PATH CLIENTS SECONDS
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;

int connect_to(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

enum class Answer { ok, refused, ended };

// Reads one answer with a Content-Length: ok for a 200, refused for any other
// status, ended when the connection ended first. `close` tells whether the
// server will close after it.
Answer read_answer(int fd, std::string& pending, bool& close) {
  char buffer[65536];
  auto fill = [&] {
    const ssize_t n = ::recv(fd, buffer, sizeof(buffer), 0);
    if (n <= 0) return false;
    pending.append(buffer, static_cast<size_t>(n));
    return true;
  };
  size_t head_end;
  while ((head_end = pending.find("\r\n\r\n")) == std::string::npos)
    if (!fill()) return Answer::ended;
  head_end += 4;
  std::string head = pending.substr(0, head_end);
  for (auto& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const size_t at = head.find("content-length:");
  const size_t length = at == std::string::npos ? 0 : std::strtoul(head.c_str() + at + 15, nullptr, 10);
  close = head.find("connection: close") != std::string::npos;
  while (pending.size() < head_end + length)
    if (!fill()) return Answer::ended;
  const bool ok = head.starts_with("http/1.1 200 ") || head.starts_with("http/1.0 200 ");
  pending.erase(0, head_end + length);
  return ok ? Answer::ok : Answer::refused;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: bench_service_load PORT PATH CLIENTS SECONDS\n");
    return 2;
  }
  const int port = std::atoi(argv[1]);
  const std::string request = std::string("GET ") + argv[2] + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
  const int clients = std::atoi(argv[3]);
  const auto until = Clock::now() + std::chrono::seconds(std::atoi(argv[4]));
  std::vector<std::vector<double>> times(clients);
  std::atomic<long> failures = 0;
  std::atomic<long> refused = 0;
  std::vector<std::thread> threads;
  for (int c = 0; c < clients; ++c) {
    threads.emplace_back([&, c] {
      int fd = -1;
      std::string pending;
      while (Clock::now() < until) {
        if (fd < 0) {
          fd = connect_to(port);
          pending.clear();
          if (fd < 0) {
            ++failures;
            continue;
          }
        }
        const auto start = Clock::now();
        bool close = false;
        const Answer answer = ::send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())
                                  ? read_answer(fd, pending, close)
                                  : Answer::ended;
        if (answer == Answer::ended) {
          ++failures;
          ::close(fd);
          fd = -1;
          continue;
        }
        // An error page is no answer: it is counted, never timed.
        if (answer == Answer::refused) {
          ++refused;
          continue;
        }
        times[c].push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        if (close) {
          ::close(fd);
          fd = -1;
        }
      }
      if (fd >= 0) ::close(fd);
    });
  }
  for (auto& t : threads) t.join();
  std::vector<double> all;
  for (auto& t : times) all.insert(all.end(), t.begin(), t.end());
  std::sort(all.begin(), all.end());
  auto percentile = [&](double p) { return all.empty() ? 0.0 : all[static_cast<size_t>(p * (all.size() - 1))]; };
  std::printf(
      "{\"requests_per_s\": %.0f, \"p50_ms\": %.2f, \"p99_ms\": %.2f, \"failures\": %ld, \"refused\": %ld}\n",
      all.size() / static_cast<double>(std::atoi(argv[4])), percentile(0.5), percentile(0.99), failures.load(),
      refused.load());
}
