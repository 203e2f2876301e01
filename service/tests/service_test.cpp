// The service over HTTP: cpp-httplib's client against the server in-process.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <tuple>

#include "service/common/gzip.hpp"
#include "service/server/front_end_files.hpp"
#include "service/server/holidays.hpp"
#include "service/tests/server_fixture.hpp"

namespace tidewell::service {
namespace {
using testing::RunningService;
using testing::TempDir;

// Ten fixed bytes and a word, compared byte for byte with what the server sends back; the length
// 10 is passed because the literal holds zero bytes, at which a plain char-pointer constructor
// would stop.
const std::string kGz = std::string("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", 10) + "payload";

class ServiceTest : public ::testing::Test {
 protected:
  ServiceTest() {
    data.write("index.json", R"({"fingerprint":"f1","regions":{},"packs":{}})");
    data.write("zh-Hant/years/2025.json.gz", kGz);
    data.write("lunar-china.json.gz", kGz);
    web.write("index.html", "<!doctype html><title>Tidewell</title>");
    web.write("assets/index-abc123.js", "console.log(1)");
    web.write("assets/index-abc123.css", "body{}");
  }
  // hooks turns on the /_test routes and with_web serves the web folder; web_dir stays unset
  // otherwise, which is what makes "/" answer 404 in NoFrontEndWithoutWebDir. The port is left
  // alone here because RunningService sets it to 0.
  ServiceOptions options(bool hooks = false, bool with_web = false) const {
    ServiceOptions o;
    o.data_dir = data.path();
    if (with_web) o.web_dir = web.path();
    o.test_hooks = hooks;
    return o;
  }
  TempDir data;
  TempDir web;
};

// The ASSERT ends only this helper on a failed request, so the calling test goes on; the message
// names the transport error, and the status is printed when the CORS header is missing.
void expect_cors(const httplib::Result& res) {
  ASSERT_TRUE(res) << httplib::to_string(res.error());
  EXPECT_EQ(res->get_header_value("Access-Control-Allow-Origin"), "*") << res->status;
}

// Only the defaults of ServiceOptions are checked; no server is started.
TEST_F(ServiceTest, ListensOnLoopbackOnly) {
  ServiceOptions o;
  EXPECT_EQ(o.host, "127.0.0.1");
  EXPECT_EQ(o.port, TIDEWELL_SERVICE_DEFAULT_PORT);
}

// The client offers gzip, yet each .gz file must arrive as stored bytes with no Content-Encoding;
// the fixture's client does not decompress, so the body compared is exactly what was sent.
TEST_F(ServiceTest, ServesGzipFilesAsPlainBytes) {
  RunningService service(options());
  auto client = service.client();
  for (const char* path : {"/datapack/zh-Hant/years/2025.json.gz", "/datapack/lunar-china.json.gz"}) {
    auto res = client.Get(path, {{"Accept-Encoding", "gzip, deflate, br"}});
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->body, kGz);
    EXPECT_FALSE(res->has_header("Content-Encoding"));
    EXPECT_EQ(res->get_header_value("Content-Type"), "application/octet-stream");
    expect_cors(res);
  }
}

// The fingerprint checked is the one the fixture wrote, so this also shows the index is read from
// data_dir.
TEST_F(ServiceTest, IndexIsNeverCached) {
  RunningService service(options());
  auto res = service.client().Get("/datapack/index.json");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->get_header_value("Cache-Control"), "no-store");
  EXPECT_EQ(nlohmann::json::parse(res->body)["fingerprint"], "f1");
  expect_cors(res);
}

// HEAD on an existing data file keeps the 200 status but sends no body.
TEST_F(ServiceTest, HeadAnswersWithoutBody) {
  RunningService service(options());
  auto res = service.client().Head("/datapack/lunar-china.json.gz");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_TRUE(res->body.empty());
}

// Two kinds of 404: a missing file under /datapack and a path no route matches; only the second's
// plain-text Content-Type is checked, and both must carry CORS.
TEST_F(ServiceTest, ErrorsCarryCors) {
  RunningService service(options());
  auto client = service.client();
  auto missing = client.Get("/datapack/nope.json.gz");
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->status, 404);
  expect_cors(missing);
  auto unknown = client.Get("/no/such/path");
  ASSERT_TRUE(unknown);
  EXPECT_EQ(unknown->status, 404);
  EXPECT_EQ(unknown->get_header_value("Content-Type"), "text/plain; charset=utf-8");
  expect_cors(unknown);
}

