#pragma once

#include "NameModelBuilder.h"

#include <QMap>
#include <QString>
#include <QStringList>

namespace orv::dict {

struct BuildOptions
{
    // Where Debian's unicode-data package puts Unihan and CJKRadicals.txt.
    QString unicodeDir = QStringLiteral("/usr/share/unicode");
    // Where Debian's friso-dict package puts its UTF-8 word lists.
    QString frisoDir = QStringLiteral("/usr/share/friso/dict/UTF-8");
    // The project's curated lists (surnames.txt, readings.txt, sex.txt,
    // inauspicious.txt, traditional.txt, kxexceptions.txt, wuxing.txt,
    // meanings.txt, namechars.txt).
    QString listsDir;
    // Highest level of the 2013 standard table to take whole: 2 gives the
    // 6,500 characters of levels 1 and 2 and the level-3 characters the
    // surname and name-character lists name, 3 takes all 8,105.
    int maxLevel = 2;
    // jieba's dictionary (Debian's python3-jieba): the real names and the
    // everyday words the name model learns from.
    QString jiebaFile = QStringLiteral("/usr/lib/python3/dist-packages/jieba/dict.txt");
};

struct BuildSummary
{
    int rows = 0;
    int characters = 0;
    int level3 = 0;
    QMap<int, int> perTone;
    QMap<QString, int> perElement;
    int surname = 0;
    int compoundSurnames = 0;
    int male = 0;
    int female = 0;
    int inauspicious = 0;
    int addedReadings = 0;
    int common = 0;          // characters
    int withFreqRank = 0;    // characters
    int withNameRank = 0;    // characters
    int elementOverrides = 0;
    int glosses = 0;         // characters
    QMap<QString, int> listSizes;
    QStringList checks;      // each check the build ran, with its outcome
    NameModelSummary model;
};

// Builds tWord and tCompoundSurname into the database at dbPath (made when
// missing): creates the missing tables, then replaces both whole in one
// transaction. TXing and the word-list tables are never touched. Throws
// orv::Error, before the file is touched, when the inputs are faulty.
BuildSummary buildDictionary(const QString &dbPath, const BuildOptions &options);

} // namespace orv::dict
