// tidewell-service: the stand-in for the maker's service, on loopback only.
#include <malloc.h>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <thread>

#include "service/server/http/systemd_socket.hpp"
#include "service/server/options.hpp"
#include "service/server/service.hpp"

#ifndef TIDEWELL_SERVICE_DATA_DIR
#define TIDEWELL_SERVICE_DATA_DIR "service-data"
#endif

namespace {

// An installed service serves the data installed beside it (bin/ → share/...);
// one run from the build folder serves the build's.
std::filesystem::path default_data_dir() {
#ifdef TIDEWELL_INSTALLED_DATA_FROM_BIN
  std::error_code error;
  const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    auto installed = (program.parent_path() / TIDEWELL_INSTALLED_DATA_FROM_BIN).lexically_normal();
    if (std::filesystem::is_regular_file(installed / "index.json", error)) return installed;
  }
#endif
  return TIDEWELL_SERVICE_DATA_DIR;
}

// Every open connection holds a descriptor: the soft limit (often 1024)
// would refuse connections long before the service's own cap.
void raise_descriptor_limit() {
  rlimit files{};
  if (::getrlimit(RLIMIT_NOFILE, &files) != 0 || files.rlim_cur >= files.rlim_max) return;
  files.rlim_cur = files.rlim_max;
  ::setrlimit(RLIMIT_NOFILE, &files);
}

// SIGINT and SIGTERM (a systemd stop or restart, the end of `make run`),
// blocked in every thread and taken by one that waits for them, so that the
// stop runs as ordinary code rather than in a signal handler.
sigset_t stop_signals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  return signals;
}
}  // namespace

int main(int argc, char** argv) {
  using namespace tidewell::service;
  // glibc gives worker threads up to eight arenas per core, and each arena
  // keeps what its threads freed: under steady sync traffic resident memory
  // climbed with every arena that large pushes reached. Two per core keep it
  // level (with the trims after sync requests) and serve data packs within
  // about a tenth of the unlimited rate; four in all would halve it.
  mallopt(M_ARENA_MAX, static_cast<int>(2 * std::max(1u, std::thread::hardware_concurrency())));
  auto parsed = parse_options(std::vector<std::string>(argv + 1, argv + argc),
                              default_data_dir());
  if (!parsed.options) {
    (parsed.exit_code == 0 ? std::cout : std::cerr) << parsed.message;
    return parsed.exit_code;
  }
  const ServiceOptions& options = *parsed.options;
  // Before any thread starts: taking it edits the environment.
  const InheritedSocket inherited = take_systemd_socket();
  if (!inherited.error.empty()) {
    std::cerr << "tidewell-service: " << inherited.error << "\n";
    return 1;
  }
  raise_descriptor_limit();
  // Before any thread starts, so that each inherits the mask.
  const sigset_t signals = stop_signals();
  ::pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  std::unique_ptr<Service> created;
  try {
    created = std::make_unique<Service>(options);
  } catch (const std::exception& e) {
    std::cerr << "tidewell-service: " << e.what() << "\n";
    return 1;
  }
  Service& service = *created;
  const int port = inherited.fd ? service.adopt(*inherited.fd) : service.bind();
  if (port < 0) {
    std::cerr << "tidewell-service: cannot listen on " << options.host << ":" << options.port
              << (options.port > 0 && options.port < 1024 && ::geteuid() != 0
                      ? " (a port below 1024: run as root, or start tidewell-service.socket)"
                      : "")
              << "\n";
    return 1;
  }
  if (!std::filesystem::is_regular_file(options.data_dir / "index.json")) {
    std::cerr << "tidewell-service: warning: no index.json in " << options.data_dir.string()
              << " (build the service-data target, or pass --data)\n";
  }
  // Any signal to stop from here on stops the service in order: no new
  // connections, what is held finished or turned away, every thread joined,
  // then (as `created` goes) the database closed.
  std::thread stopper([&service, signals = stop_signals()] {
    int signal = 0;
    if (sigwait(&signals, &signal) == 0 && signal != 0) service.stop();
  });
  std::cout << "tidewell-service: listening on http://" << options.host << ":" << port
            << " (data " << options.data_dir.string() << (options.test_hooks ? ", test hooks" : "")
            << (options.web_dir ? ", web " + options.web_dir->string() : "") << ")" << std::endl;
  const bool ok = service.listen();
  // Ended without a signal (listening failed): the waiting thread is woken
  // by one of its own, and its stop does nothing more.
  ::pthread_kill(stopper.native_handle(), SIGTERM);
  stopper.join();
  return ok ? 0 : 1;
}