// The request names the header in lower case while the answer is searched for If-None-Match; the
// checks are substring finds, so other methods and headers may be listed too.
TEST_F(ServiceTest, PreflightIsAnswered) {
  RunningService service(options());
  auto res = service.client().Options("/datapack/index.json",
                                      {{"Origin", "tidewell://localhost"},
                                       {"Access-Control-Request-Method", "GET"},
                                       {"Access-Control-Request-Headers", "if-none-match"}});
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 204);
  expect_cors(res);
  EXPECT_NE(res->get_header_value("Access-Control-Allow-Methods").find("GET"), std::string::npos);
  EXPECT_NE(res->get_header_value("Access-Control-Allow-Headers").find("If-None-Match"),
            std::string::npos);
}

// Each path tries to leave the served folders with dot segments, encoded dots, slashes or
// backslashes, or an empty segment; any 4xx is accepted, and the body must never hold the text
// written to a folder outside them. with_web is on so the /assets route is tried too.
TEST_F(ServiceTest, TraversalIsRefused) {
  TempDir outside;
  outside.write("secret.txt", "secret");
  RunningService service(options(false, true));
  auto client = service.client();
  for (const char* path : {"/datapack/../index.json", "/datapack/%2e%2e/%2e%2e/etc/passwd",
                           "/datapack/zh-Hant/..%2F..%2Findex.json", "/datapack/a//b",
                           "/datapack/%2Fetc%2Fpasswd", "/../../etc/passwd", "/assets/%2e%2e/index.html",
                           "/datapack/..%5c..%5cetc%5cpasswd"}) {
    auto res = client.Get(path);
    ASSERT_TRUE(res) << path;
    EXPECT_GE(res->status, 400) << path;
    EXPECT_LT(res->status, 500) << path;
    EXPECT_EQ(res->body.find("secret"), std::string::npos);
    expect_cors(res);
  }
}

// A 3000-character target must get exactly 414, while a 10000-character one may get any 4xx;
// unsupported methods get 405 and the POST answer lists the allowed methods in Allow.
TEST_F(ServiceTest, OverlongTargetsAndWrongMethodsGetPlain4xx) {
  RunningService service(options());
  auto client = service.client();
  auto longer = client.Get(("/datapack/" + std::string(3000, 'a')).c_str());
  ASSERT_TRUE(longer);
  EXPECT_EQ(longer->status, 414);
  expect_cors(longer);
  auto huge = client.Get(("/datapack/" + std::string(10000, 'a')).c_str());
  ASSERT_TRUE(huge);
  EXPECT_GE(huge->status, 400);
  EXPECT_LT(huge->status, 500);
  expect_cors(huge);
  auto post = client.Post("/datapack/index.json", "x", "text/plain");
  ASSERT_TRUE(post);
  EXPECT_EQ(post->status, 405);
  EXPECT_EQ(post->get_header_value("Allow"), "GET, HEAD, OPTIONS");
  expect_cors(post);
  auto del = client.Delete("/datapack/index.json");
  ASSERT_TRUE(del);
  EXPECT_EQ(del->status, 405);
}

// Without test_hooks every /_test route answers 404, whatever the method.
TEST_F(ServiceTest, HooksDoNotExistWithoutTheFlag) {
  RunningService service(options(false));
  auto client = service.client();
  auto post = client.Post("/_test/report", "{}", "text/plain");
  ASSERT_TRUE(post);
  EXPECT_EQ(post->status, 404);
  auto get = client.Get("/_test/reports");
  ASSERT_TRUE(get);
  EXPECT_EQ(get->status, 404);
  auto del = client.Delete("/_test/reports");
  ASSERT_TRUE(del);
  EXPECT_EQ(del->status, 404);
}

