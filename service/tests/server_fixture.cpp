/*
 * Runs a Service on a background thread for one test and makes throwaway folders. RunningService
 * takes the port bind() returns, runs listen() on thread_ and, in its destructor, calls stop()
 * before joining; TempDir removes its folder and contents when destroyed.
 */
#include "service/tests/server_fixture.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <random>

namespace tidewell::service::testing {
namespace fs = std::filesystem;

RunningService::RunningService(ServiceOptions options) {
  options.port = 0;
  service_ = std::make_unique<Service>(std::move(options));
  port_ = service_->bind();
  if (port_ < 0) throw std::runtime_error("cannot bind a loopback port");
  thread_ = std::thread([this] { service_->listen(); });
  // The wait gives up after ten seconds without throwing, so a slow start shows up as failed
  // requests rather than a hang.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!service_->is_running() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

RunningService::~RunningService() {
  service_->stop();
  if (thread_.joinable()) thread_.join();
}

httplib::Client RunningService::client() const {
  httplib::Client client("127.0.0.1", port_);
  client.set_connection_timeout(5);
  client.set_read_timeout(10);
  // Leave answers exactly as sent: the tests look at Content-Encoding.
  client.set_decompress(false);
  return client;
}

TempDir::TempDir() {
  std::random_device rd;
  path_ = fs::temp_directory_path() / ("tidewell-service-test-" + std::to_string(rd()) + "-" +
                                       std::to_string(rd()));
  fs::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code form keeps a failed removal from throwing out of a destructor.
  fs::remove_all(path_, ec);
}

fs::path TempDir::write(const std::string& relative, const std::string& content) const {
  fs::path file = path_ / relative;
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << content;
  return file;
}

}  // namespace tidewell::service::testing
