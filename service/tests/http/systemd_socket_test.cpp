// The installed service serves on the socket its systemd .socket unit holds.
// That unit keeps the address while the service is stopped or restarting, so
// a service that stops must leave the shared socket listening.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <utility>

#include "service/server/http/systemd_socket.hpp"
#include "service/server/service.hpp"
#include "service/tests/server_fixture.hpp"

namespace tidewell::service {
namespace {
using testing::TempDir;

// A descriptor closed with the object.
struct Fd {
  int fd = -1;
  explicit Fd(int f) : fd(f) {}
  Fd(Fd&& other) noexcept : fd(std::exchange(other.fd, -1)) {}
  Fd& operator=(Fd&&) = delete;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

// A TCP socket bound to `address`:0, listening unless told not to.
Fd tcp_socket(const char* address, bool listening = true) {
  Fd s(::socket(AF_INET, SOCK_STREAM, 0));
  sockaddr_in in{};
  in.sin_family = AF_INET;
  ::inet_pton(AF_INET, address, &in.sin_addr);
  EXPECT_EQ(::bind(s.fd, reinterpret_cast<sockaddr*>(&in), sizeof in), 0);
  if (listening) {
    EXPECT_EQ(::listen(s.fd, 16), 0);
  }
  return s;
}

int port_of(int fd) {
  sockaddr_in in{};
  socklen_t length = sizeof in;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&in), &length);
  return ntohs(in.sin_port);
}

bool listening(int fd) {
  int value = 0;
  socklen_t size = sizeof value;
  return ::getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &value, &size) == 0 && value == 1;
}

// What systemd sets, for this process, `fds` sockets from `first`.
void hand_over(const std::string& pid, const std::string& fds) {
  ::setenv("LISTEN_PID", pid.c_str(), 1);
  ::setenv("LISTEN_FDS", fds.c_str(), 1);
  ::setenv("LISTEN_FDNAMES", "tidewell-service.socket", 1);
}

TEST(SystemdSocket, TakesOnlyOneListeningLoopbackSocketMeantForThisProcess) {
  const std::string self = std::to_string(::getpid());
  Fd good = tcp_socket("127.0.0.1");
  Fd idle = tcp_socket("127.0.0.1", false);
  Fd everywhere = tcp_socket("0.0.0.0");
  struct Case {
    const char* what;
    std::string pid, fds;
    int fd;
    bool taken;
    const char* error;
  } cases[] = {
      {"one listening loopback socket", self, "1", good.fd, true, ""},
      {"meant for another process", "1", "1", good.fd, false, ""},
      {"two sockets", self, "2", good.fd, false, "exactly one"},
      {"a socket that does not listen", self, "1", idle.fd, false, "is not listening"},
      {"a socket on every interface", self, "1", everywhere.fd, false, "is not on loopback"},
  };
  for (const Case& c : cases) {
    hand_over(c.pid, c.fds);
    const InheritedSocket got = take_systemd_socket(c.fd);
    EXPECT_EQ(got.fd.has_value(), c.taken) << c.what;
    if (got.fd) {
      EXPECT_EQ(*got.fd, c.fd) << c.what;
    }
    EXPECT_NE(got.error.find(c.error), std::string::npos) << c.what << ": " << got.error;
    EXPECT_EQ(got.error.empty(), std::string(c.error).empty()) << c.what << ": " << got.error;
    for (const char* name : {"LISTEN_PID", "LISTEN_FDS", "LISTEN_FDNAMES"})
      EXPECT_EQ(std::getenv(name), nullptr) << c.what << ": " << name << " left for children";
  }
  EXPECT_FALSE(take_systemd_socket(good.fd).fd) << "taken with nothing handed over";
}

// One service run on a copy of the held socket, stopped at the end of scope.
class ServiceOnSocket {
 public:
  ServiceOnSocket(ServiceOptions options, int held) : service_(std::move(options)) {
    port_ = service_.adopt(::dup(held));
    thread_ = std::thread([this] { service_.listen(); });
    while (!service_.is_running()) std::this_thread::yield();
  }
  ~ServiceOnSocket() {
    service_.stop();
    thread_.join();
  }
  int port() const { return port_; }

 private:
  Service service_;
  std::thread thread_;
  int port_ = -1;
};

TEST(SystemdSocket, AStoppedServiceLeavesTheHeldSocketListeningForTheNext) {
  TempDir data;
  data.write("index.json", R"({"fingerprint":"f1","regions":{},"packs":{}})");
  ServiceOptions options;
  options.data_dir = data.path();
  Fd held = tcp_socket("127.0.0.1");  // systemd's own copy
  const int port = port_of(held.fd);
  {
    ServiceOnSocket first(options, held.fd);
    EXPECT_EQ(first.port(), port);
    auto answer = httplib::Client("127.0.0.1", port).Get("/datapack/index.json");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
  }
  ASSERT_TRUE(listening(held.fd)) << "stopping the service freed the address";

  // A program that connects meanwhile waits in the queue and is answered once
  // the service is back.
  Fd waiting(::socket(AF_INET, SOCK_STREAM, 0));
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<uint16_t>(port));
  ::inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
  ASSERT_EQ(::connect(waiting.fd, reinterpret_cast<sockaddr*>(&to), sizeof to), 0);
  const std::string request = "GET /datapack/index.json HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
  ASSERT_EQ(::send(waiting.fd, request.data(), request.size(), 0), static_cast<ssize_t>(request.size()));
  ServiceOnSocket second(options, held.fd);
  char head[16] = {};
  ASSERT_GT(::recv(waiting.fd, head, sizeof head - 1, MSG_WAITALL), 0);
  EXPECT_EQ(std::string(head).substr(0, 12), "HTTP/1.1 200");
}

}  // namespace
}  // namespace tidewell::service
