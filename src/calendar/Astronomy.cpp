/*
 * Computes the solar and lunar moments the calendar needs from series evaluated in dynamical time.
 * SunReachesLongitude repeatedly calls SunApparentLongitude, which combines the Earth's
 * heliocentric position from SunSeries with an FK5 shift, nutation and aberration. NewMoon stands
 * alone. UtToTt and TtToUt move between civil and dynamical Julian days through the piecewise ΔT
 * polynomials, and the calendar applies them before and after these series.
 */
#include "Astronomy.h"

#include "SunSeries.h"

#include <cmath>
#include <iterator>
#include <numbers>

namespace orv::astro {

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

// fmod keeps the dividend's sign, so a negative remainder is lifted once: −30 gives 330, and 725
// gives 5.
double Normalized(double degrees)
{
    const double d = std::fmod(degrees, 360.0);
    return d < 0 ? d + 360.0 : d;
}

double SinDeg(double degrees)
{
    return std::sin(degrees * kDegree);
}

// Nutation in longitude in arc seconds: the largest terms of the IAU 1980
// series (Meeus table 22.A), within 0.1″ of the whole series.
double NutationInLongitude(double t)
{
    // The five arguments are in degrees, each a cubic in Julian centuries t. SinDeg takes them
    // unreduced, so no normalising is needed.
    const double d = 297.85036 + 445267.111480 * t - 0.0019142 * t * t + t * t * t / 189474.0;
    const double m = 357.52772 + 35999.050340 * t - 0.0001603 * t * t - t * t * t / 300000.0;
    const double mm = 134.96298 + 477198.867398 * t + 0.0086972 * t * t + t * t * t / 56250.0;
    const double f = 93.27191 + 483202.017538 * t - 0.0036825 * t * t + t * t * t / 327270.0;
    const double om = 125.04452 - 1934.136261 * t + 0.0020708 * t * t + t * t * t / 450000.0;
    struct Term
    {
        int d, m, mm, f, om;
        double a, at; // 0.0001″, and its change per century
    };
    static constexpr Term kTerms[] = {
        {0, 0, 0, 0, 1, -171996, -174.2}, {-2, 0, 0, 2, 2, -13187, -1.6}, {0, 0, 0, 2, 2, -2274, -0.2},
        {0, 0, 0, 0, 2, 2062, 0.2},       {0, 1, 0, 0, 0, 1426, -3.4},    {0, 0, 1, 0, 0, 712, 0.1},
        {-2, 1, 0, 2, 2, -517, 1.2},      {0, 0, 0, 2, 1, -386, -0.4},    {0, 0, 1, 2, 2, -301, 0},
        {-2, -1, 0, 2, 2, 217, -0.5},     {-2, 0, 1, 0, 0, -158, 0},      {-2, 0, 0, 2, 1, 129, 0.1},
        {0, 0, -1, 2, 2, 123, 0},         {2, 0, 0, 0, 0, 63, 0},         {0, 0, 1, 0, 1, 63, 0.1},
        {2, 0, -1, 2, 2, -59, 0},         {0, 0, -1, 0, 1, -58, -0.1},    {0, 0, 1, 2, 1, -51, 0},
    };
    // Each term's amplitude, in units of 0.0001″, drifts linearly with t, and its angle is an
    // integer combination of the five arguments. At t = 0 the first term alone is −17.1996″ times
    // the sine of om.
    double sum = 0;
    for (const Term &k : kTerms)
        sum += (k.a + k.at * t) * SinDeg(k.d * d + k.m * m + k.mm * mm + k.f * f + k.om * om);
    return sum * 0.0001;
}

} // namespace