// Each report body is kept as the text sent, JSON or not and with non-ASCII characters intact, and
// GET returns them as a JSON array of strings in the order they came; DELETE empties the list.
TEST_F(ServiceTest, ReportsAreKeptInArrivalOrder) {
  RunningService service(options(true));
  auto client = service.client();
  httplib::Headers probe = {{"Origin", "tidewell://localhost"}};
  auto first = client.Post("/_test/report", probe, R"({"step":1})", "text/plain;charset=UTF-8");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->status, 204);
  expect_cors(first);
  ASSERT_TRUE(client.Post("/_test/report", probe, "plain text, not JSON", "text/plain"));
  ASSERT_TRUE(client.Post("/_test/report", probe, "{\"t\":\"潮井\"}", "text/plain"));

  auto got = client.Get("/_test/reports");
  ASSERT_TRUE(got);
  EXPECT_EQ(got->status, 200);
  auto list = nlohmann::json::parse(got->body);
  ASSERT_EQ(list, (nlohmann::json{R"({"step":1})", "plain text, not JSON", "{\"t\":\"潮井\"}"}));

  auto cleared = client.Delete("/_test/reports");
  ASSERT_TRUE(cleared);
  EXPECT_EQ(cleared->status, 204);
  EXPECT_EQ(nlohmann::json::parse(client.Get("/_test/reports")->body), nlohmann::json::array());
}

// In a child process (death test): asks for a year file on a connection
// opened before every descriptor was taken, then again once they are
// free; exits 0 when it was answered 503 with Retry-After, then 200.
[[noreturn]] void ask_with_no_descriptor_left(const ServiceOptions& options) {
  RunningService service(options);
  auto client = service.client();
  // Keep-alive makes the later requests reuse the connection opened by the first, so no new
  // connection has to be accepted for them; client and server share this process and so share the
  // descriptor limit.
  client.set_keep_alive(true);
  const auto opened = client.Get("/datapack/index.json");
  if (!opened || opened->status != 200) std::exit(2);
  rlimit files{};
  ::getrlimit(RLIMIT_NOFILE, &files);
  // The soft limit is only ever lowered, to at most 256, so the dup loop below ends after a
  // bounded number of calls: a limit of 1024 becomes 256, one of 100 stays 100.
  files.rlim_cur = std::min<rlim_t>(files.rlim_cur, 256);
  ::setrlimit(RLIMIT_NOFILE, &files);
  const int spare = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (spare < 0) std::exit(4);
  std::vector<int> held{spare};
  // dup fails once no descriptor is free, so after this loop the process, server included, holds
  // every descriptor it may open.
  for (int fd; (fd = ::dup(spare)) >= 0;) held.push_back(fd);
  // This request must be answered on the open connection while the server cannot open the year
  // file.
  const auto starved = client.Get("/datapack/zh-Hant/years/2025.json.gz");
  // Freeing them all, spare included, lets the next request read the file again.
  for (const int fd : held) ::close(fd);
  const auto again = client.Get("/datapack/zh-Hant/years/2025.json.gz");
  // Exit codes tell failures apart: 2 the first request failed, 4 no descriptor to copy, 3 a
  // request got no answer, 1 wrong answers, 0 success.
  if (!starved || !again) std::exit(3);
  // The statuses are printed so a failed run shows what came back.
  std::cerr << "answered " << starved->status << " (Retry-After: " << starved->get_header_value("Retry-After")
            << "), then " << again->status << std::endl;
  std::exit(starved->status == 503 && starved->get_header_value("Retry-After") == "1" && again->status == 200 &&
                    again->body == kGz
                ? 0
                : 1);
}

// EXPECT_EXIT runs the function in a child process, so the lowered limit and the held descriptors
// never reach other tests; the child must exit 0 and its stderr must match this pattern, with the
// parentheses escaped because it is a regular expression.
TEST_F(ServiceTest, AFileThatExistsIsNeverNotFoundWhenDescriptorsRunOut) {
  EXPECT_EXIT(ask_with_no_descriptor_left(options()), ::testing::ExitedWithCode(0),
              "cannot read a data file; answering 503 until one is read again "
              "\\(zh-Hant/years/2025.json.gz: Too many open files\\)");
}

