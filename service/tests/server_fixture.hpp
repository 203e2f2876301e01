// Runs a Service in-process on a free loopback port for the length of a test.
#pragma once

#include <httplib.h>

#include <filesystem>
#include <memory>
#include <thread>

#include "service/server/service.hpp"

namespace tidewell::service::testing {

class RunningService {
 public:
  explicit RunningService(ServiceOptions options);
  ~RunningService();
  int port() const { return port_; }
  // A fresh client for this service (keep-alive off, short time-outs).
  httplib::Client client() const;

 private:
  std::unique_ptr<Service> service_;
  std::thread thread_;
  int port_ = -1;
};

// A fresh, empty temporary directory, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }
  // Writes a file (creating its folders) and returns its path.
  std::filesystem::path write(const std::string& relative, const std::string& content) const;

 private:
  std::filesystem::path path_;
};

}  // namespace tidewell::service::testing
