/*
 * Builds a birth chart and renders it two ways. MakeChart fills a BirthChart in this order: birth
 * moment, optional solar time, pillars, lunar date, zodiac, bounding 节, then element counts.
 * ChartText and ChartJson read only the finished struct, so both show the same values and the same
 * folk note.
 */
#include "BirthChart.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace orv {

namespace {

const QString kFolkNote = u"五行补缺为民俗参考，不是科学结论。"_s;

QString Minutes(const QDateTime &t)
{
    // toString prints in the QDateTime's own offset, so the UTC+8 moments from BeijingTime and
    // SolarTermMoment show as Beijing clock time.
    return t.toString(u"yyyy-MM-dd HH:mm"_s);
}

QString Seconds(const QDateTime &t)
{
    return t.toString(u"yyyy-MM-dd HH:mm:ss"_s);
}

QString Names(const QList<Element> &elements)
{
    QStringList names;
    for (Element e : elements)
        names.append(elementText(e));
    return names.join(u'、');
}

QJsonArray NameArray(const QList<Element> &elements)
{
    QJsonArray array;
    for (Element e : elements)
        array.append(QString(elementText(e)));
    return array;
}

// A count as the text shows it: whole numbers bare, weighted ones to one place.
QString CountText(double count)
{
    // A count prints as a whole number when it equals its truncation: 2.0 prints "2", 1.8 prints
    // "1.8", and 0.3 prints "0.3".
    return count == static_cast<int>(count) ? QString::number(static_cast<int>(count))
                                            : QString::number(count, 'f', 1);
}

// The 节 last reached at the moment and the next one.
void FindSectionalTerms(BirthChart &chart)
{
    // Scans the even indices of the year before, of and after the birth, in time order. Each term
    // at or before the birth overwrites previousTerm, so the last one wins. nextTerm takes only
    // the first later term, because nextTermMoment starts invalid.
    const int year = chart.birth.date().year();
    // The neighbouring years matter at the edges. A birth on 3 January before 小寒 gets the previous
    // year's 大雪 as its previous term, and one after 大雪 in December gets the next year's 小寒 as its
    // next term.
    for (int y = year - 1; y <= year + 1; ++y) {
        for (int index = 0; index < kTermCount; index += 2) {
            const QDateTime moment = SolarTermMoment(y, index);
            if (moment <= chart.birth) {
                chart.previousTerm = index;
                chart.previousTermMoment = moment;
            } else if (!chart.nextTermMoment.isValid()) {
                chart.nextTerm = index;
                chart.nextTermMoment = moment;
            }
        }
    }
}

} // namespace

std::optional<BirthChart> MakeChart(QDate date, QTime time, const ChartOptions &options)
{
    if (!IsSupportedDate(date) || !time.isValid())
        return std::nullopt;
    BirthChart chart;
    chart.birth = BeijingTime(date, QTime(time.hour(), time.minute()));
    chart.options = options;
    if (options.longitude)
        chart.solarTime = ApparentSolarTime(chart.birth, *options.longitude);
    // Without a longitude the Beijing moment is passed as both arguments; with one, the solar time
    // is passed as the second.
    chart.pillars = PillarsOf(chart.birth, options.longitude ? chart.solarTime : chart.birth, options.dayChange);
    chart.lunar = ToLunar(date);
    // Under LiChun the animal follows the year pillar's branch. Otherwise it is the lunar year
    // minus 4, mod 12; e.g. 2024 gives Mod(2020, 12) = 4.
    chart.zodiac = ZodiacAnimal(options.zodiac == ZodiacYear::LiChun ? chart.pillars.year.branch
                                                                      : Mod(chart.lunar.year - 4, 12));
    // The bounding terms come from the Beijing moment, even when a solar time is set.
    FindSectionalTerms(chart);
    chart.elements = ChartElements(chart.pillars, options.hiddenStems);
    return chart;
}