// The web folder is served beside the data: "/" and "/index.html" give the same page, assets get a
// type from their extension, and any path without a file, the assets folder itself included, is
// 404 rather than the page.
TEST_F(ServiceTest, ServesTheBuiltFrontEnd) {
  RunningService service(options(false, true));
  auto client = service.client();
  auto root = client.Get("/");
  ASSERT_TRUE(root);
  EXPECT_EQ(root->status, 200);
  EXPECT_EQ(root->get_header_value("Content-Type"), "text/html; charset=utf-8");
  EXPECT_NE(root->body.find("<title>Tidewell</title>"), std::string::npos);
  auto page = client.Get("/index.html");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->body, root->body);
  auto script = client.Get("/assets/index-abc123.js");
  ASSERT_TRUE(script);
  EXPECT_EQ(script->status, 200);
  EXPECT_EQ(script->get_header_value("Content-Type"), "text/javascript; charset=utf-8");
  auto style = client.Get("/assets/index-abc123.css");
  ASSERT_TRUE(style);
  EXPECT_EQ(style->get_header_value("Content-Type"), "text/css; charset=utf-8");
  // No fallback to the page for unknown paths.
  for (const char* path : {"/calendar", "/assets/missing.js", "/assets/", "/assets"}) {
    auto res = client.Get(path);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 404) << path;
  }
  // The data packs are still served beside it.
  EXPECT_EQ(client.Get("/datapack/index.json")->status, 200);
  // The account service's paths stay its own: errors as {"detail"}.
  for (const auto& [path, status, detail] : {std::tuple{"/api/v1/account/nothing-here", 404, "not_found"},
                                             std::tuple{"/api/v1/account/login", 405, "method_not_allowed"}}) {
    // The account paths answer with their own JSON; parse with exceptions off gives a discarded
    // value on bad JSON, so a plain-text answer fails the comparison instead of throwing.
    auto res = client.Get(path);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, status) << path;
    EXPECT_EQ(nlohmann::json::parse(res->body, nullptr, false), (nlohmann::json{{"detail", detail}})) << path;
  }
}

// The file name's eight-character suffix makes it a hashed asset: all three requests get it
// gzipped with a year-long immutable cache header; without Accept-Encoding the plain text comes
// back, and the page stays uncompressed when only br is offered and carries no-store.
TEST_F(ServiceTest, FrontEndFilesAreCompressedOnceAndHashedOnesCachedForGood) {
  const std::string script = "export const x = 1;\n" + std::string(4000, ';');
  web.write("assets/index-BfX3k2Lq.js", script);
  RunningService service(options(false, true));
  auto client = service.client();
  for (int i = 0; i < 3; ++i) {
    auto res = client.Get("/assets/index-BfX3k2Lq.js", {{"Accept-Encoding", "gzip, deflate, br"}});
    ASSERT_TRUE(res);
    EXPECT_EQ(res->get_header_value("Content-Encoding"), "gzip");
    EXPECT_EQ(gzip_decompress(res->body), script);
    EXPECT_EQ(res->get_header_value("Cache-Control"), "public, max-age=31536000, immutable");
  }
  auto plain = client.Get("/assets/index-BfX3k2Lq.js");
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->body, script);
  EXPECT_FALSE(plain->has_header("Content-Encoding"));
  auto page = client.Get("/", {{"Accept-Encoding", "br"}});
  ASSERT_TRUE(page);
  EXPECT_FALSE(page->has_header("Content-Encoding"));  // never compressed per request
  EXPECT_EQ(page->get_header_value("Cache-Control"), "no-store");
}

// Uses the cache directly: five reads of one file cost one compression, rewriting the file with
// other content and length makes the next read compress again, a png is kept with an empty gzip
// copy and adds none, and a missing file gives an empty result.
TEST(FrontEndFiles, EachFileIsCompressedOnceUntilItChanges) {
  TempDir dir;
  const auto file = dir.write("app.js", std::string(1000, 'x'));
  FrontEndFiles files;
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(files.get(file, "text/javascript; charset=utf-8"));
  EXPECT_EQ(files.compressions(), 1u);
  dir.write("app.js", std::string(2000, 'y'));
  EXPECT_EQ((*files.get(file, "text/javascript; charset=utf-8"))->body, std::string(2000, 'y'));
  EXPECT_EQ(files.compressions(), 2u);
  const auto image = dir.write("icon.png", "png");
  EXPECT_TRUE((*files.get(image, "image/png"))->gzip.empty());
  EXPECT_EQ(files.compressions(), 2u);
  EXPECT_FALSE(files.get(dir.path() / "missing.js", "text/javascript"));
}

