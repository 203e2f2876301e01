#include "service/datagen/astro.hpp"

#include <libnova/libnova.h>

#include <cmath>

namespace tidewell::datagen {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;
constexpr double kArcsec = 1.0 / 3600.0;
constexpr double kJ2000 = 2451545.0;
// Truncation of libnova's ELP 2000-82B series, in radians.
constexpr double kMoonSeriesPrecision = 1e-8;

double normalize(double degrees) {
  double x = std::fmod(degrees, 360.0);
  return x < 0 ? x + 360.0 : x;
}

double signed_angle(double degrees) {
  double x = normalize(degrees);
  return x > 180.0 ? x - 360.0 : x;
}

// Ecliptic coordinates (degrees) of J2000 carried to the mean ecliptic and
// equinox of date: Meeus eq. 21.5 with the starting epoch J2000 (T = 0).
void precess_from_j2000(double jd_tt, double& longitude, double& latitude) {
  const double t = (jd_tt - kJ2000) / 36525.0;
  const double eta = (47.0029 * t - 0.03302 * t * t + 0.000060 * t * t * t) * kArcsec * kDeg;
  const double pi = (174.876384 + (-869.8089 * t + 0.03536 * t * t) * kArcsec) * kDeg;
  const double p = (5029.0966 * t + 1.11113 * t * t - 0.000006 * t * t * t) * kArcsec * kDeg;
  const double l0 = longitude * kDeg;
  const double b0 = latitude * kDeg;
  const double a = std::cos(eta) * std::cos(b0) * std::sin(pi - l0) - std::sin(eta) * std::sin(b0);
  const double b = std::cos(b0) * std::cos(pi - l0);
  const double c = std::cos(eta) * std::sin(b0) + std::sin(eta) * std::cos(b0) * std::sin(pi - l0);
  longitude = normalize((p + pi - std::atan2(a, b)) / kDeg);
  latitude = std::asin(c) / kDeg;
}

// Geometric longitude of the Sun of date (degrees) and its distance (AU).
void sun_of_date(double jd_tt, double& longitude, double& distance) {
  ln_helio_posn sun;
  ln_get_solar_geom_coords(jd_tt, &sun);
  double latitude = sun.B;
  longitude = sun.L;
  precess_from_j2000(jd_tt, longitude, latitude);
  distance = sun.R;
}

double moon_of_date(double jd_tt) {
  ln_lnlat_posn moon;
  ln_get_lunar_ecl_coords(jd_tt, &moon, kMoonSeriesPrecision);
  double longitude = moon.lng;
  double latitude = moon.lat;
  precess_from_j2000(jd_tt, longitude, latitude);
  return longitude;
}

double aberration(double distance_au) { return 20.4898 * kArcsec / distance_au; }

}  // namespace

double julian_day(int year, int month, double day) {
  // Meeus eq. 7.1, Gregorian calendar.
  if (month <= 2) {
    year -= 1;
    month += 12;
  }
  const int a = year / 100;
  const int b = 2 - a + a / 4;
  return std::floor(365.25 * (year + 4716)) + std::floor(30.6001 * (month + 1)) + day + b - 1524.5;
}

double delta_t_seconds(double y) {
  // Espenak and Meeus, "Polynomial expressions for Delta T" (NASA eclipse
  // web site), the branches from 1900 on; the first serves earlier years.
  if (y < 1920) {
    const double t = y - 1900;
    return -2.79 + 1.494119 * t - 0.0598939 * t * t + 0.0061966 * t * t * t - 0.000197 * t * t * t * t;
  }
  if (y < 1941) {
    const double t = y - 1920;
    return 21.20 + 0.84493 * t - 0.0761 * t * t + 0.0020936 * t * t * t;
  }
  if (y < 1961) {
    const double t = y - 1950;
    return 29.07 + 0.407 * t - t * t / 233 + t * t * t / 2547;
  }
  if (y < 1986) {
    const double t = y - 1975;
    return 45.45 + 1.067 * t - t * t / 260 - t * t * t / 718;
  }
  if (y < 2005) {
    const double t = y - 2000;
    return 63.86 + 0.3345 * t - 0.060374 * t * t + 0.0017275 * t * t * t +
           0.000651814 * t * t * t * t + 0.00002373599 * t * t * t * t * t;
  }
  if (y < 2050) {
    const double t = y - 2000;
    return 62.92 + 0.32217 * t + 0.005589 * t * t;
  }
  const double u = (y - 1820) / 100;
  if (y < 2150) return -20 + 32 * u * u - 0.5628 * (2150 - y);
  return -20 + 32 * u * u;
}

