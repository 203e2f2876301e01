// A raw loopback connection for tests that send what a well-behaved client
// would not (framing, slow or partial requests) and read answers as sent.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace tidewell::service::testing {

// A connected loopback socket, closed with the object.
class Socket {
 public:
  explicit Socket(int port) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0;
    // A hang check, not a speed target: far beyond any answer's time here.
    timeval wait{.tv_sec = 20, .tv_usec = 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof(wait));
  }
  ~Socket() { ::close(fd_); }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;

  bool connected() const { return connected_; }
  int fd() const { return fd_; }
  bool send(const std::string& bytes) {
    return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
  }
  // One answer: the head, then as many body bytes as Content-Length says.
  // Empty when the connection ends first.
  std::string answer() {
    while (pending_.find("\r\n\r\n") == std::string::npos) {
      if (!fill()) return "";
    }
    const size_t head_end = pending_.find("\r\n\r\n") + 4;
    size_t length = 0;
    const size_t at = pending_.substr(0, head_end).find("Content-Length: ");
    if (at != std::string::npos) length = std::stoul(pending_.substr(at + 16));
    while (pending_.size() < head_end + length) {
      if (!fill()) return "";
    }
    std::string answer = pending_.substr(0, head_end + length);
    pending_.erase(0, head_end + length);
    return answer;
  }

 private:
  bool fill() {
    char buffer[65536];
    const ssize_t n = ::recv(fd_, buffer, sizeof(buffer), 0);
    if (n <= 0) return false;
    pending_.append(buffer, static_cast<size_t>(n));
    return true;
  }
  int fd_;
  bool connected_ = false;
  std::string pending_;
};

inline int status_of(const std::string& answer) {
  return answer.size() > 12 ? std::stoi(answer.substr(9, 3)) : 0;
}

inline std::string body_of(const std::string& answer) { return answer.substr(answer.find("\r\n\r\n") + 4); }

}  // namespace tidewell::service::testing
