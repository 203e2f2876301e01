// How a request's head frames its body, read strictly: a body the parser
// would read otherwise than the limits count it is refused before any of it
// is read, and every framing draws on the one budget of bodies.
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "service/server/http/body_framing.hpp"
#include "service/server/http/guarded_server.hpp"
#include "service/tests/account_client.hpp"
#include "service/tests/raw_socket.hpp"
#include "service/tests/server_fixture.hpp"

namespace tidewell::service {
namespace {
using namespace std::chrono_literals;
using testing::body_of;
using testing::RunningService;
using testing::Socket;
using testing::status_of;
using Kind = BodyFraming::Kind;

TEST(BodyFraming, ReadsLengthAndChunkedStrictlyAndRefusesEverythingElse) {
  struct Case {
    httplib::Headers headers;
    Kind kind;
    size_t length = 0;
  };
  const std::vector<Case> cases = {
      {{}, Kind::none},
      {{{"Content-Length", "0"}}, Kind::length, 0},
      {{{"Content-Length", "7864320"}}, Kind::length, 7864320},
      {{{"content-length", "12"}, {"Content-Length", "12"}}, Kind::length, 12},
      // More digits than a size holds: too large, not unreadable.
      {{{"Content-Length", "99999999999999999999999"}}, Kind::length, SIZE_MAX},
      {{{"Transfer-Encoding", "chunked"}}, Kind::chunked},
      {{{"Transfer-Encoding", "Chunked"}}, Kind::chunked},
      {{{"transfer-encoding", "CHUNKED"}}, Kind::chunked},
      {{{"Content-Length", "7800000x"}}, Kind::malformed},
      {{{"Content-Length", "+12"}}, Kind::malformed},
      {{{"Content-Length", "-1"}}, Kind::malformed},
      {{{"Content-Length", "0x10"}}, Kind::malformed},
      {{{"Content-Length", "1 2"}}, Kind::malformed},
      {{{"Content-Length", "12, 12"}}, Kind::malformed},
      {{{"Content-Length", ""}}, Kind::malformed},
      {{{"Content-Length", "12"}, {"Content-Length", "13"}}, Kind::malformed},
      {{{"Transfer-Encoding", "gzip"}}, Kind::malformed},
      {{{"Transfer-Encoding", "gzip, chunked"}}, Kind::malformed},
      {{{"Transfer-Encoding", "chunked, chunked"}}, Kind::malformed},
      {{{"Transfer-Encoding", "identity"}}, Kind::malformed},
      {{{"Transfer-Encoding", "chunked"}, {"Transfer-Encoding", "gzip"}}, Kind::malformed},
      {{{"Transfer-Encoding", ""}}, Kind::malformed},
      // Both: a parser and a proxy may each read a different body.
      {{{"Transfer-Encoding", "chunked"}, {"Content-Length", "12"}}, Kind::malformed},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const auto& [name, value] : c.headers) shown += name + ": " + value + "; ";
    const BodyFraming framing = body_framing(c.headers);
    EXPECT_EQ(framing.kind, c.kind) << shown;
    if (c.kind == Kind::length) {
      EXPECT_EQ(framing.length, c.length) << shown;
    }
  }
}

class FramingTest : public ::testing::Test {
 protected:
  FramingTest() { data.write("index.json", R"({"fingerprint":"f1","regions":{},"packs":{}})"); }
  ServiceOptions options() const {
    ServiceOptions o;
    o.data_dir = data.path();
    o.test_hooks = true;
    return o;
  }
  testing::TempDir data;
};

// The whole request, then the end of sending: an answer read as the parser
// would take the body, had it not been refused.
int status_for_request(int port, const std::string& request) {
  Socket socket(port);
  socket.send(request);
  ::shutdown(socket.fd(), SHUT_WR);
  return status_of(socket.answer());
}

TEST_F(FramingTest, AFramingOtherThanPlainLengthOrChunkedIsRefusedBeforeTheBody) {
  RunningService service(options());
  const std::string head = "POST /_test/report HTTP/1.1\r\nHost: x\r\n";
  struct Case {
    std::string framing;
    std::string body;
    int status;
  };
  for (const Case& c : std::vector<Case>{
           {"Content-Length: 5\r\n", "hello", 204},
           {"Transfer-Encoding: chunked\r\n", "5\r\nhello\r\n0\r\n\r\n", 204},
           {"Transfer-Encoding: Chunked\r\n", "5\r\nhello\r\n0\r\n\r\n", 204},
           {"Content-Length: 5x\r\n", "hello", 400},
           {"Content-Length: 05 \r\nContent-Length: 6\r\n", "hello", 400},
           {"Transfer-Encoding: gzip\r\n", "hello", 400},
           {"Transfer-Encoding: gzip, chunked\r\n", "5\r\nhello\r\n0\r\n\r\n", 400},
           {"Transfer-Encoding: chunked\r\nContent-Length: 5\r\n", "5\r\nhello\r\n0\r\n\r\n", 400},
       }) {
    EXPECT_EQ(status_for_request(service.port(), head + c.framing + "\r\n" + c.body), c.status) << c.framing;
  }
  // Nothing of the refused ones was kept.
  auto reports = service.client().Get("/_test/reports");
  ASSERT_TRUE(reports);
  EXPECT_EQ(reports->body, R"(["hello","hello","hello"])");
}

// A push whose body is chunked in any spelling takes its share before it is
// read, and a push without a token never takes one: with the budget held by
// pushes waiting for their bodies, one more is refused as busy, and one
// without its token is still told so.
TEST_F(FramingTest, EverySpellingOfChunkedDrawsOnTheBudgetAndTheTokenComesFirst) {
  RunningService service(options());
  const std::string token = testing::AccountClient(service).register_account("framing@example.com");
  ASSERT_FALSE(token.empty());
  auto push_head = [](const std::string& token, const std::string& spelling) {
    return "POST /api/v1/account/sync HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n" +
           (token.empty() ? "" : "Authorization: Account " + token + "\r\n") + "Transfer-Encoding: " + spelling +
           "\r\n\r\n";
  };
  // Each chunked push may grow to twice a push's limit: one more than the
  // budget holds is turned away at once, whichever it is, while the others
  // wait for their bodies.
  const size_t holders = RequestLimits{}.bodies_in_flight / (2 * RequestLimits{}.max_body_bytes);
  const std::vector<std::string> spellings = {"Chunked", "CHUNKED", "chunked"};
  std::vector<std::unique_ptr<Socket>> pushes;
  std::vector<pollfd> answered;
  for (size_t i = 0; i <= holders; ++i) {
    pushes.push_back(std::make_unique<Socket>(service.port()));
    ASSERT_TRUE(pushes.back()->send(push_head(token, spellings[i % spellings.size()])));
    answered.push_back({pushes.back()->fd(), POLLIN, 0});
  }
  // A hang check, not a speed target.
  ASSERT_EQ(::poll(answered.data(), answered.size(), 20000), 1);
  const auto busy = std::find_if(answered.begin(), answered.end(), [](const pollfd& p) { return p.revents != 0; });
  const std::string answer = pushes[static_cast<size_t>(busy - answered.begin())]->answer();
  EXPECT_EQ(status_of(answer), 503) << answer;
  EXPECT_EQ(body_of(answer), R"({"detail":"busy"})");
  for (const std::string& unsigned_in : {std::string(), std::string("not-a-token")}) {
    Socket probe(service.port());
    probe.send(push_head(unsigned_in, "Chunked"));
    const std::string refused = probe.answer();
    EXPECT_EQ(status_of(refused), 401) << refused;
    EXPECT_EQ(body_of(refused), R"({"detail":"unauthorized"})");
  }
}

}  // namespace
}  // namespace tidewell::service