// The accepted names all sit under assets/ with an eight-character suffix of letters, digits, '_'
// or '-'; a six-character suffix, no suffix, or another folder is refused.
TEST(FrontEndFiles, HashedAssetNames) {
  for (const char* name : {"assets/index-BfX3k2Lq.js", "assets/index-Dn_-4xYz.css", "assets/logo-0123abcd.svg"})
    EXPECT_TRUE(is_hashed_asset(name)) << name;
  for (const char* name : {"index.html", "assets/index.js", "assets/index-abc123.js", "other/index-BfX3k2Lq.js"})
    EXPECT_FALSE(is_hashed_asset(name)) << name;
}

TEST_F(ServiceTest, NoFrontEndWithoutWebDir) {
  RunningService service(options());
  auto res = service.client().Get("/");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 404);
}

}  // namespace
}  // namespace tidewell::service

namespace tidewell::service {
namespace {
using testing::RunningService;
using testing::TempDir;

// The same fixture under another name, so the holiday endpoint tests group apart.
class HolidayEndpointTest : public ServiceTest {};

// The tag is the one HolidayDataset::from_body computes for the default text, strong rather than
// weak; it is listed in Access-Control-Expose-Headers so a page on another origin can read it.
TEST_F(HolidayEndpointTest, ServesTheDatasetWithAStrongEtag) {
  RunningService service(options());
  auto client = service.client();
  auto res = client.Get("/api/v1/holidays?schema=1");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->body, default_holiday_dataset());
  EXPECT_EQ(res->get_header_value("Content-Type"), "application/json; charset=utf-8");
  const std::string etag = res->get_header_value("ETag");
  EXPECT_EQ(etag, HolidayDataset::from_body(default_holiday_dataset()).etag);
  EXPECT_FALSE(etag.starts_with("W/"));
  EXPECT_EQ(res->get_header_value("Access-Control-Allow-Origin"), "*");
  EXPECT_NE(res->get_header_value("Access-Control-Expose-Headers").find("ETag"), std::string::npos);
  EXPECT_TRUE(accept_holiday_dataset(nlohmann::ordered_json::parse(res->body)));

  // Compressed for a client that accepts it, under the same tag.
  auto packed = client.Get("/api/v1/holidays?schema=1", {{"Accept-Encoding", "gzip, br"}});
  ASSERT_TRUE(packed);
  EXPECT_EQ(packed->get_header_value("Content-Encoding"), "gzip");
  EXPECT_EQ(gzip_decompress(packed->body), default_holiday_dataset());
  EXPECT_EQ(packed->get_header_value("ETag"), etag);
  // The gzipped and plain answers share one tag, so a tag from either gets 304 here.
  auto same = client.Get("/api/v1/holidays?schema=1", {{"Accept-Encoding", "gzip"}, {"If-None-Match", etag}});
  ASSERT_TRUE(same);
  EXPECT_EQ(same->status, 304);
}

// A matching tag gets 304 with an empty body that still repeats the tag and CORS; a tag that
// differs gets the full 200.
TEST_F(HolidayEndpointTest, AnswersNotModifiedForAMatchingTag) {
  RunningService service(options());
  auto client = service.client();
  const std::string etag = client.Get("/api/v1/holidays?schema=1")->get_header_value("ETag");
  auto same = client.Get("/api/v1/holidays?schema=1", {{"If-None-Match", etag}});
  ASSERT_TRUE(same);
  EXPECT_EQ(same->status, 304);
  EXPECT_TRUE(same->body.empty());
  EXPECT_EQ(same->get_header_value("ETag"), etag);
  EXPECT_EQ(same->get_header_value("Access-Control-Allow-Origin"), "*");
  auto other = client.Get("/api/v1/holidays?schema=1", {{"If-None-Match", "\"0000000000000000\""}});
  ASSERT_TRUE(other);
  EXPECT_EQ(other->status, 200);
  EXPECT_FALSE(other->body.empty());
}

TEST_F(HolidayEndpointTest, PreflightAllowsIfNoneMatch) {
  RunningService service(options());
  auto res = service.client().Options("/api/v1/holidays?schema=1",
                                      {{"Origin", "tidewell://localhost"},
                                       {"Access-Control-Request-Method", "GET"},
                                       {"Access-Control-Request-Headers", "if-none-match"}});
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 204);
  EXPECT_EQ(res->get_header_value("Access-Control-Allow-Origin"), "*");
  EXPECT_NE(res->get_header_value("Access-Control-Allow-Headers").find("If-None-Match"), std::string::npos);
  EXPECT_NE(res->get_header_value("Access-Control-Allow-Methods").find("GET"), std::string::npos);
}

