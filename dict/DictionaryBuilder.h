#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

namespace orv::dict {

struct BuildOptions
{
    // Where Debian's unicode-data package puts Unihan and CJKRadicals.txt.
    QString unicodeDir = QStringLiteral("/usr/share/unicode");
    // The project's curated lists (surnames.txt, sex.txt, inauspicious.txt,
    // traditional.txt).
    QString listsDir;
    // Highest level of the 2013 standard table to take: 2 gives the 6,500
    // characters of levels 1 and 2, 3 adds level 3.
    int maxLevel = 2;
};

struct BuildSummary
{
    int rows = 0;
    int characters = 0;
    QMap<int, int> perTone;
    QMap<QString, int> perElement;
    int surname = 0;
    int male = 0;
    int female = 0;
    int inauspicious = 0;
};

// Reads a file of the unicode-data package: NAME.bz2 when it is there
// (through libbz2), else NAME itself. Throws orv::Error.
[[nodiscard]] QByteArray readUnicodeFile(const QString &dir, const QString &name);

// Builds tWord into the database at dbPath (made when missing): creates the
// missing tables, then replaces tWord whole in one transaction. TXing and the
// word-list tables are never touched. Throws orv::Error.
BuildSummary buildDictionary(const QString &dbPath, const BuildOptions &options);

} // namespace orv::dict
