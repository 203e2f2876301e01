/*
 * Takes over a listening socket handed down by socket activation. It reads LISTEN_PID and
 * LISTEN_FDS, then clears them along with LISTEN_FDNAMES. It takes the descriptor only when the
 * variables name this process and exactly one socket, and that socket is a listening stream socket
 * bound to a loopback address. The result holds the descriptor, or a reason the socket was
 * refused, or is empty when nothing was meant for this process.
 */
#include "service/server/systemd_socket.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace tidewell::service {
namespace {

// Parses the whole text as a decimal long. Null, empty text, trailing characters or overflow give
// nothing, so "3x" is no number.
std::optional<long> number(const char* text) {
  if (!text) return std::nullopt;
  const std::string_view view(text);
  long value = 0;
  auto [end, ec] = std::from_chars(view.data(), view.data() + view.size(), value);
  if (ec != std::errc() || end != view.data() + view.size()) return std::nullopt;
  return value;
}

}  // namespace

std::string unusable_listening_socket(int fd) {
  int value = 0;
  socklen_t size = sizeof value;
  // SO_TYPE is checked first, so a datagram socket is refused before its listening state is asked.
  if (::getsockopt(fd, SOL_SOCKET, SO_TYPE, &value, &size) != 0 || value != SOCK_STREAM)
    return "is no stream socket";
  // The length is set again because the first getsockopt may have changed it.
  size = sizeof value;
  if (::getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &value, &size) != 0 || value == 0) return "is not listening";
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) return "has no address";
  // Loopback only, as when the service binds by itself.
  if (address.ss_family == AF_INET) {
    const auto& in = reinterpret_cast<const sockaddr_in&>(address);
    if ((ntohl(in.sin_addr.s_addr) >> 24) == 127) return "";
  } else if (address.ss_family == AF_INET6) {
    const auto& in6 = reinterpret_cast<const sockaddr_in6&>(address);
    if (IN6_IS_ADDR_LOOPBACK(&in6.sin6_addr)) return "";
  }
  // Other address families, such as a Unix-domain socket, also end here.
  return "is not on loopback (the service answers this machine only)";
}

InheritedSocket take_systemd_socket(int first_fd) {
  // The variables are read first and then removed before any check. This way they are gone whether
  // or not the socket is taken.
  const auto pid = number(std::getenv("LISTEN_PID"));
  const char* fds_text = std::getenv("LISTEN_FDS");
  const auto fds = number(fds_text);
  for (const char* name : {"LISTEN_PID", "LISTEN_FDS", "LISTEN_FDNAMES"}) ::unsetenv(name);
  // Variables meant for another process (a parent that did not clear them).
  if (!pid || *pid != ::getpid()) return {};
  // Zero sockets, several sockets or an unparsable count is an error rather than silence. The raw
  // text is quoted, so the message reads "2" or "no".
  if (!fds || *fds != 1) {
    return {std::nullopt, std::string("systemd handed over ") + (fds_text ? fds_text : "no") +
                              " sockets; the service serves on exactly one (one ListenStream= in its .socket unit)"};
  }
  if (std::string why = unusable_listening_socket(first_fd); !why.empty())
    return {std::nullopt, "the socket systemd handed over " + why};
  ::fcntl(first_fd, F_SETFD, FD_CLOEXEC);
  return {first_fd, ""};
}

}  // namespace tidewell::service
