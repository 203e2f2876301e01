// The stand-in's account store: a 200-item push and a 500-item pull page on
// an account of 7,000 records, and one Argon2id sign-in. In process, on a
// temporary SQLite file (WAL), as a request's handler would run them.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>
#include <random>
#include <string>

#include "service/server/account/accounts.hpp"

namespace {
using nlohmann::json;
using tidewell::service::account::Accounts;
using tidewell::service::account::Storage;

// 7,000 records are pushed in batches of kPushItems, so the fixture makes 7000 / 200 = 35 pushes,
// with ids EVENT-0 through EVENT-6999.
constexpr int kRecords = 7000;
constexpr int kPushItems = 200;
constexpr const char* kEmail = "bench@example.com";
constexpr const char* kPassword = "a fine long passphrase";

// Each field value is wrapped as {"v": value, "t": t}, and every field of one event shares the
// same t, so events built with a higher t differ only in their stamps.
json event_fields(int n, int64_t t) {
  auto e = [t](json v) { return json{{"v", std::move(v)}, {"t", t}}; };
  return {{"title", e("Event " + std::to_string(n))}, {"isAllDay", e(false)}, {"start", e("2026-03-15")},
          {"startMinutes", e(540)}, {"end", e("2026-03-15")}, {"endMinutes", e(600)},
          {"timeZoneID", e("Asia/Taipei")}, {"recurrence", e("weekly")}, {"category", e("work")},
          {"excludedDates", e(nullptr)}, {"repeatUntil", e(nullptr)}, {"alarmOffsetMinutes", e(15)},
          {"location", e("Room 4")}, {"url", e(nullptr)}, {"tagsRaw", e("bench")}, {"colorToken", e(nullptr)},
          {"notes", e("A note of some length, as users write them.")}};
}

// Ids run from first to first + count - 1: items(3000, 200, t) gives EVENT-3000 through
// EVENT-3199, wrapped in an {"items": [...]} object.
json items(int first, int count, int64_t t) {
  json list = json::array();
  for (int i = first; i < first + count; ++i)
    list.push_back({{"kind", "event"}, {"id", "EVENT-" + std::to_string(i)}, {"fields", event_fields(i, t)}});
  return {{"items", std::move(list)}};
}

// On Linux ru_maxrss is in kilobytes, so dividing by 1024 gives megabytes. It is the process's
// peak so far, so it includes the fixture's setup and any earlier benchmark.
double peak_rss_mb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// One account with 7,000 records, shared by the benchmarks.
struct Fixture {
  // The random suffix keeps concurrent runs from sharing one directory.
  std::filesystem::path dir;
  std::unique_ptr<Accounts> accounts;
  std::string auth;
  // The sign-in body keeps an empty code; only the registration copy gets the mailed code.
  json login;

  // The order matters: the code must be sent before it is read from the hooks, registration needs
  // that code, and the pushes need the token that registration returns.
  Fixture() {
    std::random_device rd;
    dir = std::filesystem::temp_directory_path() / ("tidewell-account-bench-" + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    accounts = std::make_unique<Accounts>(Storage{(dir / "accounts.sqlite").string(), dir / "accounts.sqlite.key"}, true);
    accounts->codes().send({{"email", kEmail}, {"purpose", "register"}});
    const std::string code = accounts->hooks()->mail_to(kEmail).back()["code"];
    login = {{"email", kEmail}, {"password", kPassword}, {"code", ""}, {"device_key", "BENCH"},
             {"device_name", "bench"}, {"platform", "linux"}};
    json body = login;
    body["code"] = code;
    auth = "Account " + accounts->sign_in().register_account(body).body["token"].get<std::string>();
    // Every seeding push carries t = 1.
    for (int first = 0; first < kRecords; first += kPushItems) accounts->sync().push(auth, items(first, kPushItems, 1));
  }
  // Accounts is destroyed before its directory is removed, and the error_code overload keeps a
  // failed removal from throwing out of the destructor.
  ~Fixture() {
    accounts.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

// The function-local static is built on first use and shared by all three benchmarks, so seeding
// runs once per process.
Fixture& fixture() {
  static Fixture f;
  return f;
}

void BM_Push200ChangedItems(benchmark::State& state) {
  Fixture& f = fixture();
  // t starts above the seed's 1 and rises on each iteration, so every push rewrites EVENT-3000 to
  // EVENT-3199 with a stamp higher than any before it.
  int64_t t = 2;
  for (auto _ : state) {
    const auto answer = f.accounts->sync().push(f.auth, items(3000, kPushItems, t++));
    if (answer.status != 200) state.SkipWithError("push failed");
  }
  state.SetItemsProcessed(state.iterations() * kPushItems);
  state.counters["peak_rss_mb"] = peak_rss_mb();
}
BENCHMARK(BM_Push200ChangedItems)->Unit(benchmark::kMillisecond);

void BM_Pull500ItemPage(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) {
    const auto answer = f.accounts->sync().pull(f.auth, "1000");
    // The account holds 7,000 records, so any answer that is not exactly 500 items marks the run
    // as failed.
    if (answer.body["items"].size() != 500) state.SkipWithError("not a full page");
  }
  state.SetItemsProcessed(state.iterations() * 500);
  state.counters["peak_rss_mb"] = peak_rss_mb();
}
BENCHMARK(BM_Pull500ItemPage)->Unit(benchmark::kMillisecond);

void BM_Argon2idSignIn(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) {
    // The login body still has its empty code.
    const auto answer = f.accounts->sign_in().login(f.login);
    if (answer.status != 200) state.SkipWithError("sign-in failed");
  }
  state.counters["peak_rss_mb"] = peak_rss_mb();
}
BENCHMARK(BM_Argon2idSignIn)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