double DeltaTSeconds(double y)
{
    // Each branch uses its own centre year for t. For example, y = 2000 falls in the y < 2005
    // branch with t = 0 and gives 63.86 s, while y = 2020 uses the y < 2050 branch: 62.92 + 6.44 +
    // 2.24 ≈ 71.60 s.
    if (y < 1900) {
        const double t = y - 1860;
        return 7.62 + 0.5737 * t - 0.251754 * t * t + 0.01680668 * t * t * t - 0.0004473624 * std::pow(t, 4)
               + std::pow(t, 5) / 233174.0;
    }
    if (y < 1920) {
        const double t = y - 1900;
        return -2.79 + 1.494119 * t - 0.0598939 * t * t + 0.0061966 * t * t * t - 0.000197 * std::pow(t, 4);
    }
    if (y < 1941) {
        const double t = y - 1920;
        return 21.20 + 0.84493 * t - 0.076100 * t * t + 0.0020936 * t * t * t;
    }
    if (y < 1961) {
        const double t = y - 1950;
        return 29.07 + 0.407 * t - t * t / 233.0 + t * t * t / 2547.0;
    }
    if (y < 1986) {
        const double t = y - 1975;
        return 45.45 + 1.067 * t - t * t / 260.0 - t * t * t / 718.0;
    }
    if (y < 2005) {
        const double t = y - 2000;
        return 63.86 + 0.3345 * t - 0.060374 * t * t + 0.0017275 * t * t * t + 0.000651814 * std::pow(t, 4)
               + 0.00002373599 * std::pow(t, 5);
    }
    if (y < 2050) {
        const double t = y - 2000;
        return 62.92 + 0.32217 * t + 0.005589 * t * t;
    }
    const double u = (y - 1820) / 100.0;
    return -20 + 32 * u * u - 0.5628 * (2150 - y);
}

double UtToTt(double jdUt)
{
    // The decimal year is 2000 plus the days since J2000 over 365.25, and ΔT in seconds becomes a
    // fraction of a day.
    return jdUt + DeltaTSeconds(2000.0 + (jdUt - kJ2000) / 365.25) / 86400.0;
}

double TtToUt(double jdTt)
{
    // ΔT changes by well under a second a year: one step is exact enough.
    return jdTt - DeltaTSeconds(2000.0 + (jdTt - kJ2000) / 365.25) / 86400.0;
}

double SunApparentLongitude(double jdTt)
{
    const double tau = (jdTt - kJ2000) / 365250.0; // Julian millennia
    const double t = tau * 10.0;                   // Julian centuries
    const EarthPosition earth = EarthHeliocentric(tau);
    // earth.longitude is in radians. Seen from the Earth the sun lies opposite, hence the added
    // 180°.
    const double theta = Normalized(earth.longitude / kDegree + 180.0);
    // VSOP87's dynamical ecliptic to FK5: −0.09033″ in longitude.
    const double fk5 = -0.09033 / 3600.0;
    const double nutation = NutationInLongitude(t) / 3600.0;
    // Aberration shrinks as earth.radius grows. All corrections are in degrees, and their sum can
    // cross 0° or 360°, so the result is normalised again.
    const double aberration = -20.4898 / 3600.0 / earth.radius;
    return Normalized(theta + fk5 + nutation + aberration);
}

double EquationOfTimeMinutes(double jdTt)
{
    // Smart's series (Meeus 28.3), good to a few seconds.
    const double t = (jdTt - kJ2000) / 36525.0;
    const double l0 = Normalized(280.46646 + 36000.76983 * t + 0.0003032 * t * t) * kDegree;
    const double m = Normalized(357.52911 + 35999.05029 * t - 0.0001537 * t * t) * kDegree;
    const double e = 0.016708634 - 0.000042037 * t - 0.0000001267 * t * t;
    const double epsilon = (23.4392911 - 0.0130042 * t) * kDegree;
    const double y = std::pow(std::tan(epsilon / 2), 2);
    const double radians = y * std::sin(2 * l0) - 2 * e * std::sin(m) + 4 * e * y * std::sin(m) * std::cos(2 * l0)
                           - 0.5 * y * y * std::sin(4 * l0) - 1.25 * e * e * std::sin(2 * m);
    // Converts back to degrees, then to four minutes per degree, since the sky turns 360° in 1440
    // minutes.
    return radians / kDegree * 4.0;
}

double SunReachesLongitude(double degrees, double jdTtGuess)
{
    double jd = jdTtGuess;
    // At most 20 steps, each moving by the remaining angle at the sun's mean rate. The loop stops
    // once a step is under 1e-7 day; otherwise the twentieth estimate is returned.
    for (int i = 0; i < 20; ++i) {
        // remainder wraps the gap, so a target of 0° with the sun at 359.8° gives +0.2°, not
        // −359.8°. With the sun at 284.5° and a target of 285°, the step is 0.5 × 365.2422 / 360 ≈
        // 0.507 day.
        double gap = std::remainder(degrees - SunApparentLongitude(jd), 360.0); // (−180°, 180°]
        const double step = gap * 365.2422 / 360.0; // days; the sun moves 0.95–1.02° a day
        jd += step;
        if (std::abs(step) < 1e-7) // under 0.01 s
            break;
    }
    return jd;
}

