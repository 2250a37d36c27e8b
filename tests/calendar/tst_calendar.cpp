/*
 * Checks the calendar code against worked astronomical values, against published and tabulated
 * solar-term moments, and against known lunar dates, lunar date names and four-pillar chart
 * conventions. Most checks are QtTest data-driven pairs: a `_data` slot adds rows and the slot of
 * the same name fetches and checks each one. Two tests read tab-separated tables from the folder
 * named by ORVASEL_CALENDAR_DATA through ReadTable. Clock texts become Beijing-time QDateTimes
 * through Beijing before they are compared with SolarTermMoment or passed to MakeChart. Moments
 * are allowed a tolerance in seconds, while pillars, names and lunar fields must match exactly.
 */
#include "Astronomy.h"
#include "BirthChart.h"
#include "Calendar.h"

#include <QFile>
#include <QTest>
#include <QTimeZone>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace orv;

namespace {

QDateTime Beijing(const QString &text)
{
    // The length picks the format: "2024-02-04 16:27" has 16 characters and parses without
    // seconds, and only longer text such as "2024-02-04 16:27:07" is read with seconds.
    const QString format = text.size() > 16 ? u"yyyy-MM-dd HH:mm:ss"_s : u"yyyy-MM-dd HH:mm"_s;
    const QDateTime local = QDateTime::fromString(text, format);
    // Only the parsed date and time are kept, so the machine's own zone has no effect; BeijingTime
    // places them on the Beijing clock.
    return BeijingTime(local.date(), local.time());
}

// The tab-separated rows of a data file, header and '#' comments left out.
QList<QStringList> ReadTable(const QString &name)
{
    // qFatal stops the whole run rather than failing one test, because no table-driven check means
    // anything without the file.
    QFile file(QStringLiteral(ORVASEL_CALENDAR_DATA) + u'/' + name);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        qFatal("cannot read %s", qPrintable(file.fileName()));
    QList<QStringList> rows;
    bool header = true;
    while (!file.atEnd()) {
        // readLine keeps the line's newline, and chopped(1) removes that last character.
        const QString line = QString::fromUtf8(file.readLine()).chopped(1);
        // A '#' line is skipped before the header flag is looked at, so comments above the header
        // do not count as the header.
        if (line.startsWith(u'#'))
            continue;
        if (!header)
            rows.append(line.split(u'\t'));
        // The first line that is not a comment is the header. It is dropped, and every later line
        // is split on tabs.
        header = false;
    }
    return rows;
}

} // namespace

// QtTest runs the private slots in the order they are declared. A slot ending in `_data` supplies
// the rows for the slot of the same name.
class CalendarTest : public QObject
{
    Q_OBJECT

private slots:
    void astronomyAgainstWorkedExamples();
    void termMomentsAgainstPublishedValues_data();
    void termMomentsAgainstPublishedValues();
    void termMomentsAgainstIndependentTable();
    void equationOfTime_data();
    void equationOfTime();
    void lunarMonths_data();
    void lunarMonths();
    void lunarNames_data();
    void lunarNames();
    void conventions_data();
    void conventions();
    void trueSolarTime();
    void outsideTheYearsReckoned();
    void againstIndependentTable_data();
    void againstIndependentTable();
};

