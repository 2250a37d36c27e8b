#pragma once

#include <QString>

namespace orv {
class Database;
}

namespace orv::dict {

struct NameModelOptions
{
    // jieba's dictionary (Debian's python3-jieba).
    QString jiebaFile = QStringLiteral("/usr/lib/python3/dist-packages/jieba/dict.txt");
    QString frisoDir = QStringLiteral("/usr/share/friso/dict/UTF-8");
    // favoured.txt, dated.txt and themes.txt.
    QString listsDir;
    // Fewer person names than this in the jieba file is an error (a test's
    // small file says how few it holds).
    int minimumNames = 10000;
};

struct NameModelSummary
{
    int realTwo = 0;   // two-character given names found
    int realOne = 0;   // one-character given names found
    int heldBack = 0;  // two-character ones the model does not learn from
    int words = 0;     // everyday two-character words and idioms kept
    int favoured = 0;
    int dated = 0;
    int themes = 0;
};

// Learns how given names are made from real ones and writes what the score
// reads into the name-model tables (replaced whole, in one transaction):
// each character's likelihood as a first, second or only given character
// (smoothed towards its use in names at all), the tone pairs real names
// prefer, everyday words, the characters today's parents favour or that date
// a name, the themes characters share, and how many real people bear each
// given name. Reads tWord, so it runs after the dictionary is built. Throws
// orv::Error, before anything is written, when an input is missing or a list
// names a character the dictionary lacks.
NameModelSummary buildNameModel(Database &db, const NameModelOptions &options);

} // namespace orv::dict
