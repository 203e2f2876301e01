// Limits that hold for every request, over raw sockets where a well-behaved
// client could not show the fault.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <thread>
#include <vector>

#include "service/server/http/bounded_json.hpp"
#include "service/server/http/byte_range.hpp"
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
using testing::TempDir;
using nlohmann::json;

class LimitsTest : public ::testing::Test {
 protected:
  LimitsTest() {
    data.write("index.json", R"({"fingerprint":"f1","regions":{},"packs":{}})");
    for (size_t i = 0; i < year.size(); ++i) year[i] = static_cast<char>('a' + i % 26);
    data.write("zh-Hant/years/2025.json.gz", year);
  }
  ServiceOptions options() const {
    ServiceOptions o;
    o.data_dir = data.path();
    o.test_hooks = true;
    return o;
  }
  TempDir data;
  std::string year = std::string(100000, ' ');
};

TEST(ByteRange, OneRangeOrTheWholeFile) {
  struct Case {
    const char* header;
    RangeAnswer::Kind kind;
    size_t first = 0, last = 0;
  };
  const Case cases[] = {
      {"", RangeAnswer::whole},
      {"bytes=0-9", RangeAnswer::part, 0, 9},
      {"bytes=90-", RangeAnswer::part, 90, 99},
      {"bytes=90-500", RangeAnswer::part, 90, 99},
      {"bytes=-10", RangeAnswer::part, 90, 99},
      {"bytes=-500", RangeAnswer::part, 0, 99},
      {"bytes=100-", RangeAnswer::unsatisfiable},
      {"bytes=-0", RangeAnswer::unsatisfiable},
      {"bytes=0-1,5-9", RangeAnswer::whole},  // several ranges: never served
      {"bytes=9-0", RangeAnswer::whole},      // unreadable: ignored
      {"bytes=a-b", RangeAnswer::whole},
      {"bytes=-", RangeAnswer::whole},
      {"items=0-9", RangeAnswer::whole},
      {"bytes=+1-9", RangeAnswer::whole},
  };
  for (const Case& c : cases) {
    const RangeAnswer a = answer_for_range(c.header, 100);
    EXPECT_EQ(a.kind, c.kind) << c.header;
    if (c.kind == RangeAnswer::part) {
      EXPECT_EQ(a.first, c.first) << c.header;
      EXPECT_EQ(a.last, c.last) << c.header;
    }
  }
  EXPECT_EQ(answer_for_range("bytes=0-", 0).kind, RangeAnswer::unsatisfiable);
}

TEST_F(LimitsTest, RangesAreOneOrNone) {
  RunningService service(options());
  auto client = service.client();
  const char* path = "/datapack/zh-Hant/years/2025.json.gz";

  auto part = client.Get(path, {{"Range", "bytes=10-19"}});
  ASSERT_TRUE(part);
  EXPECT_EQ(part->status, 206);
  EXPECT_EQ(part->body, "klmnopqrst");
  EXPECT_EQ(part->get_header_value("Content-Range"), "bytes 10-19/100000");

  // 2,000 times the whole file, asked for in one request: answered once.
  std::string many = "bytes=0-";
  for (int i = 0; i < 2000; ++i) many += ",0-";
  auto whole = client.Get(path, {{"Range", many}});
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->status, 200);
  EXPECT_TRUE(whole->body == year) << whole->body.size();

  // A header that cannot be read is ignored: the whole file.
  for (const char* unreadable : {"abc", "bytes=5-1", "items=", "bytes=0-1,5-1", "bytes=x-"}) {
    auto res = client.Get(path, {{"Range", unreadable}});
    ASSERT_TRUE(res) << unreadable;
    EXPECT_EQ(res->status, 200) << unreadable;
    EXPECT_TRUE(res->body == year) << unreadable << " " << res->body.size();
  }

  auto past = client.Get(path, {{"Range", "bytes=100000-"}});
  ASSERT_TRUE(past);
  EXPECT_EQ(past->status, 416);
  EXPECT_EQ(past->get_header_value("Content-Range"), "bytes */100000");
  EXPECT_EQ(past->get_header_value("Access-Control-Allow-Origin"), "*");
}

