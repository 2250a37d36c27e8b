#pragma once

#include <QElapsedTimer>
#include <QStringList>
#include <QTextStream>

#include <cstdio>

// Benchmarks print one "name: value" line per figure.
inline void report(const char *name, double value, int decimals = 3)
{
    std::printf("%s: %.*f\n", name, decimals, value);
    std::fflush(stdout);
}

inline double seconds(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e9;
}

// "--name value" from the command line, or the fallback.
inline QString option(const QStringList &args, const QString &name, const QString &fallback)
{
    const qsizetype i = args.indexOf(name);
    return i >= 0 && i + 1 < args.size() ? args.at(i + 1) : fallback;
}
