#pragma once

#include "NameModel.h"

#include <QHash>
#include <QSet>
#include <QString>

namespace orv::dict {

// Real given names, read from the person names of jieba's dictionary (Debian's
// python3-jieba, Expat licence): entries tagged "nr" of three characters whose
// first is one of the 150 commonest surnames (friso-dict's lex-lname.lex, in
// order of use), and of two characters for one-character given names. The tag
// is noisy, so a name is kept only when
//  - both given characters are common characters the dictionary holds and
//    none is inauspicious;
//  - it is no transliteration (尔 斯 克 特 姆 …) and no title, kin word or
//    place (先生 大哥 家庄: a second character 生 哥 庄 …);
//  - the given part is no everyday word that reads as one (a jieba entry
//    seen more than 20 times under a tag NameModel::readsAsWord names:
//    校样, 首功; 浩然 a and 建华 nz stay).
// bearers counts the distinct surnames a given name is found with.
struct RealNames
{
    QHash<QString, int> two; // two-character given names
    QHash<QString, int> one; // one-character given names
    int entries = 0;         // nr entries read
};

// A word of everyday use (jieba's entries of every other tag).
struct EverydayWord
{
    int frequency = 0;
    QString tag;
};

struct JiebaData
{
    RealNames names;
    // Two-character words both of whose characters the dictionary holds,
    // and four-character idioms (tag i) over them.
    QHash<QString, EverydayWord> words;
    // Every character's use in everyday words: the sum of their frequencies.
    QHash<char32_t, qint64> characterUse;
};

// nameCharacters: the characters a name may use (common, not inauspicious).
// Fewer than minimumNames person names means the file is not jieba's
// dictionary: orv::Error.
[[nodiscard]] JiebaData readJieba(const QString &jiebaFile, const QString &frisoDir,
                                  const QSet<char32_t> &nameCharacters, int minimumNames = 10000);

} // namespace orv::dict