TEST_F(LimitsTest, ChunkedBodyOverTheLimitIsRefusedWhileArriving) {
  RunningService service(options());
  Socket socket(service.port());
  ASSERT_TRUE(socket.connected());
  ASSERT_TRUE(socket.send("POST /_test/report HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n"));
  // Up to 300 MB in 64 KiB chunks; the service stops taking them long before.
  std::atomic<size_t> sent = 0;
  std::thread sender([&] {
    const std::string chunk = "10000\r\n" + std::string(0x10000, 'x') + "\r\n";
    while (sent < (300u << 20) && socket.send(chunk)) sent += 0x10000;
  });
  const std::string answer = socket.answer();
  ::shutdown(socket.fd(), SHUT_RDWR);
  sender.join();
  EXPECT_EQ(status_of(answer), 413) << answer;
  EXPECT_LT(sent.load(), 100u << 20);
  // Nothing of it was kept.
  auto reports = service.client().Get("/_test/reports");
  ASSERT_TRUE(reports);
  EXPECT_EQ(reports->body, "[]");
}

TEST_F(LimitsTest, TheBodyLimitHoldsForAChunkedBodyAsDecoded) {
  RunningService service(options());
  const size_t limit = RequestLimits{}.max_body_bytes;
  auto post_chunked = [&](size_t size) {
    Socket socket(service.port());
    std::string request = "POST /_test/report HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n";
    for (size_t sent = 0; sent < size;) {
      const size_t n = std::min<size_t>(0x10000, size - sent);
      char head[16];
      std::snprintf(head, sizeof head, "%zx\r\n", n);
      request += head + std::string(n, 'x') + "\r\n";
      sent += n;
    }
    request += "0\r\n\r\n";
    std::thread sender([&] { socket.send(request); });
    const int status = status_of(socket.answer());
    ::shutdown(socket.fd(), SHUT_RDWR);
    sender.join();
    return status;
  };
  EXPECT_EQ(post_chunked(limit), 204);
  EXPECT_EQ(post_chunked(limit + 1), 413);
}

TEST_F(LimitsTest, HeadersOverTheLimitGet431) {
  RunningService service(options());
  Socket socket(service.port());
  std::string request = "GET /datapack/index.json HTTP/1.1\r\nHost: x\r\n";
  const std::string header = "X-Filler: " + std::string(1000, 'h') + "\r\n";
  while (request.size() < (1u << 20)) request += header;
  std::thread sender([&] { socket.send(request + "\r\n"); });
  EXPECT_EQ(status_of(socket.answer()), 431);
  ::shutdown(socket.fd(), SHUT_RDWR);
  sender.join();
}

TEST_F(LimitsTest, BodylessPostToAReadOnlyPathIsAnsweredAtOnce) {
  RunningService service(options());
  Socket socket(service.port());
  // No Content-Length: the request has no body, nothing to wait for.
  socket.send("POST /datapack/index.json HTTP/1.1\r\nHost: x\r\n\r\n");
  const std::string answer = socket.answer();
  EXPECT_EQ(status_of(answer), 405) << answer;
  EXPECT_NE(answer.find("Allow: GET, HEAD, OPTIONS"), std::string::npos);
  // The same connection answers the next request.
  socket.send("GET /datapack/index.json HTTP/1.1\r\nHost: x\r\n\r\n");
  EXPECT_EQ(status_of(socket.answer()), 200);
}

// A request's head declaring a body of `length` bytes, none of which is sent.
std::string head_of_post(const std::string& path, size_t length, const std::string& token = "") {
  return "POST " + path + " HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n" +
         (token.empty() ? "" : "Authorization: Account " + token + "\r\n") +
         "Content-Length: " + std::to_string(length) + "\r\n\r\n";
}

