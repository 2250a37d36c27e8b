#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

// Solar terms and the Chinese lunar calendar, reckoned in China Standard Time
// (UTC+8) from the sun's and moon's computed positions.
namespace orv {

inline constexpr int kFirstYear = 1900;
inline constexpr int kLastYear = 2100;

// True for dates of kFirstYear … kLastYear, the range the reckoning is tested on.
[[nodiscard]] bool IsSupportedDate(QDate date);

// The clock time in China Standard Time, as a QDateTime at UTC+8.
[[nodiscard]] QDateTime BeijingTime(QDate date, QTime time);

// The 24 solar terms of a Gregorian year, index 0 = 小寒 (sun at 285°) to
// 23 = 冬至 (270°), 15° apart. Even indices are the 节 that start the months
// of the four pillars (小寒, 立春, 惊蛰 …), odd ones the 中气 (大寒, 雨水 …).
inline constexpr int kTermCount = 24;
inline constexpr int kLiChun = 2;
inline constexpr int kDongZhi = 23;
[[nodiscard]] QString SolarTermName(int index);
[[nodiscard]] int SolarTermLongitude(int index);

// The moment of a term of a Gregorian year in China Standard Time, to the second.
[[nodiscard]] QDateTime SolarTermMoment(int year, int index);

// The Julian day (universal time) of an instant.
[[nodiscard]] double JulianDayUt(const QDateTime &moment);

// The sun's apparent longitude in degrees at an instant.
[[nodiscard]] double SunLongitudeAt(const QDateTime &moment);

// A day of the Chinese lunar calendar: months run from the day of one new
// moon (Beijing date) to the day before the next; the month that holds the
// winter solstice is month 11; in a year of 13 months between two such months
// the first month without a 中气 is the leap month, numbered as the month
// before it. The year counts from 正月初一.
struct LunarDate
{
    int year = 0;  // the Gregorian year in which this lunar year's 正月 begins
    int month = 0; // 1 … 12
    bool leap = false;
    int day = 0;   // 1 … 30

    friend bool operator==(const LunarDate &, const LunarDate &) = default;
};

[[nodiscard]] LunarDate ToLunar(QDate date);

// 正月 二月 … 十月 冬月 腊月, with 闰 before a leap month.
[[nodiscard]] QString LunarMonthName(int month, bool leap);
// 初一 … 初十 十一 … 二十 廿一 … 三十.
[[nodiscard]] QString LunarDayName(int day);
// The year by its stem and branch, then month and day: 乙巳年腊月十七.
[[nodiscard]] QString LunarDateText(const LunarDate &date);

} // namespace orv
