// A stop while clients are being answered: the service stops taking
// connections, finishes or turns away what it holds, and closes the
// accounts' database only once no thread can reach it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <thread>
#include <vector>

#include "service/tests/account_client.hpp"
#include "service/tests/raw_socket.hpp"
#include "service/tests/server_fixture.hpp"

namespace tidewell::service {
namespace {
using namespace std::chrono_literals;
using testing::AccountClient;
using testing::RunningService;
using testing::Socket;
using testing::status_of;

constexpr int kRounds = 20;
constexpr int kClients = 48;

// In a child process (death test), so that a crash fails the test instead of
// ending the run: rounds of 48 clients on kept-open connections asking for
// their account and pulling, stopped while they ask. Exits 0 when every round
// stopped and every answer was the account's (200) or a refusal to retry
// (503); an answer from a closed database is a 500.
[[noreturn]] void stop_under_account_traffic(const ServiceOptions& options) {
  for (int round = 0; round < kRounds; ++round) {
    auto service = std::make_unique<RunningService>(options);
    const int port = service->port();
    const std::string token = AccountClient(*service).register_account("stop" + std::to_string(round) + "@example.com");
    if (token.empty()) std::exit(3);
    std::atomic<int> answered = 0;
    std::atomic<int> wrong = 0;
    std::vector<std::thread> clients;
    for (int i = 0; i < kClients; ++i) {
      clients.emplace_back([&, i] {
        Socket socket(port);
        const std::string request = std::string(i % 2 ? "GET /api/v1/account/me" : "GET /api/v1/account/sync?since=0") +
                                    " HTTP/1.1\r\nHost: x\r\nAuthorization: Account " + token + "\r\n\r\n";
        while (socket.send(request)) {
          const std::string answer = socket.answer();
          const int status = status_of(answer);
          if (status == 0) break;  // closed by the stop
          if (status == 200) {
            ++answered;
          } else if (status != 503) {
            if (wrong++ == 0) std::cerr << answer << std::endl;
          }
        }
      });
    }
    // Every connection answered a few times, and so kept open between
    // requests, before the stop.
    for (int i = 0; i < 2000 && answered < 4 * kClients; ++i) std::this_thread::sleep_for(5ms);
    service.reset();
    for (auto& client : clients) client.join();
    if (wrong > 0) std::exit(2);
  }
  std::exit(0);
}

TEST(OrderlyStop, AStopUnderAccountTrafficAnswersFromAnOpenDatabaseAndEndsCleanly) {
  testing::TempDir data;
  ServiceOptions options;
  options.data_dir = data.path();
  options.test_hooks = true;
  EXPECT_EXIT(stop_under_account_traffic(options), ::testing::ExitedWithCode(0), "");
}

// In a child process (death test): a stop that comes before listening
// begins (a signal while the service starts) ends it as soon as it begins.
// Exits 0 when listening returns; killed by the alarm when it never would.
[[noreturn]] void stop_before_listening(const ServiceOptions& options) {
  ::alarm(60);  // a hang check, not a speed target
  Service service(options);
  if (service.bind() < 0) std::exit(3);
  service.stop();
  std::exit(service.listen() ? 0 : 2);
}

TEST(OrderlyStop, AStopBeforeListeningBeginsEndsIt) {
  testing::TempDir data;
  ServiceOptions options;
  options.data_dir = data.path();
  options.port = 0;
  EXPECT_EXIT(stop_before_listening(options), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace tidewell::service