// Answered from the head alone: a body the route could not take is never
// waited for (else the answer would be 408 at the request's deadline).
TEST_F(LimitsTest, ABodyOverItsRoutesLimitOrWithoutItsTokenIsRefusedUnread) {
  RunningService service(options());
  struct Case {
    std::string head;
    int status;
    std::string detail;
  };
  const size_t flood = 8u << 20;
  for (const Case& c : std::vector<Case>{
           {head_of_post("/api/v1/account/code", 9000), 413, "request_too_large"},
           {head_of_post("/api/v1/account/register", 9000), 413, "request_too_large"},
           {head_of_post("/api/v1/account/login", flood), 413, "request_too_large"},
           {head_of_post("/api/v1/account/reset", flood), 413, "request_too_large"},
           {head_of_post("/api/v1/account/logout", flood), 413, "request_too_large"},
           {head_of_post("/api/v1/account/sync", flood), 401, "unauthorized"},
           {head_of_post("/api/v1/account/sync", flood, "not-a-token"), 401, "unauthorized"},
           {"GET /datapack/index.json HTTP/1.1\r\nHost: x\r\nContent-Length: 8388608\r\n\r\n", 413, ""},
           {head_of_post("/nowhere", flood), 404, ""},
       }) {
    Socket socket(service.port());
    ASSERT_TRUE(socket.send(c.head));
    const std::string answer = socket.answer();
    EXPECT_EQ(status_of(answer), c.status) << c.head << answer;
    if (!c.detail.empty()) {
      EXPECT_EQ(body_of(answer), R"({"detail":")" + c.detail + R"("})") << c.head;
    }
  }
  // The small routes still take what the program sends them.
  EXPECT_EQ(testing::AccountClient(service).post("/api/v1/account/code", {{"email", "x"}}).detail(), "invalid_email");
}

// Bodies the service holds at once share one budget: past it a request is
// turned away unread, and its share comes back once a request ends.
TEST_F(LimitsTest, BodiesInFlightShareOneBudget) {
  RunningService service(options());
  const testing::AccountClient api(service);
  const std::string token = api.register_account("budget@example.com");
  const size_t body = 8u << 20;
  const size_t fit = RequestLimits{}.bodies_in_flight / body;
  std::vector<std::unique_ptr<Socket>> waiting;
  for (size_t i = 0; i < fit; ++i) {
    waiting.push_back(std::make_unique<Socket>(service.port()));
    ASSERT_TRUE(waiting.back()->send(head_of_post("/api/v1/account/sync", body, token)));
  }
  // Those wait for their bodies; the budget has no room for one more.
  std::this_thread::sleep_for(200ms);
  Socket one_more(service.port());
  ASSERT_TRUE(one_more.send(head_of_post("/api/v1/account/sync", body, token)));
  const std::string busy = one_more.answer();
  EXPECT_EQ(status_of(busy), 503) << busy;
  EXPECT_NE(busy.find("Retry-After: 1"), std::string::npos);
  EXPECT_EQ(body_of(busy), R"({"detail":"busy"})");
  // A body that no budget could parse: nearly all values, no record.
  {
    std::string zeros = R"({"items":[0)";
    while (zeros.size() < (4u << 20)) zeros += ",0";
    zeros += "]}";
    waiting.pop_back();
    std::this_thread::sleep_for(200ms);
    Socket socket(service.port());
    std::thread sender([&] { socket.send(head_of_post("/api/v1/account/sync", zeros.size(), token) + zeros); });
    const std::string answer = socket.answer();
    sender.join();
    EXPECT_EQ(status_of(answer), 413) << answer;
  }
  waiting.clear();
  // A hang check: the shares come back as the connections close.
  testing::Reply pushed;
  for (int i = 0; i < 50 && pushed.status != 200; ++i) {
    pushed = api.post("/api/v1/account/sync", {{"items", json::array()}}, token);
    if (pushed.status != 200) std::this_thread::sleep_for(50ms);
  }
  EXPECT_EQ(pushed.status, 200);
}