void CalendarTest::astronomyAgainstWorkedExamples()
{
    // Meeus example 25.b: 1992-10-13 0h TD, apparent longitude 199°54′21.818″.
    const double longitude = astro::SunApparentLongitude(2448908.5);
    // Degrees, minutes and seconds in decimal degrees. The check below multiplies the difference
    // by 3600, so the tolerance is half a second of arc.
    const double expected = 199.0 + 54.0 / 60.0 + 21.818 / 3600.0;
    QVERIFY2(std::abs(longitude - expected) * 3600.0 < 0.5, qPrintable(QString::number(longitude, 'f', 7)));

    // Meeus example 49.a: the new moon of 1977 February, k = −283, JDE 2443192.65118.
    QVERIFY2(std::abs(astro::NewMoon(-283) - 2443192.65118) * 86400.0 < 2.0,
             qPrintable(QString::number(astro::NewMoon(-283), 'f', 5)));

    // Espenak and Meeus: ΔT at 2000.0 is 63.86 s; the segments join without a jump.
    QCOMPARE(qRound(astro::DeltaTSeconds(2000.0) * 100), 6386);
    // At each of these years the ΔT expression changes. A value 1e-9 year before the year is
    // compared with the value at the year, and a gap of 1 s or more counts as a jump.
    for (double year : {1920.0, 1941.0, 1961.0, 1986.0, 2005.0, 2050.0})
        QVERIFY2(std::abs(astro::DeltaTSeconds(year - 1e-9) - astro::DeltaTSeconds(year)) < 1.0,
                 qPrintable(QString::number(year)));
}

void CalendarTest::termMomentsAgainstPublishedValues_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("term");
    // The published time is on UTC+8, so 07:35 UT for the 2000 春分 is written 15:35.
    QTest::addColumn<QString>("published"); // China Standard Time, to the minute

    QTest::newRow("2024 立春") << 2024 << kLiChun << u"2024-02-04 16:27"_s;
    QTest::newRow("2025 立春") << 2025 << kLiChun << u"2025-02-03 22:10"_s;
    QTest::newRow("2026 立春") << 2026 << kLiChun << u"2026-02-04 04:02"_s;
    // Term 5 and term 11 are indexes into the same order as SolarTermName, which also holds
    // kLiChun and kDongZhi.
    QTest::newRow("2000 春分") << 2000 << 5 << u"2000-03-20 15:35"_s;  // 07:35 UT
    QTest::newRow("2000 夏至") << 2000 << 11 << u"2000-06-21 09:48"_s; // 01:48 UT
    QTest::newRow("2012 冬至") << 2012 << kDongZhi << u"2012-12-21 19:12"_s; // 11:12 UT
    QTest::newRow("2024 春分") << 2024 << 5 << u"2024-03-20 11:06"_s;  // 03:06 UT
}

void CalendarTest::termMomentsAgainstPublishedValues()
{
    QFETCH(int, year);
    QFETCH(int, term);
    QFETCH(QString, published);
    // Published minutes may be rounded or cut: within 90 s of the minute's start.
    const qint64 off = Beijing(published).secsTo(SolarTermMoment(year, term));
    QVERIFY2(std::abs(off) <= 90, qPrintable(SolarTermMoment(year, term).toString(Qt::ISODate)));
}

void CalendarTest::termMomentsAgainstIndependentTable()
{
    const QList<QStringList> rows = ReadTable(u"terms.tsv"_s);
    // The table must hold at least all 24 terms for 201 years. Each row reads year, term name,
    // Beijing moment.
    QVERIFY(rows.size() >= 24 * 201);
    qint64 worst = 0;
    QStringList far;
    for (const QStringList &row : rows) {
        const int year = row[0].toInt();
        int index = 0;
        // The term's index is found by matching its name against SolarTermName in order. An
        // unknown name leaves the index at kTermCount, and the next check stops the test.
        while (index < kTermCount && SolarTermName(index) != row[1])
            ++index;
        QVERIFY2(index < kTermCount, qPrintable(row[1]));
        const QDateTime ours = SolarTermMoment(year, index);
        const qint64 off = Beijing(row[2]).secsTo(ours);
        worst = std::max(worst, std::abs(off));
        // Terms more than a minute off are collected rather than failing at once, so a single run
        // lists every outlier. The largest difference is logged either way.
        if (std::abs(off) > 60)
            far.append(u"%1 %2: %3 s"_s.arg(row[2], row[1]).arg(off));
    }
    qInfo("largest difference from the table: %lld s over %lld terms", worst, static_cast<long long>(rows.size()));
    QVERIFY2(far.isEmpty(), qPrintable(far.join(u"; "_s)));
}

