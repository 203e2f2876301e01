// A bare WebKitGTK window for the start-up benchmark: loads one address and
// prints one JSON line: milliseconds from its start to the start of the
// page's load, to its first contentful paint and to a labelled calendar grid, then the resident memory
// (kB) of itself and the engine's processes below it, taken SETTLE seconds
// after its start (or a second after the labelled grid, if later; at once
// when SETTLE is 0), and its
// start as epoch milliseconds (so a caller can count from the spawn).
//   bench_window URL [never|default] [SETTLE]   (the hardware-acceleration policy)
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

gint64 g_started_us = 0;
double g_page_start_ms = -1;
double g_first_paint_ms = -1;
double g_labelled_ms = -1;
double g_settle_ms = 0;

// What the page reports: its paint entry and whether a grid cell has a label,
// as epoch milliseconds (0 while not yet).
constexpr const char* kProbe = R"JS(
(() => {
  const paint = performance.getEntriesByName("first-contentful-paint")[0];
  const label = [...document.querySelectorAll(".grid .cell:not(.out) > span:not(.hol)")]
    .some((span) => span.textContent.trim() !== "");
  return JSON.stringify({ origin: performance.timeOrigin,
                          paint: paint ? performance.timeOrigin + paint.startTime : 0,
                          labelled: label ? Date.now() : 0 });
})()
)JS";

long rss_kb(int pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return 0;
}

// This process and every process below it.
long tree_rss_kb(int root) {
  std::map<int, std::vector<int>> children;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    const size_t close = text.rfind(')');
    if (close == std::string::npos) continue;
    int parent = 0;
    std::sscanf(text.c_str() + close + 2, "%*c %d", &parent);
    children[parent].push_back(std::stoi(name));
  }
  long total = 0;
  std::vector<int> queue{root};
  while (!queue.empty()) {
    const int pid = queue.back();
    queue.pop_back();
    total += rss_kb(pid);
    for (int child : children[pid]) queue.push_back(child);
  }
  return total;
}

void finish() {
  std::printf(
      "{\"page_start_ms\": %.1f, \"first_paint_ms\": %.1f, \"labelled_ms\": %.1f, \"rss_kb\": %ld, "
      "\"started_epoch_ms\": %.1f}\n",
      g_page_start_ms, g_first_paint_ms, g_labelled_ms, tree_rss_kb(getpid()), g_started_us / 1000.0);
  std::fflush(stdout);
  std::exit(0);
}

void probe(WebKitWebView* view);

void on_probe(GObject* object, GAsyncResult* result, gpointer) {
  auto* view = WEBKIT_WEB_VIEW(object);
  JSCValue* value = webkit_web_view_evaluate_javascript_finish(view, result, nullptr);
  if (value) {
    char* text = jsc_value_to_string(value);
    double origin = 0, paint = 0, labelled = 0;
    if (const char* o = std::strstr(text, "\"origin\":")) origin = std::strtod(o + 9, nullptr);
    if (const char* p = std::strstr(text, "\"paint\":")) paint = std::strtod(p + 8, nullptr);
    if (const char* l = std::strstr(text, "\"labelled\":")) labelled = std::strtod(l + 11, nullptr);
    const double started_ms = g_started_us / 1000.0;
    if (origin > 0 && g_page_start_ms < 0) g_page_start_ms = origin - started_ms;
    if (paint > 0 && g_first_paint_ms < 0) g_first_paint_ms = paint - started_ms;
    if (labelled > 0 && g_labelled_ms < 0) g_labelled_ms = labelled - started_ms;
    g_free(text);
    g_object_unref(value);
  }
  if (g_labelled_ms >= 0 && g_first_paint_ms >= 0) {
    const double since_start_ms = (g_get_real_time() - g_started_us) / 1000.0;
    // SETTLE 0: times only, the memory figure is not wanted.
    const double wait_ms = g_settle_ms > 0 ? std::max(1000.0, g_settle_ms - since_start_ms) : 0;
    g_timeout_add(static_cast<guint>(wait_ms), +[](gpointer) -> gboolean { finish(); return G_SOURCE_REMOVE; }, nullptr);
    return;
  }
  // Seldom: the start bench takes its times from the page's own observer,
  // and a busy probe would slow the page it compares.
  g_timeout_add(100, +[](gpointer view) -> gboolean { probe(WEBKIT_WEB_VIEW(view)); return G_SOURCE_REMOVE; }, view);
}

void probe(WebKitWebView* view) {
  webkit_web_view_evaluate_javascript(view, kProbe, -1, nullptr, nullptr, nullptr, on_probe, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  g_started_us = g_get_real_time();
  gtk_init(&argc, &argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_window URL [never|default] [SETTLE]\n");
    return 2;
  }
  if (argc > 3) g_settle_ms = std::strtod(argv[3], nullptr) * 1000;
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1100, 760);
  auto* view = WEBKIT_WEB_VIEW(webkit_web_view_new());
  if (argc > 2 && std::string(argv[2]) == "never") {
    webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(view),
                                                     WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  }
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  gtk_widget_show_all(window);
  webkit_web_view_load_uri(view, argv[1]);
  probe(view);
  g_timeout_add_seconds(60, +[](gpointer) -> gboolean { finish(); return G_SOURCE_REMOVE; }, nullptr);
  gtk_main();
}
