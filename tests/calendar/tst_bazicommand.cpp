/*
 * Tests the bazi command and its element chart. runBazi runs in-process on a list of argument
 * strings and writes to two QTextStreams over strings, so each test can read the exit code, the
 * normal output and the error output. The element tests call ChartElements directly with four
 * stem-branch pillars. The other tests check the plain text lines and the JSON fields, and how
 * --midnight and --zodiac change the day pillar and the zodiac. They also check which bad inputs
 * are refused: code 2 for usage errors, 1 for years outside 1900–2100, and in every case nothing
 * on the normal output.
 */
#include "BaziCommand.h"
#include "Elements.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace orv;

namespace {

struct Run
{
    int code = -1;
    QString out;
    QString err;
};

// Runs the command in-process and keeps everything it writes, along with its return code.
Run Bazi(const QStringList &args)
{
    Run run;
    QTextStream out(&run.out);
    QTextStream err(&run.err);
    run.code = runBazi(args, out, err);
    return run;
}

// Joins element names with no separator, so a list compares as one string such as 水土, and an empty
// list as an empty string.
QString Names(const QList<Element> &elements)
{
    QString names;
    for (Element e : elements)
        names += elementText(e);
    return names;
}

// A value that is not an array gives an empty list.
QStringList Strings(const QJsonValue &array)
{
    QStringList list;
    for (const QJsonValue &v : array.toArray())
        list.append(v.toString());
    return list;
}

} // namespace

class BaziCommandTest : public QObject
{
    Q_OBJECT

private slots:
    void elements_data();
    void elements();
    void plainText();
    void json();
    void optionsReachTheChart_data();
    void optionsReachTheChart();
    void refusals_data();
    void refusals();
};

void BaziCommandTest::elements_data()
{
    QTest::addColumn<QStringList>("pillars");
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<QString>("counts"); // 金 木 水 火 土
    QTest::addColumn<QString>("missing");
    QTest::addColumn<QString>("weak");
    QTest::addColumn<QString>("suggested");

    // 2026-02-04 05:00.
    QTest::newRow("one missing, one weak") << QStringList{u"丙午"_s, u"庚寅"_s, u"己酉"_s, u"丁卯"_s} << false
                                           << u"2 2 0 3 1"_s << u"水"_s << u"土"_s << u"水土"_s;
    // With hidden stems: 午 adds 己 0.5, 寅 adds 丙 0.5 and 戊 0.3.
    QTest::newRow("hidden stems") << QStringList{u"丙午"_s, u"庚寅"_s, u"己酉"_s, u"丁卯"_s} << true
                                  << u"2 2 0 3.5 1.8"_s << u"水"_s << u"土"_s << u"水土"_s;
    // Four missing: all are suggested, though a name has at most two characters.
    QTest::newRow("four missing") << QStringList{u"甲寅"_s, u"甲寅"_s, u"甲寅"_s, u"甲寅"_s} << false
                                  << u"0 8 0 0 0"_s << u"金水火土"_s << QString() << u"金水火土"_s;
    // Nothing missing: the two weak ones, in the order 金 木 水 火 土 when equal.
    QTest::newRow("none missing") << QStringList{u"甲子"_s, u"丙午"_s, u"戊辰"_s, u"庚申"_s} << false
                                  << u"2 1 1 2 2"_s << QString() << u"木水"_s << u"木水"_s;
    // Weakest first: 火 0.5 and 土 0.6 come before 水 1.5.
    QTest::newRow("weakest first") << QStringList{u"甲寅"_s, u"乙卯"_s, u"庚申"_s, u"庚子"_s} << true
                                   << u"3 4 1.5 0.5 0.6"_s << QString() << u"火土水"_s << u"火土"_s;
}

void BaziCommandTest::elements()
{
    QFETCH(QStringList, pillars);
    QFETCH(bool, hidden);
    QFETCH(QString, counts);
    QFETCH(QString, missing);
    QFETCH(QString, weak);
    QFETCH(QString, suggested);
    // Maps a two-character pillar to its stem index 0–9 and its branch index 0–11, so 丙午 becomes
    // {2, 6}.
    auto pillar = [](const QString &name) {
        return StemBranch{int(u"甲乙丙丁戊己庚辛壬癸"_s.indexOf(name.at(0))),
                          int(u"子丑寅卯辰巳午未申酉戌亥"_s.indexOf(name.at(1)))};
    };
    const ElementChart chart =
        ChartElements({pillar(pillars[0]), pillar(pillars[1]), pillar(pillars[2]), pillar(pillars[3])}, hidden);
    QStringList ours;
    // Without hidden stems each of the eight characters counts 1: for 丙午 庚寅 己酉 丁卯, 火 comes from 丙
    // 午 丁 for 3, and 水 is 0.
    for (double c : chart.counts)
        ours.append(QString::number(c, 'g', 3));
    QCOMPARE(ours.join(u' '), counts);
    QCOMPARE(Names(chart.missing), missing);
    QCOMPARE(Names(chart.weak), weak);
    QCOMPARE(Names(chart.suggested), suggested);
}