void CalendarTest::equationOfTime_data()
{
    QTest::addColumn<QString>("utc");
    QTest::addColumn<double>("minutes");
    // Meeus example 28.b: 1992-10-13 0h, +13m 42.6s; the year's extremes, −14.2 and +16.4 minutes.
    QTest::newRow("1992-10-13") << u"1992-10-13 00:00"_s << 13.71;
    QTest::newRow("2024-02-11") << u"2024-02-11 12:00"_s << -14.2;
    QTest::newRow("2024-11-03") << u"2024-11-03 12:00"_s << 16.4;
}

void CalendarTest::equationOfTime()
{
    QFETCH(QString, utc);
    QFETCH(double, minutes);
    const QDateTime t = QDateTime::fromString(utc, u"yyyy-MM-dd HH:mm"_s);
    // Julian day from Unix seconds: whole days since 1970-01-01 0h UTC plus that day's JD,
    // 2440587.5. For 1992-10-13 0h this is 8321 days, giving 2448908.5, the day used in
    // astronomyAgainstWorkedExamples. The QDateTime is rebuilt in UTC so that the local zone
    // cannot shift it.
    const double jd = static_cast<double>(QDateTime(t.date(), t.time(), Qt::UTC).toSecsSinceEpoch()) / 86400.0
                      + 2440587.5;
    // The equation of time takes terrestrial time, so the UT day goes through UtToTt first.
    const double e = astro::EquationOfTimeMinutes(astro::UtToTt(jd));
    QVERIFY2(std::abs(e - minutes) < 0.15, qPrintable(QString::number(e)));
}

void CalendarTest::lunarMonths_data()
{
    // The lunar year is the one whose first month has begun. On 2024-02-09, the eve before 正月初一,
    // the year is still 2023, in month 12, day 30.
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<bool>("leap");
    QTest::addColumn<int>("day");

    QTest::newRow("2024 春节") << QDate(2024, 2, 10) << 2024 << 1 << false << 1;
    QTest::newRow("2024 除夕") << QDate(2024, 2, 9) << 2023 << 12 << false << 30;
    QTest::newRow("2023 闰二月初一") << QDate(2023, 3, 22) << 2023 << 2 << true << 1;
    QTest::newRow("2023 二月廿九") << QDate(2023, 3, 21) << 2023 << 2 << false << 30;
    QTest::newRow("2020 闰四月初一") << QDate(2020, 5, 23) << 2020 << 4 << true << 1;
    QTest::newRow("2017 闰六月初一") << QDate(2017, 7, 23) << 2017 << 6 << true << 1;
    // Between two month 11s of 13 months, the first month without a 中气 may
    // come right after month 11: 2033 has a leap eleventh month.
    QTest::newRow("2033 闰十一月初一") << QDate(2033, 12, 22) << 2033 << 11 << true << 1;
    QTest::newRow("2034 正月初一") << QDate(2034, 2, 19) << 2034 << 1 << false << 1;
    // 1900-01-31 and 2100-12-31 sit at the two ends of the years MakeChart accepts, as
    // outsideTheYearsReckoned shows.
    QTest::newRow("1900 正月初一") << QDate(1900, 1, 31) << 1900 << 1 << false << 1;
    QTest::newRow("2100-12-31") << QDate(2100, 12, 31) << 2100 << 12 << false << 1;
}

void CalendarTest::lunarMonths()
{
    QFETCH(QDate, date);
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(bool, leap);
    QFETCH(int, day);
    // Each field is compared on its own, so a failure names the part that differs.
    const LunarDate lunar = ToLunar(date);
    QCOMPARE(lunar.year, year);
    QCOMPARE(lunar.month, month);
    QCOMPARE(lunar.leap, leap);
    QCOMPARE(lunar.day, day);
}

