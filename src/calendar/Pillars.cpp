#include "Pillars.h"

#include "Astronomy.h"
#include "Calendar.h"

#include <cmath>

namespace orv {

namespace {

// The sun's longitude counted from 立春 (315°), in whole 30° months: 0 = 寅 month.
int MonthFromYin(double longitude)
{
    return static_cast<int>(std::floor(std::fmod(longitude - 315.0 + 720.0, 360.0) / 30.0)) % 12;
}

} // namespace

int DayCycleIndex(QDate date)
{
    return Mod(static_cast<int>(date.toJulianDay() % 60) + 49, 60);
}

int LiChunYear(const QDateTime &moment)
{
    const double longitude = SunLongitudeAt(moment);
    const QDate date = moment.date();
    // In January and February the sun runs from about 280° to 345°; it reaches 315° at 立春.
    const bool beforeLiChun = date.month() <= 2 && longitude >= 270.0 && longitude < 315.0;
    return beforeLiChun ? date.year() - 1 : date.year();
}

FourPillars PillarsOf(const QDateTime &moment, const QDateTime &dayClock, DayChange rule)
{
    FourPillars pillars;
    pillars.year = StemBranch::FromCycle(LiChunYear(moment) - 4);

    const int month = MonthFromYin(SunLongitudeAt(moment));
    pillars.month = {Mod(pillars.year.stem * 2 + 2 + month, 10), Mod(2 + month, 12)};

    const QDate day = dayClock.date();
    const int hour = dayClock.time().hour();
    const QDate ziDay = hour >= 23 ? day.addDays(1) : day; // the day whose 子时 this is
    pillars.day = StemBranch::FromCycle(DayCycleIndex(rule == DayChange::At23 ? ziDay : day));

    const int branch = (hour + 1) / 2 % 12;
    const int ziStem = StemBranch::FromCycle(DayCycleIndex(ziDay)).stem;
    pillars.hour = {Mod(ziStem * 2 + branch, 10), branch};
    return pillars;
}

QDateTime ApparentSolarTime(const QDateTime &beijing, double longitude)
{
    const double jdTt = astro::UtToTt(JulianDayUt(beijing));
    const double minutes = 4.0 * (longitude - 120.0) + astro::EquationOfTimeMinutes(jdTt);
    return beijing.addSecs(std::llround(minutes * 60.0));
}

} // namespace orv
