#pragma once

#include <QString>
#include <QStringList>

namespace orv {

class Database;

// The line formats of the five word-list importers, one per target table. The
// flag (BF) and the element (WuXing) some formats take come with the call.
// Positions are counted in characters; a character outside the Basic
// Multilingual Plane is one character.
enum class WordListFormat {
    NewWord,   // Word before the first "(", WuXing the one character after it,
               // BF the given flag -> TnewWord
    WordDesc,  // Word before the first "：" (trimmed), WuXing the given element,
               // BF the given flag, Remark the line -> TWordDesc
    WordDesc2, // Word before the first "（", BF between it and the first "划",
               // Remark the line -> TWordDesc2
    WordDesc3, // Word before the first "：", Remark the line, BF the given
               // flag -> TWordDesc3
    WordDiao,  // Word the first character, PY the rest of the line, blanks
               // kept -> TwordDiao
};

// What an import did, for the window to show.
struct WordListImportResult
{
    QStringList storedLines; // the lines stored, trimmed, in order
    QStringList failures;    // one message per failed line, naming the line
    QStringList keptLines;   // the lines not stored, to be corrected and loaded again
};

// Loads the pasted lines into the format's table, one row per line that is not
// blank, every value a bound parameter. BF must be a whole number: an empty or
// other value fails its line with a message naming the line and the value.
// WordDesc2 reports a failed line and goes on, keeping only the failed lines;
// the other formats stop at the first failure, keeping that line and every one
// after it. Rows of the lines before a failure stay stored. When the database
// itself gives way (full disk, I/O error) nothing of the run is stored and
// every line is kept. No failure is thrown; the result lists them.
[[nodiscard]] WordListImportResult ImportMemoLines(Database &db, WordListFormat format,
                                                   const QStringList &lines,
                                                   const QString &edit8, const QString &edit9);

} // namespace orv
