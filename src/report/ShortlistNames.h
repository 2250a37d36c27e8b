#pragma once

#include "NameAnalysis.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace orv {

class DictionaryFacts;

// A line of the shortlist and, when the dictionary knows its characters,
// what Orvasel says about it.
struct ShortlistName
{
    QString fullName;
    std::optional<NameAnalysis> analysis;
};

// The shortlist's names, each once, in file order; blank lines are skipped.
// A line that begins with the surname is that surname and a given name of one
// or two characters; any other line is split at a compound surname the
// dictionary knows, else after its first character. Each given character is
// read in the reading given names use (the file keeps no pinyin).
[[nodiscard]] QList<ShortlistName> analyseShortlist(const DictionaryFacts &dictionary, const QString &surname,
                                                    const QStringList &lines, const ScoreOptions &options);

} // namespace orv
