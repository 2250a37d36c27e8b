#pragma once

namespace orv::astro {

// The Earth's heliocentric position in VSOP87's dynamical ecliptic and equinox
// of date: longitude in radians (not reduced), radius in astronomical units.
struct EarthPosition
{
    double longitude = 0;
    double radius = 0;
};

// tau: Julian millennia of dynamical time from J2000.0.
[[nodiscard]] EarthPosition EarthHeliocentric(double tau);

} // namespace orv::astro
