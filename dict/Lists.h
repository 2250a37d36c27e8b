#pragma once

#include "Unihan.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

namespace orv::dict {

// One surname use of a character in one reading.
struct SurnameUse
{
    bool single = false; // a surname of its own
    QString compound;    // else the first compound surname it belongs to
    int line = 0;        // first line of the list that names it
};

struct CompoundSurname
{
    QString word;
    QStringList readings; // one per character
};

// The project's curated lists in dict/, checked against the standard table.
struct Lists
{
    QHash<QString, SurnameUse> surnames; // key: readingKey(character, reading)
    QList<CompoundSurname> compounds;    // in the list's order
    // Characters the set takes even beyond the chosen levels.
    QSet<char32_t> surnameChars;
    QSet<char32_t> nameChars;
    // Readings the standard table lacks, added as rows (钭 tǒu, 晟 shèng).
    QHash<char32_t, QStringList> addedReadings;
    QHash<char32_t, QString> nameReadings; // readings.txt
    QHash<char32_t, QString> sex;
    QSet<char32_t> inauspicious;
    QHash<char32_t, char32_t> traditional;           // traditional.txt: per character
    QHash<QString, char32_t> traditionalByReading;   // traditional.txt: per reading
    QHash<char32_t, QString> elements;               // wuxing.txt
    QHash<char32_t, QString> glosses;                // meanings.txt
    QHash<char32_t, int> kxExceptions;               // kxexceptions.txt: naming counts set by hand
    QMap<QString, int> sizes;                        // file -> entries, for the printout
};

[[nodiscard]] inline QString readingKey(char32_t ch, const QString &reading)
{
    return fromCodePoint(ch) + u'\t' + reading;
}

// Reads every list in dir. A list that names a character outside levels 1-3
// of the standard table, a malformed reading or a character listed twice
// throws orv::Error naming the file and line.
[[nodiscard]] Lists readLists(const QString &dir, const Unihan &unihan);

} // namespace orv::dict