// A body's parsed values take their share of the budget once, though the
// test hooks read the body too (for the address a fault is laid on): one
// that needs most of the budget is still answered.
TEST_F(LimitsTest, ABodyTakesItsShareOfTheBudgetOnce) {
  RunningService service(options());
  const testing::AccountClient api(service);
  const std::string token = api.register_account("once@example.com");
  const size_t values = RequestLimits{}.bodies_in_flight * 2 / 3 / kParsedBytesPerValue;
  json items = json::array();
  for (size_t i = 0; i < values; ++i) items.push_back(0);
  const testing::Reply pushed = api.post("/api/v1/account/sync", {{"items", items}}, token);
  EXPECT_NE(pushed.status, 503) << pushed.body.dump();
  EXPECT_NE(pushed.status, 413) << pushed.body.dump();
}

// Lets this process hold a few thousand connections (both ends of each).
void allow_many_descriptors() {
  rlimit files{};
  ::getrlimit(RLIMIT_NOFILE, &files);
  files.rlim_cur = std::max<rlim_t>(files.rlim_cur, std::min<rlim_t>(files.rlim_max, 4096));
  ::setrlimit(RLIMIT_NOFILE, &files);
}

TEST_F(LimitsTest, IdleAndSlowConnectionsDoNotHoldUpOthers) {
  allow_many_descriptors();
  RunningService service(options());
  // Keep-alive connections that asked once and now ask nothing more.
  std::vector<std::unique_ptr<Socket>> idle;
  for (int i = 0; i < 400; ++i) {
    idle.push_back(std::make_unique<Socket>(service.port()));
    ASSERT_TRUE(idle.back()->send("GET /datapack/index.json HTTP/1.1\r\nHost: x\r\n\r\n")) << i;
  }
  for (auto& s : idle) ASSERT_EQ(status_of(s->answer()), 200);
  // Senders whose request never ends, a byte at a time.
  std::vector<std::unique_ptr<Socket>> slow;
  for (int i = 0; i < 400; ++i) {
    slow.push_back(std::make_unique<Socket>(service.port()));
    ASSERT_TRUE(slow.back()->send("GET /datapack/index.json HTTP/1.1\r\nX-Slow: ")) << i;
  }
  std::atomic<bool> trickling = true;
  std::thread trickle([&] {
    while (trickling) {
      for (auto& s : slow) s->send("x");
      std::this_thread::sleep_for(200ms);
    }
  });
  // A starvation check, not a speed target: the idle ones let go on their
  // own after the keep-alive time (5 s) and the slow ones at their deadline
  // (10 s), so a later answer means the request waited for them.
  for (int i = 0; i < 5; ++i) {
    const auto start = std::chrono::steady_clock::now();
    auto res = service.client().Get("/datapack/zh-Hant/years/2025.json.gz");
    EXPECT_TRUE(res) << i;
    if (!res) continue;
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->body, year);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 4s) << i;
  }
  trickling = false;
  trickle.join();
}

// Threads (tasks) the user `uid` runs now, as RLIMIT_NPROC counts them.
size_t tasks_of_user(uid_t uid) {
  size_t tasks = 0;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    std::ifstream status(entry.path() / "status");
    std::string line;
    bool theirs = false;
    size_t threads = 0;
    while (std::getline(status, line)) {
      if (line.starts_with("Uid:")) theirs = std::stoul(line.substr(4)) == uid;
      else if (line.starts_with("Threads:")) threads = std::stoul(line.substr(8));
    }
    if (theirs) tasks += threads;
  }
  return tasks;
}

