/*
 * A progress bar that stays hidden until start. report rescales 64-bit counts into the int range
 * the bar takes, and the text of the bar comes from describe, which adds a rate and time left once
 * rows and time have passed.
 */
#include "GenerationProgress.h"

#include <QLocale>

#include <limits>

using namespace Qt::StringLiterals;

GenerationProgress::GenerationProgress(QWidget *parent) : QProgressBar(parent)
{
    setObjectName(u"GenerationProgress"_s);
    setTextVisible(true);
    hide();
}

void GenerationProgress::start()
{
    m_clock.start();
    // A 0..1 range with value 0 shows an empty bar until the first report.
    setRange(0, 1);
    setValue(0);
    setFormat(describe(0, 0, 0));
    show();
}

void GenerationProgress::report(qint64 written, qint64 expected)
{
    // A bar counts in int: a larger run is shown in steps.
    const qint64 step = expected / std::numeric_limits<int>::max() + 1;
    // The format is the text itself: it holds no '%'.
    setFormat(describe(written, expected, m_clock.elapsed()));
    // For example 3,000,000,000 expected gives step 2 and a range of 0..1,500,000,000; an expected
    // count of 0 gives 0..1, and written is capped at expected.
    setRange(0, int(qMax<qint64>(expected, 1) / step));
    setValue(int(qMin(written, expected) / step));
}

QString GenerationProgress::describe(qint64 written, qint64 expected, qint64 elapsedMs)
{
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    QString out = u"已写 %1 / 共 %2 个名字"_s.arg(chinese.toString(written), chinese.toString(expected));
    if (written <= 0 || elapsedMs <= 0)
        return out;
    // The rate is at least 1, so the division below never fails; 5,000 written in 2,000 ms gives
    // 2,500 a second.
    const qint64 rate = qMax<qint64>(1, written * 1000 / elapsedMs);
    // Rounded up: 15,000 left at 2,500 a second gives 6 seconds.
    const qint64 left = (qMax<qint64>(0, expected - written) + rate - 1) / rate;
    return out + u"，每秒 %1 个，约剩 %2 秒"_s.arg(chinese.toString(rate), chinese.toString(left));
}
