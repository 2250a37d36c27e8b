#pragma once

#include <QStringList>
#include <QTextStream>

namespace orv {

// `orvasel-name bazi "2026-02-04 05:00" [--json] [--longitude 116.4]
//  [--midnight 23|0] [--zodiac lichun|newyear] [--hidden-stems]`:
// the four pillars, lunar date, zodiac and five elements of a birth at a
// Beijing clock time. `args` follow the word "bazi". Returns the exit code:
// 0 done, 1 a date outside the years reckoned, 2 a usage error (unknown
// option, bad value, unreadable date or time).
[[nodiscard]] int runBazi(const QStringList &args, QTextStream &out, QTextStream &err);

} // namespace orv