// A missing schema parameter and schema=2 are both 400 with CORS; POST is 405 here too.
TEST_F(HolidayEndpointTest, OnlySchemaOne) {
  RunningService service(options());
  auto client = service.client();
  for (const char* path : {"/api/v1/holidays", "/api/v1/holidays?schema=2"}) {
    auto res = client.Get(path);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 400) << path;
    EXPECT_EQ(res->get_header_value("Access-Control-Allow-Origin"), "*");
  }
  auto post = client.Post("/api/v1/holidays?schema=1", "{}", "application/json");
  ASSERT_TRUE(post);
  EXPECT_EQ(post->status, 405);
}

// holidays_file replaces the built-in dataset: a copy with version 7 is served as is, while a file
// the service rejects or a path that does not exist makes the Service constructor itself throw, so
// no RunningService is needed.
TEST_F(HolidayEndpointTest, StartUpOptionChoosesTheDataset) {
  nlohmann::ordered_json d = nlohmann::ordered_json::parse(default_holiday_dataset());
  d["version"] = 7;
  const auto file = data.write("holidays-v7.json", d.dump());
  ServiceOptions o = options();
  o.holidays_file = file;
  RunningService service(o);
  auto res = service.client().Get("/api/v1/holidays?schema=1");
  ASSERT_TRUE(res);
  EXPECT_EQ(nlohmann::json::parse(res->body)["version"], 7);

  ServiceOptions broken = options();
  broken.holidays_file = data.write("broken.json", R"({"schema":1,"version":1,"coverage":{"from":2026},"regions":{"CN":{"years":{"2026":{"items":[]}}}}})");
  EXPECT_THROW(Service{broken}, std::runtime_error);
  broken.holidays_file = data.path() / "missing.json";
  EXPECT_THROW(Service{broken}, std::runtime_error);
}

// Same fixture again, for the /_test hooks.
class HooksTest : public ServiceTest {};

// Each hook route must answer 4xx without the flag, and the index and dataset served afterwards
// show that none of them changed anything.
TEST_F(HooksTest, NoHookExistsWithoutTheFlag) {
  RunningService service(options(false));
  auto client = service.client();
  auto expect_absent = [](const httplib::Result& res, const char* what) {
    ASSERT_TRUE(res) << what;
    EXPECT_GE(res->status, 400) << what;
    EXPECT_LT(res->status, 500) << what;
  };
  expect_absent(client.Put("/_test/fingerprint", "x", "text/plain"), "fingerprint");
  expect_absent(client.Post("/_test/faults", R"({"path":"/datapack/index.json","status":500})", "application/json"), "faults");
  expect_absent(client.Get("/_test/counts"), "counts");
  expect_absent(client.Put("/_test/holidays", "{}", "application/json"), "holidays");
  expect_absent(client.Post("/_test/reset", "", "text/plain"), "reset");
  // And nothing changed: the index and the dataset are as generated.
  EXPECT_EQ(nlohmann::json::parse(client.Get("/datapack/index.json")->body)["fingerprint"], "f1");
  EXPECT_EQ(client.Get("/api/v1/holidays?schema=1")->body, default_holiday_dataset());
}

