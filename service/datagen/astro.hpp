// Sun and Moon for the calendar: solar terms and new moons.
//
// Ephemeris: libnova (Debian's libnova-dev): VSOP87 for the Sun
// (ln_get_solar_geom_coords) and ELP 2000-82B for the Moon
// (ln_get_lunar_ecl_coords, series truncated at 1e-8 rad, well under 0.01").
// libnova gives both in the ecliptic of J2000; they are carried to the mean
// ecliptic and equinox of date with the IAU 1976 precession in ecliptic
// coordinates (Meeus, Astronomical Algorithms, 2nd ed., eq. 21.5), then
// nutation in longitude (libnova, IAU 1980) and the Sun's annual aberration
// (-20.4898"/R) give apparent longitudes. Universal Time comes from
// Terrestrial Time with the Espenak-Meeus polynomial expressions for Delta T.
// libnova caches its last results in static variables: call these functions
// from one thread at a time.
#pragma once

#include <vector>

namespace tidewell::datagen {

// Julian day (Terrestrial Time) of a Gregorian calendar instant (UT or TT
// alike: the scale is the caller's).
double julian_day(int year, int month, double day_with_fraction);
// Delta T = TT - UT in seconds at a decimal year (Espenak and Meeus).
double delta_t_seconds(double decimal_year);
// JD(UT) of a JD(TT), and the reverse.
double tt_to_ut(double jd_tt);
double ut_to_tt(double jd_ut);

// Apparent geocentric ecliptic longitude of the Sun, degrees [0, 360).
double sun_apparent_longitude(double jd_tt);
// Apparent longitude of the Moon minus that of the Sun, degrees (-180, 180].
double moon_sun_elongation(double jd_tt);

// The instant (JD TT) at which the Sun's apparent longitude reaches
// `longitude` degrees, searched near jd_guess (within some weeks).
double sun_longitude_moment(double longitude, double jd_guess);
// The instant (JD TT) of the new moon nearest to jd_guess (within ~10 days).
double new_moon_near(double jd_guess);

// The 24 solar terms of a Gregorian year in date order, starting with
// 小寒 (Minor Cold, 285 degrees): term n has longitude (285 + 15 n) mod 360.
// Even n are sectional terms (節), odd n principal terms (中氣).
constexpr int kTermCount = 24;
inline double term_longitude(int n) { return static_cast<double>((285 + 15 * n) % 360); }
inline bool is_principal_term(int n) { return n % 2 == 1; }

struct TermMoment {
  int year;      // the Gregorian year whose list it belongs to
  int index;     // 0-23, as above
  double jd_tt;  // the instant
};
// The terms of every year in [first_year, last_year], in time order.
std::vector<TermMoment> solar_terms(int first_year, int last_year);

// Every new moon (JD TT) in [jd_from, jd_to), in time order.
std::vector<double> new_moons(double jd_from, double jd_to);

// The day number (days since 1970-01-01) of the local calendar date of an
// instant in a zone `offset_hours` east of UTC.
long local_day(double jd_tt, int offset_hours);
// Local wall time of an instant as minutes after local midnight (0-1439),
// truncated to the minute.
int local_minutes(double jd_tt, int offset_hours);

}  // namespace tidewell::datagen
