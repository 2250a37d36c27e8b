/*
 * Reckons solar terms and lunar dates in UTC+8 on top of the astronomy series. Instants move
 * between QDateTime and Julian days through the Unix epoch, and solar terms come from
 * SunReachesLongitude. ToLunar finds the month-11 new moons around a date. When 13 months lie
 * between them, it marks the first month without a 中气 as leap, then counts months and days up to
 * the date.
 */
#include "Calendar.h"

#include "Astronomy.h"
#include "Sexagenary.h"

#include <QTimeZone>

#include <cmath>

using namespace Qt::StringLiterals;

namespace orv {

namespace {

constexpr double kUnixEpochJd = 2440587.5;
constexpr int kBeijingOffsetSeconds = 8 * 3600;

QTimeZone Beijing()
{
    return QTimeZone(kBeijingOffsetSeconds);
}

QDateTime FromJulianDayUt(double jd)
{
    // Days since the Unix epoch become seconds, rounded to the nearest whole second.
    return QDateTime::fromSecsSinceEpoch(std::llround((jd - kUnixEpochJd) * 86400.0), Beijing());
}

QDate BeijingDate(double jdUt)
{
    // Julian days begin at noon, so +0.5 moves the day boundary to midnight UT and +8/24 to
    // Beijing midnight. For example, 2451545.0, noon UT on 2000-01-01, gives floor(2451545.833) =
    // 2451545, that same date.
    return QDate::fromJulianDay(static_cast<qint64>(std::floor(jdUt + 0.5 + 8.0 / 24.0)));
}

QDate NewMoonDate(int lunation)
{
    return BeijingDate(astro::TtToUt(astro::NewMoon(lunation)));
}

// The lunation whose new moon falls on the date or last before it.
int LunationOnOrBefore(QDate date)
{
    // Starts from a mean-month estimate, then steps forward and back until NewMoonDate(k) ≤ date <
    // NewMoonDate(k + 1).
    int k = static_cast<int>(std::floor((static_cast<double>(date.toJulianDay()) - 2451550.1) / 29.530588861));
    while (NewMoonDate(k + 1) <= date)
        ++k;
    while (NewMoonDate(k) > date)
        --k;
    return k;
}

// The lunation that starts month 11, the month holding the year's winter solstice.
int Month11Lunation(int year)
{
    return LunationOnOrBefore(SolarTermMoment(year, kDongZhi).date());
}

// Whether a 中气 (the sun at a multiple of 30°) falls on a day from `first` up
// to the day before `end`, in Beijing dates.
bool HasPrincipalTerm(QDate first, QDate end)
{
    const double from = SunLongitudeAt(BeijingTime(first, QTime(0, 0)));
    const double to = SunLongitudeAt(BeijingTime(end, QTime(0, 0)));
    // Wrapping keeps the distance positive across 0°. From 355° to 20° the sun travels 25°, and
    // floor(380 / 30) = 12 > floor(355 / 30) = 11 reports a term.
    const double travelled = std::fmod(to - from + 360.0, 360.0);
    return std::floor((from + travelled) / 30.0) > std::floor(from / 30.0);
}

} // namespace

bool IsSupportedDate(QDate date)
{
    return date.isValid() && date.year() >= kFirstYear && date.year() <= kLastYear;
}

QDateTime BeijingTime(QDate date, QTime time)
{
    return QDateTime(date, time, Beijing());
}

QString SolarTermName(int index)
{
    static const QString kNames[kTermCount] = {
        u"小寒"_s, u"大寒"_s, u"立春"_s, u"雨水"_s, u"惊蛰"_s, u"春分"_s, u"清明"_s, u"谷雨"_s,
        u"立夏"_s, u"小满"_s, u"芒种"_s, u"夏至"_s, u"小暑"_s, u"大暑"_s, u"立秋"_s, u"处暑"_s,
        u"白露"_s, u"秋分"_s, u"寒露"_s, u"霜降"_s, u"立冬"_s, u"小雪"_s, u"大雪"_s, u"冬至"_s,
    };
    return kNames[Mod(index, kTermCount)];
}

int SolarTermLongitude(int index)
{
    // Index 0 gives 285°, index 5 gives 360 % 360 = 0°, and index 23 gives 630 % 360 = 270°.
    return (285 + 15 * Mod(index, kTermCount)) % 360;
}

QDateTime SolarTermMoment(int year, int index)
{
    // 小寒 falls on 5 or 6 January; the terms follow about 15.2 days apart.
    const double guess = static_cast<double>(QDate(year, 1, 6).toJulianDay()) + 15.218 * index;
    const double tt = astro::SunReachesLongitude(SolarTermLongitude(index), guess);
    return FromJulianDayUt(astro::TtToUt(tt));
}

double JulianDayUt(const QDateTime &moment)
{
    return static_cast<double>(moment.toSecsSinceEpoch()) / 86400.0 + kUnixEpochJd;
}

double SunLongitudeAt(const QDateTime &moment)
{
    return astro::SunApparentLongitude(astro::UtToTt(JulianDayUt(moment)));
}

LunarDate ToLunar(QDate date)
{
    // The months from one month 11 to the next, the span that holds the date.
    int solsticeYear = date.year();
    int first = Month11Lunation(solsticeYear);
    int end = 0;
    // A date before this year's month-11 new moon belongs to the span that starts in the previous
    // year.
    if (date >= NewMoonDate(first)) {
        end = Month11Lunation(solsticeYear + 1);
    } else {
        end = first;
        first = Month11Lunation(--solsticeYear);
    }

    int leapIndex = -1;
    // Only a 13-month span has a leap month, and only the first month lacking a 中气 takes it.
    if (end - first == 13) {
        for (int i = 0; i < 13 && leapIndex < 0; ++i) {
            if (!HasPrincipalTerm(NewMoonDate(first + i), NewMoonDate(first + i + 1)))
                leapIndex = i;
        }
    }

    LunarDate result{solsticeYear, 11, false, 1};
    for (int i = 0; i < end - first; ++i) {
        if (i > 0) {
            // A leap month repeats the previous number; otherwise months run 11, 12, 1 …, and
            // reaching 正月 moves the year to solsticeYear + 1.
            result.leap = i == leapIndex;
            if (!result.leap)
                result.month = result.month % 12 + 1;
            if (result.month == 1 && !result.leap)
                result.year = solsticeYear + 1;
        }
        const QDate start = NewMoonDate(first + i);
        if (date < NewMoonDate(first + i + 1)) {
            // Day 1 is the new moon's own Beijing date.
            result.day = static_cast<int>(start.daysTo(date)) + 1;
            return result;
        }
    }
    return result; // not reached: the date lies before the next month 11
}

QString LunarMonthName(int month, bool leap)
{
    static const QString kNames[12] = {u"正"_s, u"二"_s, u"三"_s, u"四"_s, u"五"_s, u"六"_s,
                                       u"七"_s, u"八"_s, u"九"_s, u"十"_s, u"冬"_s, u"腊"_s};
    return (leap ? u"闰"_s : QString()) + kNames[Mod(month - 1, 12)] + u'月';
}

QString LunarDayName(int day)
{
    static const QString kDigits = u"一二三四五六七八九十"_s;
    if (day == 10)
        return u"初十"_s;
    if (day == 20)
        return u"二十"_s;
    if (day == 30)
        return u"三十"_s;
    static const QString kTens[3] = {u"初"_s, u"十"_s, u"廿"_s};
    // Other days join a tens prefix and a digit: 21 gives 廿 + 一, and 15 gives 十 + 五.
    return kTens[(day - 1) / 10] + kDigits.at((day - 1) % 10);
}

QString LunarDateText(const LunarDate &date)
{
    return StemBranch::FromCycle(date.year - 4).name() + u'年' + LunarMonthName(date.month, date.leap)
           + LunarDayName(date.day);
}

} // namespace orv
