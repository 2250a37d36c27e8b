#pragma once

#include <QStringList>
#include <QTextStream>

namespace orv::cli {

// orvasel-name classics --surname 李 [--book 诗经] [--top 20] [--elements 水]
//                       [--data FILE] [--lexicon FILE]
// Prints the given names taken from lines of tPoem, best first, one a line:
// full name, pinyin, score, book, title, line, separated by tabs. args are the
// arguments after "classics". Returns the exit code (0, 1 on a data fault, 2 on
// a usage fault).
int runClassics(const QStringList &args, QTextStream &out, QTextStream &err);

} // namespace orv::cli