// In a child process (death test), as nobody (root's tasks are not
// limited): the service under a task limit that leaves it a few threads,
// and a hundred connections at once, each holding its thread with a request
// not yet whole (answered quickly, a few threads would take turns at them
// all). Exits 0 when the ones beyond were turned away alone (503 with
// Retry-After, or closed) and the service still answers once the others
// have gone.
[[noreturn]] void connect_past_the_task_limit(const ServiceOptions& options) {
  std::filesystem::permissions(options.data_dir, std::filesystem::perms::all);
  if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) std::exit(3);
  allow_many_descriptors();
  RunningService service(options);
  const rlimit few{tasks_of_user(::getuid()) + 8, tasks_of_user(::getuid()) + 8};
  if (::setrlimit(RLIMIT_NPROC, &few) != 0) std::exit(4);
  const std::string request = "GET /datapack/index.json HTTP/1.1\r\nHost: x\r\n\r\n";
  const size_t held = request.size() - 4;
  std::vector<std::unique_ptr<Socket>> sockets;
  for (int i = 0; i < 100; ++i) {
    sockets.push_back(std::make_unique<Socket>(service.port()));
    sockets.back()->send(request.substr(0, held));
  }
  // Every connection accepted, and taken or turned away, before any
  // request is whole.
  std::this_thread::sleep_for(300ms);
  for (auto& s : sockets) s->send(request.substr(held));
  int answered = 0;
  int refused = 0;
  for (auto& s : sockets) {
    const std::string answer = s->answer();
    if (status_of(answer) == 200) ++answered;
    else if (answer.empty() || (status_of(answer) == 503 && answer.find("Retry-After: 1") != std::string::npos))
      ++refused;
  }
  std::cerr << answered << " answered, " << refused << " refused" << std::endl;
  if (answered == 0 || refused == 0 || answered + refused != 100) std::exit(2);
  sockets.clear();
  // A hang check: the threads let go of their closed connections at once.
  for (int i = 0; i < 100; ++i) {
    Socket later(service.port());
    later.send(request);
    if (status_of(later.answer()) == 200) std::exit(0);
    std::this_thread::sleep_for(50ms);
  }
  std::exit(5);
}

TEST_F(LimitsTest, AConnectionThatGetsNoThreadIsTurnedAwayAlone) {
  EXPECT_EXIT(connect_past_the_task_limit(options()), ::testing::ExitedWithCode(0), "refused");
}

// A GuardedServer answering "ok" at "/", listening until it goes.
class OkServer {
 public:
  explicit OkServer(const RequestLimits& limits) : server_(limits) {
    server_.Get("/", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
    port_ = server_.bind_to_any_port("127.0.0.1");
    // Bursts of connections are taken at once, as the service's are.
    server_.widen_backlog();
    if (port_ > 0) listening_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~OkServer() {
    server_.stop();
    if (listening_.joinable()) listening_.join();
  }
  int port() const { return port_; }

 private:
  GuardedServer server_;
  int port_ = -1;
  std::thread listening_;
};

// Far more keep-alive connections than threads: one that waits for its next
// request holds no thread, so every one is answered at once, again and
// again; one that stays idle past the keep-alive time is closed.
TEST(GuardedServer, IdleKeepAliveConnectionsHoldNoThread) {
  RequestLimits limits;
  limits.max_connections = 4;
  limits.keep_alive_idle = 1s;
  OkServer ok(limits);
  const int port = ok.port();
  ASSERT_GT(port, 0);
  const std::string request = "GET / HTTP/1.1\r\nHost: x\r\n\r\n";
  std::vector<std::unique_ptr<Socket>> clients;
  for (int i = 0; i < 40; ++i) {
    clients.push_back(std::make_unique<Socket>(port));
    ASSERT_TRUE(clients.back()->send(request));
    // A hang check: with a thread held per idle connection, the fifth would
    // wait for the first to be let go.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(status_of(clients.back()->answer()), 200) << i;
    EXPECT_LT(std::chrono::steady_clock::now() - start, 900ms) << i;
  }
  for (auto& client : clients) {
    ASSERT_TRUE(client->send(request));
    EXPECT_EQ(status_of(client->answer()), 200);
  }
  std::this_thread::sleep_for(1500ms);
  char byte = 0;
  EXPECT_EQ(::recv(clients.front()->fd(), &byte, 1, 0), 0);  // closed by the service
}

// Keep-alive clients that begin their next request and then trickle hold
// the threads answering them, far more of them than the pool answering
// parked connections has: another client's next request is still answered
// at once.
TEST(GuardedServer, SlowNextRequestsHoldUpNoOtherClient) {
  RequestLimits limits;
  limits.whole_request = 3s;
  OkServer ok(limits);
  const int port = ok.port();
  ASSERT_GT(port, 0);
  const std::string request = "GET / HTTP/1.1\r\nHost: x\r\n\r\n";
  const auto slow_count = 8 * std::max(1u, std::thread::hardware_concurrency());
  std::vector<std::unique_ptr<Socket>> slow;
  for (unsigned i = 0; i < slow_count; ++i) {
    slow.push_back(std::make_unique<Socket>(port));
    ASSERT_TRUE(slow.back()->send(request));
    ASSERT_EQ(status_of(slow.back()->answer()), 200);
  }
  Socket quick(port);
  ASSERT_TRUE(quick.send(request));
  ASSERT_EQ(status_of(quick.answer()), 200);
  for (auto& client : slow) ASSERT_TRUE(client->send("GET / HTTP/1.1\r\nHo"));
  std::this_thread::sleep_for(200ms);
  ASSERT_TRUE(quick.send(request));
  // A hang check: held up, it would wait for the slow ones' deadline.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(status_of(quick.answer()), 200);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
}

// Threads of this whole process now.
size_t threads_of_process() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with("Threads:")) return std::stoul(line.substr(8));
  }
  return 0;
}