void CalendarTest::lunarNames_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<bool>("leap");
    QTest::addColumn<int>("day");
    QTest::addColumn<QString>("text");

    // The days chosen, 1, 10, 15, 20, 21 and 30, sit on each border between the 初, 十, 廿 and 三十
    // forms of the day. Months 1, 11 and 12 have their own names (正, 冬, 腊), while month 10 stays
    // 十月. A leap month takes 闰 before its name.
    QTest::newRow("first") << 2024 << 1 << false << 1 << u"甲辰年正月初一"_s;
    QTest::newRow("tenth") << 2025 << 12 << false << 10 << u"乙巳年腊月初十"_s;
    QTest::newRow("teens") << 2023 << 2 << true << 15 << u"癸卯年闰二月十五"_s;
    QTest::newRow("twenty") << 1984 << 11 << false << 20 << u"甲子年冬月二十"_s;
    QTest::newRow("twenties") << 1900 << 10 << false << 21 << u"庚子年十月廿一"_s;
    QTest::newRow("thirty") << 2100 << 6 << false << 30 << u"庚申年六月三十"_s;
}

void CalendarTest::lunarNames()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(bool, leap);
    QFETCH(int, day);
    QFETCH(QString, text);
    // The braced values follow LunarDate's field order: year, month, leap, day.
    QCOMPARE(LunarDateText({year, month, leap, day}), text);
}

void CalendarTest::conventions_data()
{
    QTest::addColumn<QString>("birth");
    QTest::addColumn<int>("dayChange");
    QTest::addColumn<int>("zodiac");
    QTest::addColumn<QString>("pillars");
    QTest::addColumn<QString>("animal");

    // The enums are stored in the rows as int and cast back in conventions.
    const int at23 = static_cast<int>(DayChange::At23);
    const int atMidnight = static_cast<int>(DayChange::AtMidnight);
    const int liChun = static_cast<int>(ZodiacYear::LiChun);
    const int newYear = static_cast<int>(ZodiacYear::LunarNewYear);
    // 立春 2024 is at 16:27:07: the year and the month turn over within the minute.
    QTest::newRow("before 立春") << u"2024-02-04 16:26"_s << at23 << liChun << u"癸卯 乙丑 戊戌 庚申"_s << u"兔"_s;
    QTest::newRow("after 立春") << u"2024-02-04 16:28"_s << at23 << liChun << u"甲辰 丙寅 戊戌 庚申"_s << u"龙"_s;
    // After 立春 but before 正月初一 (2024-02-10): the zodiac follows the chosen year.
    QTest::newRow("zodiac by new year") << u"2024-02-05 12:00"_s << at23 << newYear << u"甲辰 丙寅 己亥 庚午"_s << u"兔"_s;
    QTest::newRow("zodiac by 立春") << u"2024-02-05 12:00"_s << at23 << liChun << u"甲辰 丙寅 己亥 庚午"_s << u"龙"_s;
    // 23:00–24:00: the next day's pillar at 23:00, or the day's own until midnight;
    // the hour is 子 with the next day's stem either way.
    QTest::newRow("23:30, day at 23") << u"2024-02-05 23:30"_s << at23 << liChun << u"甲辰 丙寅 庚子 丙子"_s << u"龙"_s;
    QTest::newRow("23:30, day at 0") << u"2024-02-05 23:30"_s << atMidnight << liChun << u"甲辰 丙寅 己亥 丙子"_s << u"龙"_s;
    QTest::newRow("00:30 either way") << u"2024-02-06 00:30"_s << atMidnight << liChun << u"甲辰 丙寅 庚子 丙子"_s << u"龙"_s;
    QTest::newRow("22:59 is 亥") << u"2024-02-05 22:59"_s << at23 << liChun << u"甲辰 丙寅 己亥 乙亥"_s << u"龙"_s;
    // A 子 month runs across the Gregorian new year within one pillar year.
    QTest::newRow("子 month in January") << u"2024-01-05 12:00"_s << at23 << liChun << u"癸卯 甲子 戊辰 戊午"_s << u"兔"_s;
    QTest::newRow("丑 month in January") << u"2024-01-07 12:00"_s << at23 << liChun << u"癸卯 乙丑 庚午 壬午"_s << u"兔"_s;
}

