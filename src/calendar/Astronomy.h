#pragma once

// The few astronomical quantities the Chinese calendar is defined by, from
// published series (Meeus, "Astronomical Algorithms", 2nd ed.; VSOP87 for the
// Earth; Espenak and Meeus for ΔT). Times are Julian days: "UT" for civil
// time, "TT" (dynamical time, JDE) for the series.

namespace orv::astro {

inline constexpr double kJ2000 = 2451545.0;

// TT − UT in seconds for a decimal year (Espenak and Meeus polynomials, good
// for 1900–2100 to the precision the moments here need).
[[nodiscard]] double DeltaTSeconds(double decimalYear);
[[nodiscard]] double UtToTt(double jdUt);
[[nodiscard]] double TtToUt(double jdTt);

// The sun's apparent geocentric ecliptic longitude in degrees [0, 360) at a
// dynamical time: VSOP87 (Meeus' truncation) for the Earth, FK5 correction,
// nutation in longitude, aberration. About one arc second.
[[nodiscard]] double SunApparentLongitude(double jdTt);

// Apparent solar time minus mean solar time, in minutes, at a dynamical time.
[[nodiscard]] double EquationOfTimeMinutes(double jdTt);

// The dynamical time at which the sun's apparent longitude is `degrees`,
// searched near `jdTtGuess` (within a few weeks of it).
[[nodiscard]] double SunReachesLongitude(double degrees, double jdTtGuess);

// The dynamical time of mean lunation k's new moon, with the true-phase
// corrections (Meeus ch. 49); k = 0 is the new moon of 2000-01-06.
[[nodiscard]] double NewMoon(int k);

} // namespace orv::astro