void BaziCommandTest::plainText()
{
    const Run run = Bazi({u"2026-02-04 05:00"_s});
    QCOMPARE(run.code, 0);
    QVERIFY(run.err.isEmpty());
    // Each line is searched together with its break, so it must end there and not only appear
    // inside a longer line.
    for (const QString &line : {u"出生时间：2026-02-04 05:00（北京时间）"_s, u"四柱八字：丙午 庚寅 己酉 丁卯（年 月 日 时）"_s,
                                u"农历：乙巳年腊月十七"_s, u"生肖：马（以立春为界）"_s,
                                u"五行：金 2  木 2  水 0  火 3  土 1（天干地支八字各计 1）"_s, u"缺：水"_s, u"弱：土"_s,
                                u"宜补：水、土"_s})
        QVERIFY2(run.out.contains(line + u'\n'), qPrintable(run.out));
    // 立春 2026 came at about 04:02, an hour before the birth; 惊蛰 ends the month.
    QVERIFY2(run.out.contains(u"节气：立春 2026-02-04 04:0"_s), qPrintable(run.out));
    // Only the hour and the tens of the minute are fixed for 立春, and only the date for 惊蛰, leaving
    // room in the computed term times.
    QVERIFY2(run.out.contains(u" 至 惊蛰 2026-03-05 "_s), qPrintable(run.out));
    QVERIFY(run.out.contains(u"民俗参考"_s));
    // Without --longitude the output has no true solar time line.
    QVERIFY(!run.out.contains(u"真太阳时"_s));
    // The date and the time may come as two words.
    QCOMPARE(Bazi({u"2026-02-04"_s, u"05:00"_s}).out, run.out);
}

void BaziCommandTest::json()
{
    // --longitude turns on true solar time, which the conventions block then reports as
    // trueSolarTime.
    const Run run = Bazi({u"--json"_s, u"2026-02-04 05:00"_s, u"--hidden-stems"_s, u"--longitude"_s, u"116.4"_s});
    QCOMPARE(run.code, 0);
    QJsonParseError error{};
    const QJsonObject root = QJsonDocument::fromJson(run.out.toUtf8(), &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    const QJsonObject pillars = root[u"pillars"_s].toObject();
    QCOMPARE(pillars[u"year"_s].toString() + pillars[u"month"_s].toString() + pillars[u"day"_s].toString()
                 + pillars[u"hour"_s].toString(),
             u"丙午庚寅己酉丙寅"_s); // 04:31 by the sun at 116.4° E: the 寅 hour
    QCOMPARE(root[u"solarTime"_s].toString(), u"2026-02-04 04:31"_s);
    QCOMPARE(root[u"longitude"_s].toDouble(), 116.4);
    const QJsonObject lunar = root[u"lunar"_s].toObject();
    // Lunar year 2025, month 12, day 17, not a leap month: the same date the plain text prints as
    // 乙巳年腊月十七.
    QCOMPARE(lunar[u"year"_s].toInt(), 2025);
    QCOMPARE(lunar[u"month"_s].toInt(), 12);
    QCOMPARE(lunar[u"leap"_s].toBool(), false);
    QCOMPARE(lunar[u"day"_s].toInt(), 17);
    QCOMPARE(root[u"zodiac"_s].toString(), u"马"_s);
    const QJsonObject elements = root[u"elements"_s].toObject();
    const QJsonObject counts = elements[u"counts"_s].toObject();
    QCOMPARE(counts[u"火"_s].toDouble(), 4.0); // two 丙 stems, 丁 in 午, 丙 0.5 in each 寅
    QCOMPARE(counts[u"水"_s].toDouble(), 0.0);
    QCOMPARE(Strings(elements[u"missing"_s]), QStringList{u"水"_s});
    QCOMPARE(Strings(elements[u"suggested"_s]).first(), u"水"_s);
    QVERIFY(elements[u"note"_s].toString().contains(u"民俗参考"_s));
    const QJsonObject conventions = root[u"conventions"_s].toObject();
    // dayChange and zodiac report the defaults, while hiddenStems and trueSolarTime follow the
    // options given.
    QCOMPARE(conventions[u"dayChange"_s].toString(), u"23:00"_s);
    QCOMPARE(conventions[u"zodiac"_s].toString(), u"lichun"_s);
    QCOMPARE(conventions[u"hiddenStems"_s].toBool(), true);
    QCOMPARE(conventions[u"trueSolarTime"_s].toBool(), true);
    QCOMPARE(root[u"terms"_s].toObject()[u"previous"_s].toObject()[u"name"_s].toString(), u"立春"_s);
}

void BaziCommandTest::optionsReachTheChart_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");

    // At 23:30, with the day changing at 23:00, the day pillar is already the next day's 庚子; with
    // --midnight 0 it stays 己亥. The date falls after 立春 but before the lunar new year, so the two
    // zodiac rules give 龙 and 兔.
    const QString late = u"2024-02-05 23:30"_s;
    QTest::newRow("day changes at 23") << QStringList{late, u"--json"_s} << u"day"_s << u"庚子"_s;
    QTest::newRow("--midnight 23") << QStringList{late, u"--json"_s, u"--midnight"_s, u"23"_s} << u"day"_s << u"庚子"_s;
    QTest::newRow("--midnight 0") << QStringList{late, u"--json"_s, u"--midnight"_s, u"0"_s} << u"day"_s << u"己亥"_s;
    QTest::newRow("zodiac by 立春") << QStringList{late, u"--json"_s} << u"zodiac"_s << u"龙"_s;
    QTest::newRow("--zodiac newyear") << QStringList{late, u"--json"_s, u"--zodiac"_s, u"newyear"_s} << u"zodiac"_s
                                      << u"兔"_s;
}