void CalendarTest::conventions()
{
    QFETCH(QString, birth);
    QFETCH(int, dayChange);
    QFETCH(int, zodiac);
    QFETCH(QString, pillars);
    QFETCH(QString, animal);
    ChartOptions options;
    // Apart from these two fields, the options stay at ChartOptions' defaults.
    options.dayChange = static_cast<DayChange>(dayChange);
    options.zodiac = static_cast<ZodiacYear>(zodiac);
    const QDateTime t = Beijing(birth);
    // MakeChart returns an empty optional for times it will not reckon, so the QVERIFY stops the
    // row before the chart is read.
    const std::optional<BirthChart> chart = MakeChart(t.date(), t.time(), options);
    QVERIFY(chart);
    const FourPillars &p = chart->pillars;
    QCOMPARE(QStringList({p.year.name(), p.month.name(), p.day.name(), p.hour.name()}).join(u' '), pillars);
    QCOMPARE(QString(chart->zodiac), animal);
}

void CalendarTest::trueSolarTime()
{
    // Ürümqi (87.6° E) at 23:30 Beijing time in early February: the sun's own
    // time there is about 2 h 24 min behind, so the birth is in 亥 of the same
    // day, where the Beijing clock would give 子 of the next.
    ChartOptions options;
    options.longitude = 87.6;
    const std::optional<BirthChart> chart = MakeChart(QDate(2024, 2, 5), QTime(23, 30), options);
    QVERIFY(chart);
    // A negative value means the solar clock is behind Beijing time.
    const qint64 minutes = chart->birth.secsTo(chart->solarTime) / 60;
    // The allowed range is −147 to −141 minutes. The longitude part is (120 − 87.6) × 4 = 129.6
    // min, and the early-February equation of time of about −14 min brings the total to about
    // −144. That puts 23:30 on the Beijing clock near 21:06 solar time, which is 亥.
    QVERIFY2(minutes >= -4 * 33 - 15 && minutes <= -4 * 32 - 13, qPrintable(QString::number(minutes)));
    QCOMPARE(chart->pillars.day.name(), u"己亥"_s);
    QCOMPARE(chart->pillars.hour.name(), u"乙亥"_s);
    // The year and month go by the instant, not by the solar clock: at 120° E
    // nothing changes but the equation of time.
    options.longitude = 120.0;
    // At 120° E the longitude part is zero. 16:28 minus about 14 min gives 16:14 solar time, which
    // is before 立春 at 16:27:07. The year and month still turn, because they follow the instant.
    const std::optional<BirthChart> east = MakeChart(QDate(2024, 2, 4), QTime(16, 28), options);
    QVERIFY(east);
    QCOMPARE(east->pillars.year.name(), u"甲辰"_s);
    QCOMPARE(east->pillars.month.name(), u"丙寅"_s);
    QCOMPARE(east->pillars.hour.name(), u"庚申"_s); // 16:14 solar time: still 申
}

void CalendarTest::outsideTheYearsReckoned()
{
    // The accepted span is 1900-01-01 00:00 to 2100-12-31 23:59. Only one minute outside it on
    // either side already gives no chart.
    QVERIFY(!MakeChart(QDate(1899, 12, 31), QTime(23, 59)));
    QVERIFY(!MakeChart(QDate(2101, 1, 1), QTime(0, 0)));
    // QDate(2024, 2, 30) and QTime(24, 0) are invalid in Qt, and MakeChart refuses them rather
    // than normalising them.
    QVERIFY(!MakeChart(QDate(2024, 2, 30), QTime(0, 0)));
    QVERIFY(!MakeChart(QDate(2024, 2, 1), QTime(24, 0)));
    QVERIFY(MakeChart(QDate(1900, 1, 1), QTime(0, 0)));
    QVERIFY(MakeChart(QDate(2100, 12, 31), QTime(23, 59)));
}

