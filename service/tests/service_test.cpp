// The service over HTTP: cpp-httplib's client against the server in-process.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "service/tests/server_fixture.hpp"

namespace tidewell::service {
namespace {
using testing::RunningService;
using testing::TempDir;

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

void expect_cors(const httplib::Result& res) {
  ASSERT_TRUE(res) << httplib::to_string(res.error());
  EXPECT_EQ(res->get_header_value("Access-Control-Allow-Origin"), "*") << res->status;
}

TEST_F(ServiceTest, ListensOnLoopbackOnly) {
  ServiceOptions o;
  EXPECT_EQ(o.host, "127.0.0.1");
  EXPECT_EQ(o.port, 18790);
}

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

TEST_F(ServiceTest, IndexIsNeverCached) {
  RunningService service(options());
  auto res = service.client().Get("/datapack/index.json");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->get_header_value("Cache-Control"), "no-store");
  EXPECT_EQ(nlohmann::json::parse(res->body)["fingerprint"], "f1");
  expect_cors(res);
}

TEST_F(ServiceTest, HeadAnswersWithoutBody) {
  RunningService service(options());
  auto res = service.client().Head("/datapack/lunar-china.json.gz");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_TRUE(res->body.empty());
}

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
}

TEST_F(ServiceTest, NoFrontEndWithoutWebDir) {
  RunningService service(options());
  auto res = service.client().Get("/");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 404);
}

}  // namespace
}  // namespace tidewell::service
