/*
 * Finds the listening socket systemd passed through socket activation and checks it before use.
 * take_systemd_socket reads LISTEN_PID and LISTEN_FDS, clears them and LISTEN_FDNAMES, accepts
 * only one descriptor meant for this process, then runs unusable_listening_socket, which checks
 * socket type, listening state and loopback address in turn.
 */
#include "service/server/http/systemd_socket.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "service/server/http/decimal_number.hpp"

namespace tidewell::service {
namespace {

// An environment variable's number; nothing when unset or not one.
std::optional<size_t> number(const char* text) { return text ? decimal_number(text) : std::nullopt; }

}  // namespace

// Returns the reason at the first check that fails; an empty string means every check passed.
std::string unusable_listening_socket(int fd) {
  int value = 0;
  socklen_t size = sizeof value;
  if (::getsockopt(fd, SOL_SOCKET, SO_TYPE, &value, &size) != 0 || value != SOCK_STREAM)
    return "is no stream socket";
  // Reset, since getsockopt overwrote it with the length it wrote.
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
  // Any other family, such as a Unix socket, falls through to this refusal.
  return "is not on loopback (the service answers this machine only)";
}

InheritedSocket take_systemd_socket(int first_fd) {
  const auto pid = number(std::getenv("LISTEN_PID"));
  const char* fds_text = std::getenv("LISTEN_FDS");
  const auto fds = number(fds_text);
  // Cleared before any check, so they are gone even when the socket is refused or meant for
  // another process.
  for (const char* name : {"LISTEN_PID", "LISTEN_FDS", "LISTEN_FDNAMES"}) ::unsetenv(name);
  // Variables meant for another process (a parent that did not clear them).
  if (!pid || *pid != static_cast<size_t>(::getpid())) return {};
  // LISTEN_FDS of 0, 2 or unset all land here.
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