void CalendarTest::againstIndependentTable_data()
{
    QTest::addColumn<QStringList>("row");
    const QList<QStringList> rows = ReadTable(u"expected.tsv"_s);
    QVERIFY(rows.size() >= 200);
    for (const QStringList &row : rows)
        QTest::newRow(qPrintable(row[0] + u' ' + row[1])) << row;
}

// Columns: kind, birth, year, month, day23, day00, hour, lunarYear,
// lunarMonth, leap, lunarDay, zodiacLichun, zodiacNewYear, note, decision.
void CalendarTest::againstIndependentTable()
{
    QFETCH(QStringList, row);
    // The row must have all 15 columns. Indexes 13 and 14 are the note and the decision.
    QCOMPARE(row.size(), 15);
    QStringList expected = row;
    // "field=value …; why": where the row says Orvasel's value differs and why.
    static const QStringList kFields = {u"kind"_s, u"birth"_s, u"year"_s, u"month"_s, u"day23"_s, u"day00"_s,
                                        u"hour"_s, u"lunarYear"_s, u"lunarMonth"_s, u"leap"_s, u"lunarDay"_s,
                                        u"zodiacLichun"_s, u"zodiacNewYear"_s};
    // Only the part of the decision before the first ';' is read. It is a blank-separated list of
    // field=value entries. For example, "day23=庚子; why" sets expected[4] to 庚子. The text after ';'
    // is only for people reading the table.
    for (const QString &assignment : row[14].section(u';', 0, 0).split(u' ', Qt::SkipEmptyParts)) {
        const qsizetype field = kFields.indexOf(assignment.section(u'=', 0, 0));
        // An unknown field gives −1, and "kind" or "birth" gives 0 or 1. All of these fail, so
        // only the checked columns can be overridden.
        QVERIFY2(field >= 2, qPrintable(assignment));
        // section(u'=', 1) keeps everything after the first '='. A value that contains '=' still
        // survives whole.
        expected[field] = assignment.section(u'=', 1);
    }

    const QDateTime t = Beijing(row[1]);
    ChartOptions options;
    // The table's day23 and zodiacLichun columns are checked against this default-options chart.
    // The second chart changes only the day change and the zodiac year.
    const std::optional<BirthChart> late = MakeChart(t.date(), t.time(), options);
    options.dayChange = DayChange::AtMidnight;
    options.zodiac = ZodiacYear::LunarNewYear;
    const std::optional<BirthChart> midnight = MakeChart(t.date(), t.time(), options);
    QVERIFY(late && midnight);

    // The list is built in the order of kFields, with the leap flag written as 1 or 0. The lunar
    // fields come from the default chart.
    const QStringList ours = {
        row[0], row[1], late->pillars.year.name(), late->pillars.month.name(), late->pillars.day.name(),
        midnight->pillars.day.name(), late->pillars.hour.name(), QString::number(late->lunar.year),
        QString::number(late->lunar.month), QString::number(late->lunar.leap ? 1 : 0),
        QString::number(late->lunar.day), QString(late->zodiac), QString(midnight->zodiac)};
    QStringList differences;
    // Index 2 onwards skips kind and birth, which are copied from the row. Every difference is
    // gathered before the single failure, and the row's note is added to the message.
    for (int i = 2; i < ours.size(); ++i) {
        if (ours[i] != expected[i])
            differences.append(u"%1: ours %2, expected %3"_s.arg(kFields[i], ours[i], expected[i]));
    }
    QVERIFY2(differences.isEmpty(), qPrintable(differences.join(u"; "_s) + u" ("_s + row[13] + u')'));
}

// The tests run without a GUI application. The .moc include is needed because the Q_OBJECT class
// is declared in this .cpp.
QTEST_GUILESS_MAIN(CalendarTest)
#include "tst_calendar.moc"
