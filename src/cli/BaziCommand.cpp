/*
 * Runs the bazi sub-command: it reads the arguments by hand, builds ChartOptions from the flags
 * and takes one or two plain words as a Beijing clock time. It then prints the chart MakeChart
 * returns, as text or as JSON. Options and date words may come in any order, because each argument
 * is sorted into one or the other as it is met. Every usage fault goes through Usage and gives
 * exit 2, a date MakeChart refuses gives 1, and help or a printed chart gives 0.
 */
#include "BaziCommand.h"

#include "BirthChart.h"

#include <QDateTime>

#include <optional>

using namespace Qt::StringLiterals;

namespace orv {

namespace {

// These exit codes match the header's contract: 0 for help or a printed chart, 1 for a birth
// outside kFirstYear–kLastYear, 2 for any usage fault.
constexpr int kDone = 0;
constexpr int kOutOfRange = 1;
constexpr int kUsage = 2;

const QString kUsageText =
    u"用法：orvasel-name bazi \"YYYY-MM-DD HH:MM\" [--json] [--longitude 经度] [--midnight 23|0]\n"
    "                         [--zodiac lichun|newyear] [--hidden-stems]\n"
    "  出生时间为北京时间（UTC+8），1900–2100 年。\n"
    "  --json          以 JSON 输出\n"
    "  --longitude X   出生地东经度数（-180…180），按真太阳时定日柱、时柱\n"
    "  --midnight 23   23:00 换日（默认）；--midnight 0：0:00 换日（晚子时仍用当日日柱）\n"
    "  --zodiac lichun 生肖以立春为界（默认）；newyear：以正月初一为界\n"
    "  --hidden-stems  地支按藏干计五行（本气 1、中气 0.5、余气 0.3）\n"_s;

// Writes the message after the command name, then the whole usage text, and flushes so the text
// shows before the process exits. It always returns kUsage, so callers can return its result
// directly.
int Usage(QTextStream &err, const QString &message)
{
    err << u"orvasel-name bazi: "_s << message << u'\n' << kUsageText;
    err.flush();
    return kUsage;
}

// "2026-02-04 05:00"; the time may also follow as a second word.
QDateTime ParseBirth(const QString &text)
{
    // Tries the formats in turn and keeps the first valid parse. simplified() collapses runs of
    // blanks first, so a date and a time given as two words (joined by runBazi with one space)
    // match the first format. The third format also takes unpadded fields such as 2026-2-4 5:00.
    // When nothing matches, the result is an invalid QDateTime.
    for (const QString &format : {u"yyyy-MM-dd HH:mm"_s, u"yyyy-MM-ddTHH:mm"_s, u"yyyy-M-d H:mm"_s}) {
        const QDateTime parsed = QDateTime::fromString(text.simplified(), format);
        if (parsed.isValid())
            return parsed;
    }
    return {};
}

} // namespace

int runBazi(const QStringList &args, QTextStream &out, QTextStream &err)
{
    ChartOptions options;
    bool json = false;
    QStringList words;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        // Takes the next argument as this option's value by advancing the shared loop index i, so
        // the loop does not see that value again. At the last argument it returns nullopt and
        // leaves i unchanged, and each option below rejects that as a usage error.
        auto value = [&]() -> std::optional<QString> {
            if (i + 1 >= args.size())
                return std::nullopt;
            return args[++i];
        };
        // Help returns at once, without looking at later arguments and without needing a birth
        // time; an unknown option earlier in the list has already returned kUsage.
        if (arg == u"--help"_s || arg == u"-h"_s) {
            out << kUsageText;
            out.flush();
            return kDone;
        }
        if (arg == u"--json"_s) {
            json = true;
        } else if (arg == u"--hidden-stems"_s) {
            options.hiddenStems = true;
        } else if (arg == u"--longitude"_s) {
            const std::optional<QString> v = value();
            bool ok = false;
            // With no value, ok stays false, so the check below rejects it and the message shows
            // an empty value.
            const double longitude = v ? v->toDouble(&ok) : 0.0;
            if (!ok || longitude < -180.0 || longitude > 180.0)
                return Usage(err, u"--longitude 需要 -180 到 180 之间的东经度数，收到「%1」"_s.arg(v.value_or(QString())));
            options.longitude = longitude;
        } else if (arg == u"--midnight"_s) {
            const std::optional<QString> v = value();
            // A missing value compares unequal to every literal and falls to the usage error; 0,
            // 00 and 24 all mean the midnight day change.
            if (v == u"23"_s)
                options.dayChange = DayChange::At23;
            else if (v == u"0"_s || v == u"00"_s || v == u"24"_s)
                options.dayChange = DayChange::AtMidnight;
            else
                return Usage(err, u"--midnight 只能是 23 或 0，收到「%1」"_s.arg(v.value_or(QString())));
        } else if (arg == u"--zodiac"_s) {
            const std::optional<QString> v = value();
            if (v == u"lichun"_s)
                options.zodiac = ZodiacYear::LiChun;
            else if (v == u"newyear"_s)
                options.zodiac = ZodiacYear::LunarNewYear;
            else
                return Usage(err, u"--zodiac 只能是 lichun 或 newyear，收到「%1」"_s.arg(v.value_or(QString())));
        } else if (arg.startsWith(u'-') && arg.size() > 1 && !arg.at(1).isDigit()) {
            // Only a dash followed by a non-digit counts as an option, so something like "-5" or a
            // lone "-" falls through and is kept as a birth-time word.
            return Usage(err, u"不认识的选项「%1」"_s.arg(arg));
        } else {
            words.append(arg);
        }
    }
    if (words.isEmpty())
        return Usage(err, u"缺少出生时间"_s);
    // At most two words are taken: a date and a time given separately. Any words beyond those are
    // quoted in the message.
    if (words.size() > 2)
        return Usage(err, u"多余的参数「%1」"_s.arg(words.mid(2).join(u' ')));

    // Joining with a single space turns "2026-02-04" and "05:00" into the one string the first
    // format expects.
    const QString text = words.join(u' ');
    const QDateTime birth = ParseBirth(text);
    if (!birth.isValid())
        return Usage(err, u"读不懂出生时间「%1」：应为 YYYY-MM-DD HH:MM 形式的有效日期和时间，如 2026-02-04 05:00"_s.arg(text));

    // MakeChart gives nullopt when it cannot reckon the birth; that is reported as exit 1, not as
    // a usage fault.
    const std::optional<BirthChart> chart = MakeChart(birth.date(), birth.time(), options);
    if (!chart) {
        err << u"orvasel-name bazi: 出生时间「%1」超出可推算的范围（%2–%3 年）\n"_s.arg(text).arg(kFirstYear).arg(kLastYear);
        err.flush();
        return kOutOfRange;
    }
    // ChartJson yields UTF-8 bytes, which are decoded before they go to the text stream.
    if (json)
        out << QString::fromUtf8(ChartJson(*chart));
    else
        out << ChartText(*chart);
    out.flush();
    return kDone;
}

} // namespace orv