// PUT replaces only the fingerprint served in the index, which stays no-store; DELETE brings back
// f1 from the file.
TEST_F(HooksTest, FingerprintChange) {
  RunningService service(options(true));
  auto client = service.client();
  ASSERT_EQ(client.Put("/_test/fingerprint", "f2", "text/plain")->status, 204);
  auto index = client.Get("/datapack/index.json");
  EXPECT_EQ(nlohmann::json::parse(index->body)["fingerprint"], "f2");
  EXPECT_EQ(index->get_header_value("Cache-Control"), "no-store");
  ASSERT_EQ(client.Delete("/_test/fingerprint")->status, 204);
  EXPECT_EQ(nlohmann::json::parse(client.Get("/datapack/index.json")->body)["fingerprint"], "f1");
}

// Three faults at once: a status for one path, an HTML page for the holiday path, which the
// request reaches with ?schema=1 added, and a 404 for a wildcard path that fires only once.
TEST_F(HooksTest, FaultsAnswerWithAStatusOrAPage) {
  RunningService service(options(true));
  auto client = service.client();
  ASSERT_EQ(client.Post("/_test/faults", R"({"path":"/datapack/index.json","status":503})", "application/json")->status, 204);
  ASSERT_EQ(client.Post("/_test/faults", R"({"path":"/api/v1/holidays","html":true})", "application/json")->status, 204);
  ASSERT_EQ(client.Post("/_test/faults", R"({"path":"/datapack/zh-Hant/*","status":404,"times":1})", "application/json")->status, 204);

  auto index = client.Get("/datapack/index.json");
  EXPECT_EQ(index->status, 503);
  EXPECT_EQ(index->get_header_value("Access-Control-Allow-Origin"), "*");
  auto page = client.Get("/api/v1/holidays?schema=1");
  // The HTML fault keeps status 200 and only swaps the body and type.
  EXPECT_EQ(page->status, 200);
  EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
  EXPECT_NE(page->body.find("<html>"), std::string::npos);
  // "times": 1 — the next request only.
  EXPECT_EQ(client.Get("/datapack/zh-Hant/years/2025.json.gz")->status, 404);
  EXPECT_EQ(client.Get("/datapack/zh-Hant/years/2025.json.gz")->status, 200);
  // Other paths are untouched.
  EXPECT_EQ(client.Get("/datapack/lunar-china.json.gz")->status, 200);

  auto listed = nlohmann::json::parse(client.Get("/_test/faults")->body);
  // Two are listed because the one-shot fault was used up by the first year request.
  EXPECT_EQ(listed.size(), 2u);
  ASSERT_EQ(client.Delete("/_test/faults")->status, 204);
  EXPECT_EQ(client.Get("/datapack/index.json")->status, 200);

  // A fault without a path, a body that is not JSON, and a status given as a string are each
  // refused with 400.
  EXPECT_EQ(client.Post("/_test/faults", R"({"status":503})", "application/json")->status, 400);
  EXPECT_EQ(client.Post("/_test/faults", "not json", "application/json")->status, 400);
  EXPECT_EQ(client.Post("/_test/faults", R"({"path":"/x","status":"503"})", "application/json")->status, 400);
}

// A hang fault holds the waiter's request; after 300 ms it must still be waiting, another request
// is answered meanwhile, and clearing the faults releases it with the normal 200.
TEST_F(HooksTest, HangHoldsTheRequestUntilReleased) {
  RunningService service(options(true));
  auto control = service.client();
  ASSERT_EQ(control.Post("/_test/faults", R"({"path":"/datapack/index.json","hang":true})", "application/json")->status, 204);
  std::atomic<bool> answered = false;
  int status = 0;
  std::thread waiter([&] {
    auto client = service.client();
    auto res = client.Get("/datapack/index.json");
    // -1 marks a request that got no answer at all.
    status = res ? res->status : -1;
    answered = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(answered);
  // The service still answers other requests meanwhile.
  EXPECT_EQ(control.Get("/datapack/lunar-china.json.gz")->status, 200);
  ASSERT_EQ(control.Delete("/_test/faults")->status, 204);
  waiter.join();
  EXPECT_TRUE(answered);
  EXPECT_EQ(status, 200);
}

// The held client waits up to 30 s, but destroying the RunningService must finish within 10 s even
// with that request held.
TEST_F(HooksTest, HangingRequestsDoNotKeepTheServiceFromStopping) {
  auto service = std::make_unique<RunningService>(options(true));
  ASSERT_EQ(service->client().Post("/_test/faults", R"({"path":"/datapack/index.json","hang":true})", "application/json")->status, 204);
  std::thread waiter([port = service->port()] {
    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(30);
    client.Get("/datapack/index.json");
  });
  // The pause gives the waiter time to reach the hang before the service goes down.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const auto start = std::chrono::steady_clock::now();
  service.reset();  // stops and joins
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  waiter.join();
}

// Counts are kept per path for data requests, missing files included; DELETE resets them to an
// empty object.
TEST_F(HooksTest, CountsRequestsPerPath) {
  RunningService service(options(true));
  auto client = service.client();
  client.Get("/datapack/index.json");
  client.Get("/datapack/index.json");
  client.Get("/datapack/lunar-china.json.gz");
  client.Get("/datapack/missing.json.gz");
  client.Options("/datapack/index.json");   // preflights are not counted
  client.Get("/_test/reports");             // nor are the hooks
  auto counts = nlohmann::json::parse(client.Get("/_test/counts")->body);
  EXPECT_EQ(counts, (nlohmann::json{{"/datapack/index.json", 2},
                                    {"/datapack/lunar-china.json.gz", 1},
                                    {"/datapack/missing.json.gz", 1}}));
  ASSERT_EQ(client.Delete("/_test/counts")->status, 204);
  EXPECT_EQ(nlohmann::json::parse(client.Get("/_test/counts")->body), nlohmann::json::object());
}

// A new dataset gets a new tag, so the old tag no longer matches; any text is served as sent, and
// DELETE restores the start-up dataset with its original tag.
TEST_F(HooksTest, SwapsTheHolidayDataset) {
  RunningService service(options(true));
  auto client = service.client();
  const std::string before = client.Get("/api/v1/holidays?schema=1")->get_header_value("ETag");
  nlohmann::ordered_json newer = nlohmann::ordered_json::parse(default_holiday_dataset());
  newer["version"] = 7;
  ASSERT_EQ(client.Put("/_test/holidays", newer.dump(), "application/json")->status, 204);
  auto res = client.Get("/api/v1/holidays?schema=1", {{"If-None-Match", before}});
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);  // a new dataset, a new tag
  EXPECT_EQ(nlohmann::json::parse(res->body)["version"], 7);
  const std::string after = res->get_header_value("ETag");
  EXPECT_NE(after, before);
  EXPECT_EQ(client.Get("/api/v1/holidays?schema=1", {{"If-None-Match", after}})->status, 304);
  // Any text, even one that fails acceptance, for the page's rejection tests.
  ASSERT_EQ(client.Put("/_test/holidays", "not json at all", "text/plain")->status, 204);
  EXPECT_EQ(client.Get("/api/v1/holidays?schema=1")->body, "not json at all");
  ASSERT_EQ(client.Delete("/_test/holidays")->status, 204);
  EXPECT_EQ(client.Get("/api/v1/holidays?schema=1")->get_header_value("ETag"), before);
}

// Reset undoes every kind of change made here: reports, fingerprint, holiday dataset and faults;
// the 500 fault on lunar-china is gone, so the file answers 200.
TEST_F(HooksTest, ResetRestoresTheStartUpState) {
  RunningService service(options(true));
  auto client = service.client();
  client.Post("/_test/report", "r", "text/plain");
  client.Put("/_test/fingerprint", "f9", "text/plain");
  client.Put("/_test/holidays", "x", "text/plain");
  client.Post("/_test/faults", R"({"path":"/datapack/lunar-china.json.gz","status":500})", "application/json");
  client.Get("/datapack/index.json");
  ASSERT_EQ(client.Post("/_test/reset", "", "text/plain")->status, 204);
  EXPECT_EQ(nlohmann::json::parse(client.Get("/_test/reports")->body), nlohmann::json::array());
  EXPECT_EQ(nlohmann::json::parse(client.Get("/datapack/index.json")->body)["fingerprint"], "f1");
  EXPECT_EQ(client.Get("/api/v1/holidays?schema=1")->body, default_holiday_dataset());
  EXPECT_EQ(client.Get("/datapack/lunar-china.json.gz")->status, 200);
}

}  // namespace
}  // namespace tidewell::service