namespace {
double decimal_year(double jd) { return 2000.0 + (jd - kJ2000) / 365.25; }
}  // namespace

double tt_to_ut(double jd_tt) { return jd_tt - delta_t_seconds(decimal_year(jd_tt)) / 86400.0; }
double ut_to_tt(double jd_ut) { return jd_ut + delta_t_seconds(decimal_year(jd_ut)) / 86400.0; }

double sun_apparent_longitude(double jd_tt) {
  double longitude, distance;
  sun_of_date(jd_tt, longitude, distance);
  ln_nutation nutation;
  ln_get_nutation(jd_tt, &nutation);
  return normalize(longitude + nutation.longitude - aberration(distance));
}

double moon_sun_elongation(double jd_tt) {
  // Nutation in longitude shifts both bodies alike and cancels.
  double sun, distance;
  sun_of_date(jd_tt, sun, distance);
  return signed_angle(moon_of_date(jd_tt) - (sun - aberration(distance)));
}

double sun_longitude_moment(double longitude, double jd) {
  // Newton's method with the mean motion as slope; the true slope differs by
  // under 4%, so each step gains more than a decimal digit.
  constexpr double kMeanMotion = 360.0 / 365.242189;  // degrees per day
  for (int i = 0; i < 50; ++i) {
    const double step = signed_angle(longitude - sun_apparent_longitude(jd)) / kMeanMotion;
    jd += step;
    if (std::fabs(step) < 1e-7) break;  // ~0.01 s
  }
  return jd;
}

double new_moon_near(double jd) {
  // Secant method on the elongation, from the guess and a point a minute on.
  double x0 = jd, x1 = jd + 1.0 / 1440.0;
  double f0 = moon_sun_elongation(x0), f1 = moon_sun_elongation(x1);
  // A far guess: first step with the mean synodic rate.
  if (std::fabs(f0) > 20) {
    x0 = jd - f0 / (360.0 / 29.530588861);
    x1 = x0 + 1.0 / 1440.0;
    f0 = moon_sun_elongation(x0);
    f1 = moon_sun_elongation(x1);
  }
  for (int i = 0; i < 50 && f1 != f0; ++i) {
    const double x2 = x1 - f1 * (x1 - x0) / (f1 - f0);
    x0 = x1;
    f0 = f1;
    x1 = x2;
    if (std::fabs(x1 - x0) < 1e-7) break;
    f1 = moon_sun_elongation(x1);
  }
  return x1;
}

std::vector<TermMoment> solar_terms(int first_year, int last_year) {
  std::vector<TermMoment> terms;
  for (int year = first_year; year <= last_year; ++year) {
    for (int n = 0; n < kTermCount; ++n) {
      // 小寒 falls near 5 January; the terms follow about 15.2 days apart.
      const double guess = julian_day(year, 1, 5.5) + n * 15.2184;
      terms.push_back({year, n, sun_longitude_moment(term_longitude(n), guess)});
    }
  }
  return terms;
}

std::vector<double> new_moons(double jd_from, double jd_to) {
  // Meeus eq. 49.1 (mean new moon) gives the guess for lunation k.
  constexpr double kSynodic = 29.530588861;
  std::vector<double> moons;
  double k = std::floor((jd_from - 2451550.09766) / kSynodic) - 1;
  for (;; k += 1) {
    const double t = k / 1236.85;
    const double mean = 2451550.09766 + kSynodic * k + 0.00015437 * t * t;
    if (mean > jd_to + 2) break;
    const double moment = new_moon_near(mean);
    if (moment >= jd_from && moment < jd_to) moons.push_back(moment);
  }
  return moons;
}

long local_day(double jd_tt, int offset_hours) {
  const double jd_local = tt_to_ut(jd_tt) + offset_hours / 24.0;
  // JD n.5 is local midnight of the day whose Julian Day Number is n + 1.
  return static_cast<long>(std::floor(jd_local + 0.5)) - 2440588;
}

int local_minutes(double jd_tt, int offset_hours) {
  const double jd_local = tt_to_ut(jd_tt) + offset_hours / 24.0 + 0.5;
  const double fraction = jd_local - std::floor(jd_local);
  return static_cast<int>(std::floor(fraction * 1440.0 + 1e-9)) % 1440;
}

}  // namespace tidewell::datagen