// Keep-alive clients whose next request begins and then stops: each holds
// the thread answering it until the request's deadline.
std::vector<std::unique_ptr<Socket>> slow_next_requests(int port, size_t count) {
  const std::string request = "GET / HTTP/1.1\r\nHost: x\r\n\r\n";
  std::vector<std::unique_ptr<Socket>> slow;
  for (size_t i = 0; i < count; ++i) {
    slow.push_back(std::make_unique<Socket>(port));
    slow.back()->send(request);
    EXPECT_EQ(status_of(slow.back()->answer()), 200) << i;
  }
  for (auto& client : slow) client->send("GET / HTTP/1.1\r\nHo");
  return slow;
}

// A kept-alive client's request that arrives while every thread is held by
// slow clients, and waits for one past its connection's keep-alive time,
// is answered all the same, never closed unanswered.
TEST(GuardedServer, ARequestWaitingPastItsKeepAliveTimeForAThreadIsAnswered) {
  RequestLimits limits;
  limits.max_connections = 4;
  limits.keep_alive_idle = 500ms;
  limits.whole_request = 2s;
  OkServer ok(limits);
  const int port = ok.port();
  ASSERT_GT(port, 0);
  Socket client(port);
  ASSERT_TRUE(client.send("GET / HTTP/1.1\r\nHost: x\r\n\r\n"));
  ASSERT_EQ(status_of(client.answer()), 200);
  // More than the pool (two a core, at most 32) and the spares the cap
  // allows, so a few wait behind them too.
  const auto slow = slow_next_requests(port, 2 * std::max(1u, std::thread::hardware_concurrency()) + 8);
  ASSERT_TRUE(client.send("GET / HTTP/1.1\r\nHost: x\r\n\r\n"));
  EXPECT_EQ(status_of(client.answer()), 200);
}

// Threads answering connections, spares of the pool included, stay within
// the cap; the service's own (the pool, the listening thread) come on top,
// within the room the cap leaves for them.
TEST(GuardedServer, ThreadsStayWithinTheCapAndTheServicesOwn) {
  RequestLimits limits;
  limits.max_connections = 48;
  limits.whole_request = 3s;
  const size_t before = threads_of_process();
  OkServer ok(limits);
  const int port = ok.port();
  ASSERT_GT(port, 0);
  // Slow next requests hold the pool and call for spares; slow first
  // requests hold threads of their own.
  const auto slow = slow_next_requests(port, limits.max_connections);
  std::vector<std::unique_ptr<Socket>> slow_first;
  for (size_t i = 0; i < limits.max_connections; ++i) {
    slow_first.push_back(std::make_unique<Socket>(port));
    slow_first.back()->send("GET / HTTP/1.1\r\nHo");
  }
  // The most seen while they are held.
  size_t most = 0;
  for (int i = 0; i < 100; ++i) {
    most = std::max(most, threads_of_process());
    std::this_thread::sleep_for(10ms);
  }
  constexpr size_t kMostPoolThreads = 32;
  EXPECT_LE(most - before, limits.max_connections + kMostPoolThreads + 1);
}