QString ChartText(const BirthChart &chart)
{
    const FourPillars &p = chart.pillars;
    const ElementChart &e = chart.elements;
    QString text;
    text += u"出生时间：%1（北京时间）\n"_s.arg(Minutes(chart.birth));
    // solarTime is valid only when MakeChart had a longitude, and the dereference of
    // options.longitude relies on that pairing.
    if (chart.solarTime.isValid())
        text += u"真太阳时：%1（东经 %2°）\n"_s.arg(Minutes(chart.solarTime)).arg(*chart.options.longitude);
    text += u"四柱八字：%1 %2 %3 %4（年 月 日 时）\n"_s.arg(p.year.name(), p.month.name(), p.day.name(), p.hour.name());
    text += u"农历：%1\n"_s.arg(LunarDateText(chart.lunar));
    text += u"生肖：%1（%2）\n"_s.arg(chart.zodiac).arg(chart.options.zodiac == ZodiacYear::LiChun ? u"以立春为界"_s
                                                                                          : u"以正月初一为界"_s);
    text += u"节气：%1 %2 至 %3 %4\n"_s.arg(SolarTermName(chart.previousTerm), Seconds(chart.previousTermMoment),
                                         SolarTermName(chart.nextTerm), Seconds(chart.nextTermMoment));
    QStringList counts;
    for (int i = 0; i < kElementCount; ++i)
        counts.append(u"%1 %2"_s.arg(elementText(static_cast<Element>(i))).arg(CountText(e.counts[i])));
    text += u"五行：%1（%2）\n"_s.arg(counts.join(u"  "_s),
                                     e.hiddenStems ? u"天干各 1，地支按藏干：本气 1、中气 0.5、余气 0.3"_s
                                                   : u"天干地支八字各计 1"_s);
    // Each empty list prints 无, and an empty suggestion list adds that the elements are balanced.
    text += u"缺：%1\n"_s.arg(e.missing.isEmpty() ? u"无"_s : Names(e.missing));
    text += u"弱：%1\n"_s.arg(e.weak.isEmpty() ? u"无"_s : Names(e.weak));
    text += u"宜补：%1\n"_s.arg(e.suggested.isEmpty() ? u"无（五行均衡）"_s : Names(e.suggested));
    text += u"说明：%1\n"_s.arg(kFolkNote);
    return text;
}

QByteArray ChartJson(const BirthChart &chart)
{
    const FourPillars &p = chart.pillars;
    const ElementChart &e = chart.elements;
    QJsonObject root;
    root[u"birth"_s] = Minutes(chart.birth);
    root[u"timeZone"_s] = u"UTC+08:00"_s;
    // Longitude and solar time are written only as a pair, under the same test as the text.
    if (chart.solarTime.isValid()) {
        root[u"longitude"_s] = *chart.options.longitude;
        root[u"solarTime"_s] = Minutes(chart.solarTime);
    }
    root[u"conventions"_s] = QJsonObject{
        {u"dayChange"_s, chart.options.dayChange == DayChange::At23 ? u"23:00"_s : u"00:00"_s},
        {u"zodiac"_s, chart.options.zodiac == ZodiacYear::LiChun ? u"lichun"_s : u"newyear"_s},
        {u"hiddenStems"_s, e.hiddenStems},
        {u"trueSolarTime"_s, chart.solarTime.isValid()},
    };
    root[u"pillars"_s] = QJsonObject{
        {u"year"_s, p.year.name()}, {u"month"_s, p.month.name()}, {u"day"_s, p.day.name()}, {u"hour"_s, p.hour.name()}};
    root[u"lunar"_s] = QJsonObject{
        {u"year"_s, chart.lunar.year},
        {u"month"_s, chart.lunar.month},
        {u"leap"_s, chart.lunar.leap},
        {u"day"_s, chart.lunar.day},
        {u"text"_s, LunarDateText(chart.lunar)},
    };
    root[u"zodiac"_s] = QString(chart.zodiac);
    root[u"terms"_s] = QJsonObject{
        {u"previous"_s, QJsonObject{{u"name"_s, SolarTermName(chart.previousTerm)},
                                    {u"moment"_s, Seconds(chart.previousTermMoment)}}},
        {u"next"_s, QJsonObject{{u"name"_s, SolarTermName(chart.nextTerm)}, {u"moment"_s, Seconds(chart.nextTermMoment)}}},
    };
    QJsonObject counts;
    for (int i = 0; i < kElementCount; ++i)
        counts[QString(elementText(static_cast<Element>(i)))] = e.counts[i];
    root[u"elements"_s] = QJsonObject{
        {u"counts"_s, counts},
        {u"missing"_s, NameArray(e.missing)},
        {u"weak"_s, NameArray(e.weak)},
        {u"suggested"_s, NameArray(e.suggested)},
        {u"note"_s, kFolkNote},
    };
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

} // namespace orv
