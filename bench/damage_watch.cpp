// What reaches the screen, and when: watches the X server's Damage extension
// on the root window (which also reports what is drawn into every window
// below it) and prints one line per damaged rectangle as it arrives:
//   <epoch ms> <x> <y> <width> <height>     (root coordinates)
// after a first line "ready" once the watch is in place. The input bench
// (bench/input_bench.py) reads the lines to time an input to the screen; the
// time is taken on arrival, in this small process of its own, so the bench's
// own work never delays it.
//   bench_damage_watch            (on $DISPLAY; ends when its output closes)
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <cstdio>
#include <ctime>

namespace {

double epoch_ms() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

}  // namespace

int main() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "bench_damage_watch: no X display\n");
    return 2;
  }
  int event_base = 0;
  int error_base = 0;
  if (!XDamageQueryExtension(display, &event_base, &error_base)) {
    std::fprintf(stderr, "bench_damage_watch: the X server has no Damage extension\n");
    return 2;
  }
  // Raw rectangles: one event for every drawing, none to acknowledge.
  XDamageCreate(display, DefaultRootWindow(display), XDamageReportRawRectangles);
  XSync(display, False);
  std::printf("ready\n");
  std::fflush(stdout);
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    const double at = epoch_ms();
    if (event.type != event_base + XDamageNotify) continue;
    const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
    // A closed pipe (the bench has ended) ends the watch.
    if (std::printf("%.3f %d %d %d %d\n", at, damage.area.x, damage.area.y, damage.area.width,
                    damage.area.height) < 0 ||
        std::fflush(stdout) != 0)
      return 0;
  }
}