void BaziCommandTest::optionsReachTheChart()
{
    QFETCH(QStringList, args);
    QFETCH(QString, field);
    QFETCH(QString, value);
    const Run run = Bazi(args);
    QCOMPARE(run.code, 0);
    const QJsonObject root = QJsonDocument::fromJson(run.out.toUtf8()).object();
    // The day value sits inside pillars; any other field is read at the top level.
    const QString ours = field == u"day"_s ? root[u"pillars"_s].toObject()[u"day"_s].toString()
                                           : root[field].toString();
    QCOMPARE(ours, value);
}

void BaziCommandTest::refusals_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");

    // The message is matched as a substring, and for a bad option value it is often only the
    // option's name.
    QTest::newRow("no date") << QStringList{u"--json"_s} << 2 << u"缺少出生时间"_s;
    QTest::newRow("30 February") << QStringList{u"2026-02-30 05:00"_s} << 2 << u"读不懂出生时间「2026-02-30 05:00」"_s;
    QTest::newRow("25 o'clock") << QStringList{u"2026-02-04 25:00"_s} << 2 << u"读不懂出生时间"_s;
    // A date alone is refused, though the same date followed by a separate time word is read.
    QTest::newRow("no time") << QStringList{u"2026-02-04"_s} << 2 << u"读不懂出生时间"_s;
    QTest::newRow("words") << QStringList{u"yesterday"_s} << 2 << u"读不懂出生时间"_s;
    QTest::newRow("too many") << QStringList{u"2026-02-04"_s, u"05:00"_s, u"x"_s} << 2 << u"多余的参数「x」"_s;
    QTest::newRow("unknown option") << QStringList{u"2026-02-04 05:00"_s, u"--male"_s} << 2 << u"不认识的选项「--male」"_s;
    // Of the values shown, --midnight accepts 23 and 0; 12 is refused.
    QTest::newRow("midnight 12") << QStringList{u"2026-02-04 05:00"_s, u"--midnight"_s, u"12"_s} << 2 << u"--midnight"_s;
    QTest::newRow("midnight without value") << QStringList{u"2026-02-04 05:00"_s, u"--midnight"_s} << 2 << u"--midnight"_s;
    QTest::newRow("zodiac other") << QStringList{u"2026-02-04 05:00"_s, u"--zodiac"_s, u"moon"_s} << 2 << u"--zodiac"_s;
    QTest::newRow("longitude text") << QStringList{u"2026-02-04 05:00"_s, u"--longitude"_s, u"east"_s} << 2
                                    << u"--longitude"_s;
    QTest::newRow("longitude 200") << QStringList{u"2026-02-04 05:00"_s, u"--longitude"_s, u"200"_s} << 2
                                   << u"--longitude"_s;
    QTest::newRow("1899") << QStringList{u"1899-12-31 23:59"_s} << 1 << u"超出可推算的范围（1900–2100 年）"_s;
    // --json does not change a refusal: the message still goes to the error stream.
    QTest::newRow("2101") << QStringList{u"2101-01-01 00:00"_s, u"--json"_s} << 1 << u"超出可推算的范围"_s;
}

void BaziCommandTest::refusals()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, message);
    const Run run = Bazi(args);
    QCOMPARE(run.code, code);
    // A refusal writes nothing to the normal output, not even partial JSON.
    QVERIFY(run.out.isEmpty());
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
}

QTEST_GUILESS_MAIN(BaziCommandTest)
#include "tst_bazicommand.moc"