TEST_F(LimitsTest, ASecondServiceCannotListenOnTheFirstOnesPort) {
  RunningService first(options());
  ServiceOptions same_port = options();
  same_port.port = first.port();
  Service second(same_port);
  EXPECT_LT(second.bind(), 0);
  Socket client(first.port());
  ASSERT_TRUE(client.send("GET /datapack/index.json HTTP/1.1\r\nHost: x\r\n\r\n"));
  EXPECT_EQ(status_of(client.answer()), 200);
}

TEST_F(LimitsTest, ARequestThatNeverEndsIsCutAtTheDeadline) {
  RunningService service(options());
  Socket socket(service.port());
  socket.send("GET /datapack/index.json HTTP/1.1\r\nHost: x\r\n");
  std::atomic<bool> trickling = true;
  std::thread trickle([&] {
    // Each byte well within a single read's time; the request never whole.
    for (int i = 0; i < 150 && trickling; ++i) {
      if (!socket.send("X")) break;
      std::this_thread::sleep_for(100ms);
    }
  });
  const std::string answer = socket.answer();
  trickling = false;
  trickle.join();
  EXPECT_EQ(status_of(answer), 408) << answer;
}

TEST_F(LimitsTest, ABurstOfConnectionsIsAllAnswered) {
  allow_many_descriptors();
  RunningService service(options());
  std::vector<std::unique_ptr<Socket>> sockets;
  for (int i = 0; i < 1000; ++i) {
    sockets.push_back(std::make_unique<Socket>(service.port()));
    ASSERT_TRUE(sockets.back()->connected()) << i;
    sockets.back()->send("GET /datapack/index.json HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
  }
  int answered = 0;
  for (auto& s : sockets) answered += status_of(s->answer()) == 200;
  EXPECT_EQ(answered, 1000);
}

TEST_F(LimitsTest, AFileReplacedWhileServedIsWholeOrMissing) {
  const std::string a(4 << 20, 'a');
  const std::string b(3 << 20, 'b');
  const auto file = data.write("zh-Hant/years/2026.json.gz", a);
  RunningService service(options());
  std::atomic<bool> swapping = true;
  std::thread swapper([&] {
    for (int i = 0; swapping; ++i) {
      const auto next = data.write("next.tmp", i % 2 ? a : b);
      if (i % 5 == 4) std::filesystem::remove(file);
      else std::filesystem::rename(next, file);
    }
  });
  auto client = service.client();
  for (int i = 0; i < 40; ++i) {
    auto res = client.Get("/datapack/zh-Hant/years/2026.json.gz");
    ASSERT_TRUE(res);
    if (res->status == 404) continue;
    EXPECT_EQ(res->status, 200);
    EXPECT_TRUE(res->body == a || res->body == b) << res->body.size();
  }
  swapping = false;
  swapper.join();
}

TEST_F(LimitsTest, ConnectionsAreKeptAliveWithoutNagle) {
  RunningService service(options());
  Socket socket(service.port());
  for (int i = 0; i < 20; ++i) {
    ASSERT_TRUE(socket.send("GET /datapack/index.json HTTP/1.1\r\nHost: x\r\n\r\n")) << i;
    const std::string answer = socket.answer();
    ASSERT_EQ(status_of(answer), 200) << i;
    EXPECT_NE(body_of(answer).find("f1"), std::string::npos);
  }
  Socket plain(service.port());
  ASSERT_TRUE(configure_connection(plain.fd()));
  int on = 0;
  socklen_t len = sizeof(on);
  ::getsockopt(plain.fd(), IPPROTO_TCP, TCP_NODELAY, &on, &len);
  EXPECT_EQ(on, 1);
}

}  // namespace
}  // namespace tidewell::service
