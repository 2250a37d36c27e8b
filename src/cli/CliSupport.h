#pragma once

#include "Element.h"
#include "Error.h"

#include <QCommandLineParser>
#include <QList>
#include <QStringList>
#include <QTextStream>

#include <functional>

namespace orv {
class Database;
class DictionaryFacts;
struct ScoreOptions;
}

namespace orv::cli {

enum ExitCode { OkExit = 0, RuntimeExit = 1, UsageExit = 2 };

// A command line the command cannot follow (exit 2); orv::Error is a failure
// while running (exit 1).
class UsageError : public Error
{
public:
    using Error::Error;
};

// Runs the body and turns its exceptions into a message on err and the exit code.
int guarded(const QString &command, QTextStream &err, const std::function<int()> &body);

// Parses the arguments after the command word. With --help prints the help
// and gives false: the command is done. Throws UsageError for an option it
// does not know, and for a positional argument of a command that takes none.
[[nodiscard]] bool parse(QCommandLineParser &parser, const QStringList &args, QTextStream &out,
                         bool takesPositionals = false);

// The options every judging command shares: --data, --sex, --elements, --grids.
void addCommonOptions(QCommandLineParser &parser);
// Opens the data file (--data, else data.db beside the executable).
void openData(Database &db, const QCommandLineParser &parser);
// Score options from --sex, --elements, --grids; throws UsageError.
ScoreOptions scoreOptions(const QCommandLineParser &parser);

// "木,水", "木水" or "木，水" as elements; throws UsageError.
QList<Element> parseElements(const QString &text);
// The characters of a list such as "军,建" or "军建"; separators and blanks dropped.
QStringList parseCharacters(const QString &text);
// Throws Error when the dictionary lacks a character of the text.
void requireInDictionary(const DictionaryFacts &facts, const QString &text);

} // namespace orv::cli
