#pragma once

#include "Sexagenary.h"

#include <QDateTime>

namespace orv {

// When the day pillar turns over.
enum class DayChange {
    At23,      // 子时 (23:00–01:00) belongs wholly to the next day: the day changes at 23:00
    AtMidnight // 早子时/晚子时: 23:00–24:00 keeps the day's own pillar; the day changes at 00:00
};

// The four pillars (四柱) of a birth: eight characters.
struct FourPillars
{
    StemBranch year;
    StemBranch month;
    StemBranch day;
    StemBranch hour;

    friend bool operator==(const FourPillars &, const FourPillars &) = default;
};

// The day's place in the cycle of sixty (甲子 = 0), counted without a break
// since antiquity: 1949-10-01 was a 甲子 day.
[[nodiscard]] int DayCycleIndex(QDate date);

// The pillars of a birth. `moment` is the instant (China Standard Time): the
// year changes at 立春 and the month at each 节, both instants. `dayClock` is
// the clock the day and hour are read from: the same Beijing clock time, or
// the apparent solar time of the birth place.
//   year:  the 立春 year's place in the cycle (1984 = 甲子).
//   month: branch 寅 from 立春, 卯 from 惊蛰 …; stem from the year stem (五虎遁:
//          甲己 years start at 丙寅, 乙庚 戊寅, 丙辛 庚寅, 丁壬 壬寅, 戊癸 甲寅).
//   day:   DayCycleIndex; at 23:00 or later the next day's under DayChange::At23.
//   hour:  branch by two-hour spans (子 23:00–01:00, 丑 01:00–03:00 …); stem from
//          the stem of the day 子时 starts (五鼠遁: 甲己 days start at 甲子, 乙庚 丙子,
//          丙辛 戊子, 丁壬 庚子, 戊癸 壬子), so 23:00–24:00 takes the next day's
//          stem under either rule.
[[nodiscard]] FourPillars PillarsOf(const QDateTime &moment, const QDateTime &dayClock, DayChange rule);

// The year of the four pillars: the Gregorian year, less one before that year's 立春.
[[nodiscard]] int LiChunYear(const QDateTime &moment);

// Apparent (true) solar time at a longitude (degrees east) for a Beijing clock
// time: clock + 4 min × (longitude − 120°) + the equation of time. The result
// carries the solar clock's date and time in its fields.
[[nodiscard]] QDateTime ApparentSolarTime(const QDateTime &beijing, double longitude);

} // namespace orv
