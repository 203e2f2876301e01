// Draws the four icon designs (256 px) and the default design's bundle sizes
// (16 to 256 px; the 256 px one is the default design itself).
// Each size is drawn from the shapes, not scaled down from a bitmap, so the
// small sizes stay sharp. Run from the repository root after changing a design:
//   g++ -std=c++20 -O2 icons/draw_designs.cpp $(pkg-config --cflags --libs cairo) -o /tmp/draw_designs
//   /tmp/draw_designs icons
// The PNGs are committed; the build only embeds them.
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

namespace {

constexpr double kPi = 3.14159265358979323846;

void rounded_square(cairo_t* cr, double inset, double radius) {
  const double a = inset, b = 256 - inset;
  cairo_new_sub_path(cr);
  cairo_arc(cr, b - radius, a + radius, radius, -kPi / 2, 0);
  cairo_arc(cr, b - radius, b - radius, radius, 0, kPi / 2);
  cairo_arc(cr, a + radius, b - radius, radius, kPi / 2, kPi);
  cairo_arc(cr, a + radius, a + radius, radius, kPi, 3 * kPi / 2);
  cairo_close_path(cr);
}

void vertical_gradient(cairo_t* cr, double r1, double g1, double b1, double r2, double g2, double b2) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, 256);
  cairo_pattern_add_color_stop_rgb(p, 0, r1, g1, b1);
  cairo_pattern_add_color_stop_rgb(p, 1, r2, g2, b2);
  cairo_set_source(cr, p);
  cairo_pattern_destroy(p);
}

// A crescent: a disc with a second, offset disc cut away.
void crescent(cairo_t* cr, double cx, double cy, double r, double dx, double dy, double cut) {
  cairo_push_group(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_arc(cr, cx + dx, cy + dy, r * cut, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_pop_group_to_source(cr);
  cairo_paint(cr);
}

void wave(cairo_t* cr, double y, double amplitude, double width) {
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr, 40, y);
  for (int i = 0; i < 4; ++i) {
    const double x = 40 + i * 44;
    cairo_curve_to(cr, x + 11, y - amplitude, x + 33, y - amplitude, x + 44, y);
  }
  cairo_stroke(cr);
}

// Tide under the moon: the default design.
void draw_default(cairo_t* cr) {
  rounded_square(cr, 8, 52);
  vertical_gradient(cr, 0.07, 0.42, 0.53, 0.02, 0.20, 0.33);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0.99, 0.80, 0.36);
  crescent(cr, 128, 92, 50, 24, -14, 0.86);
  cairo_set_source_rgb(cr, 0.93, 0.98, 1.0);
  wave(cr, 168, 22, 15);
  cairo_set_source_rgba(cr, 0.93, 0.98, 1.0, 0.6);
  wave(cr, 204, 18, 11);
}

void star(cairo_t* cr, double cx, double cy, double r) {
  cairo_move_to(cr, cx, cy - r);
  cairo_curve_to(cr, cx, cy, cx, cy, cx + r, cy);
  cairo_curve_to(cr, cx, cy, cx, cy, cx, cy + r);
  cairo_curve_to(cr, cx, cy, cx, cy, cx - r, cy);
  cairo_curve_to(cr, cx, cy, cx, cy, cx, cy - r);
  cairo_close_path(cr);
  cairo_fill(cr);
}

// A swallow crossing a full night sky.
void draw_nightflight(cairo_t* cr) {
  rounded_square(cr, 8, 52);
  vertical_gradient(cr, 0.10, 0.09, 0.33, 0.25, 0.13, 0.42);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0.98, 0.93, 0.78);
  cairo_arc(cr, 164, 96, 50, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  star(cr, 62, 66, 13);
  star(cr, 92, 120, 7);
  star(cr, 200, 178, 8);
  // The swallow: swept wings and a forked tail, dark against the moon.
  cairo_set_source_rgb(cr, 0.07, 0.06, 0.20);
  cairo_move_to(cr, 70, 196);
  cairo_curve_to(cr, 104, 168, 132, 150, 150, 112);
  cairo_curve_to(cr, 150, 140, 160, 156, 198, 150);
  cairo_curve_to(cr, 170, 166, 150, 170, 140, 178);
  cairo_line_to(cr, 120, 214);
  cairo_line_to(cr, 118, 186);
  cairo_close_path(cr);
  cairo_fill(cr);
}

