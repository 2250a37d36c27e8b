#pragma once

#include "Calendar.h"
#include "Elements.h"
#include "Pillars.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

namespace orv {

// Whose new year the zodiac animal follows.
enum class ZodiacYear {
    LiChun,       // the year of the four pillars, from 立春
    LunarNewYear  // the lunar year, from 正月初一
};

struct ChartOptions
{
    DayChange dayChange = DayChange::At23;
    ZodiacYear zodiac = ZodiacYear::LiChun;
    bool hiddenStems = false;
    // Degrees east of the birth place; when set, the day and hour pillars are
    // read from its apparent solar time instead of the Beijing clock.
    std::optional<double> longitude;
};

// Everything the birth-time reckoning tells about one birth.
struct BirthChart
{
    QDateTime birth;     // the Beijing clock time given (UTC+8)
    ChartOptions options;
    QDateTime solarTime; // apparent solar time at options.longitude; invalid without one
    FourPillars pillars;
    LunarDate lunar;
    QChar zodiac;
    // The 节 before the birth and the one after it: they bound the month pillar.
    int previousTerm = 0;
    QDateTime previousTermMoment;
    int nextTerm = 0;
    QDateTime nextTermMoment;
    ElementChart elements;
};

// The chart of a birth at a Beijing clock time; nothing for an invalid date or
// time or one outside kFirstYear … kLastYear.
[[nodiscard]] std::optional<BirthChart> MakeChart(QDate date, QTime time, const ChartOptions &options = {});

// The chart as plain Chinese text, a few lines, ending with the folk-reckoning note.
[[nodiscard]] QString ChartText(const BirthChart &chart);
// The chart as one JSON object (UTF-8, indented).
[[nodiscard]] QByteArray ChartJson(const BirthChart &chart);

} // namespace orv