double NewMoon(int lunation)
{
    const double k = lunation;
    const double t = k / 1236.85;
    const double t2 = t * t, t3 = t2 * t, t4 = t3 * t;
    // jde begins at the mean new moon for k, a polynomial in t. The sums below add periodic
    // corrections in days, with terms in m scaled by e and those in 2m by e squared.
    double jde = 2451550.09766 + 29.530588861 * k + 0.00015437 * t2 - 0.000000150 * t3 + 0.00000000073 * t4;
    const double e = 1 - 0.002516 * t - 0.0000074 * t2;
    const double m = 2.5534 + 29.10535670 * k - 0.0000014 * t2 - 0.00000011 * t3;
    const double mm = 201.5643 + 385.81693528 * k + 0.0107582 * t2 + 0.00001238 * t3 - 0.000000058 * t4;
    const double f = 160.7108 + 390.67050284 * k - 0.0016118 * t2 - 0.00000227 * t3 + 0.000000011 * t4;
    const double om = 124.7746 - 1.56375588 * k + 0.0020672 * t2 + 0.00000215 * t3;

    jde += -0.40720 * SinDeg(mm) + 0.17241 * e * SinDeg(m) + 0.01608 * SinDeg(2 * mm) + 0.01039 * SinDeg(2 * f)
           + 0.00739 * e * SinDeg(mm - m) - 0.00514 * e * SinDeg(mm + m) + 0.00208 * e * e * SinDeg(2 * m)
           - 0.00111 * SinDeg(mm - 2 * f) - 0.00057 * SinDeg(mm + 2 * f) + 0.00056 * e * SinDeg(2 * mm + m)
           - 0.00042 * SinDeg(3 * mm) + 0.00042 * e * SinDeg(m + 2 * f) + 0.00038 * e * SinDeg(m - 2 * f)
           - 0.00024 * e * SinDeg(2 * mm - m) - 0.00017 * SinDeg(om) - 0.00007 * SinDeg(mm + 2 * m)
           + 0.00004 * SinDeg(2 * mm - 2 * f) + 0.00004 * SinDeg(3 * m) + 0.00003 * SinDeg(mm + m - 2 * f)
           + 0.00003 * SinDeg(2 * mm + 2 * f) - 0.00003 * SinDeg(mm + m + 2 * f) + 0.00003 * SinDeg(mm - m + 2 * f)
           - 0.00002 * SinDeg(mm - m - 2 * f) - 0.00002 * SinDeg(3 * mm + m) + 0.00002 * SinDeg(4 * mm);

    // The planetary arguments (Meeus table 49.B).
    struct Planetary
    {
        double amplitude, base, perLunation;
    };
    static constexpr Planetary kPlanetary[] = {
        {0.000325, 299.77, 0.107408}, {0.000165, 251.88, 0.016321}, {0.000164, 251.83, 26.651886},
        {0.000126, 349.42, 36.412478}, {0.000110, 84.66, 18.206239}, {0.000062, 141.74, 53.303771},
        {0.000060, 207.14, 2.453732}, {0.000056, 154.84, 7.306860}, {0.000047, 34.52, 27.261239},
        {0.000042, 207.19, 0.121824}, {0.000040, 291.34, 1.844379}, {0.000037, 161.72, 24.198154},
        {0.000035, 239.56, 25.513099}, {0.000023, 331.55, 3.592518},
    };
    for (std::size_t i = 0; i < std::size(kPlanetary); ++i) {
        const Planetary &p = kPlanetary[i];
        // Only the first planetary argument carries a t² term, which the index check adds.
        const double argument = p.base + p.perLunation * k - (i == 0 ? 0.009173 * t2 : 0.0);
        jde += p.amplitude * SinDeg(argument);
    }
    // The result is dynamical time; NewMoonDate in the calendar converts it with TtToUt.
    return jde;
}

} // namespace orv::astro
