// The listening socket systemd hands over through socket activation
// (LISTEN_PID and LISTEN_FDS, descriptors from 3 up). The installed service
// is started this way: its .socket unit holds 127.0.0.1 on a port only root
// may bind, for as long as the machine runs, so while the service is stopped,
// restarting or not started yet no other user can listen in its place, and
// the service itself needs no privilege.
#pragma once

#include <optional>
#include <string>

namespace tidewell::service {

struct InheritedSocket {
  // The socket to serve on, when systemd handed one over.
  std::optional<int> fd;
  // Why what was handed over cannot be served on; empty when all is well.
  std::string error;
};

// Takes the socket systemd handed to this process, if any, and removes the
// variables that name it (no child inherits them). `first_fd` is where
// systemd puts it (3); tests pass a socket of their own.
InheritedSocket take_systemd_socket(int first_fd = 3);

// Why `fd` is no listening TCP socket on loopback, or "" when it is one.
std::string unusable_listening_socket(int fd);

}  // namespace tidewell::service