// A tear-off almanac page: red header, a sun disc and the day's lines.
void draw_almanac(cairo_t* cr) {
  rounded_square(cr, 20, 36);
  cairo_set_source_rgb(cr, 0.99, 0.96, 0.88);
  cairo_fill_preserve(cr);
  cairo_clip(cr);
  cairo_set_source_rgb(cr, 0.78, 0.12, 0.14);
  cairo_rectangle(cr, 0, 0, 256, 84);
  cairo_fill(cr);
  cairo_reset_clip(cr);
  cairo_set_source_rgb(cr, 0.99, 0.96, 0.88);
  for (double x : {82.0, 174.0}) {
    cairo_arc(cr, x, 52, 12, 0, 2 * kPi);
    cairo_fill(cr);
  }
  cairo_set_source_rgb(cr, 0.78, 0.12, 0.14);
  cairo_arc(cr, 128, 150, 40, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0.35, 0.26, 0.20);
  cairo_set_line_width(cr, 10);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr, 72, 212);
  cairo_line_to(cr, 184, 212);
  cairo_stroke(cr);
  rounded_square(cr, 20, 36);
  cairo_set_source_rgb(cr, 0.55, 0.10, 0.10);
  cairo_set_line_width(cr, 6);
  cairo_stroke(cr);
}

// An ink brush circle on rice paper with a red seal.
void draw_inkwash(cairo_t* cr) {
  rounded_square(cr, 8, 52);
  cairo_set_source_rgb(cr, 0.96, 0.94, 0.89);
  cairo_fill(cr);
  // The brush stroke thickens and thins around the circle, open at the top right.
  cairo_set_source_rgb(cr, 0.08, 0.08, 0.09);
  const double cx = 124, cy = 132, r = 76;
  const double start = -kPi / 3, sweep = 1.78 * kPi;
  const int steps = 180;
  for (int i = 0; i <= steps; ++i) {
    const double t = static_cast<double>(i) / steps;
    const double angle = start + sweep * t;
    const double width = 7 + 20 * std::sin(kPi * std::pow(t, 0.7));
    cairo_arc(cr, cx + r * std::cos(angle), cy + r * std::sin(angle), width / 2, 0, 2 * kPi);
    cairo_fill(cr);
  }
  cairo_set_source_rgb(cr, 0.80, 0.13, 0.12);
  cairo_rectangle(cr, 168, 168, 46, 46);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0.96, 0.94, 0.89);
  cairo_set_line_width(cr, 5);
  cairo_move_to(cr, 180, 180);
  cairo_line_to(cr, 202, 180);
  cairo_move_to(cr, 191, 178);
  cairo_line_to(cr, 191, 204);
  cairo_stroke(cr);
}

bool write(const std::function<void(cairo_t*)>& draw, int size, const std::string& path) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, size / 256.0, size / 256.0);
  draw(cr);
  cairo_destroy(cr);
  const bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  if (!ok) std::fprintf(stderr, "cannot write %s\n", path.c_str());
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string dir = argc > 1 ? argv[1] : "icons";
  bool ok = write(draw_default, 256, dir + "/designs/default.png") &&
            write(draw_nightflight, 256, dir + "/designs/nightflight.png") &&
            write(draw_almanac, 256, dir + "/designs/almanac.png") &&
            write(draw_inkwash, 256, dir + "/designs/inkwash.png");
  for (int size : {16, 24, 32, 48, 64, 256})
    ok = ok && write(draw_default, size, dir + "/bundle/" + std::to_string(size) + ".png");
  return ok ? 0 : 1;
}
