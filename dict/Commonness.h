#pragma once

#include <QHash>
#include <QString>

namespace orv::dict {

// How common characters are, from Debian's friso-dict (Apache-2.0): the
// character frequencies of lex-chars.lex and the given-name characters of
// lex-sname.lex (one-character names), lex-dname-1.lex and lex-dname-2.lex
// (first and second characters of two-character names).
struct Commonness
{
    QHash<char32_t, int> freqRank; // 1 = most frequent in general text
    QHash<char32_t, int> nameRank; // 1 = most used in given names
};

// Reads the UTF-8 lists in dir (/usr/share/friso/dict/UTF-8). Throws orv::Error.
[[nodiscard]] Commonness readCommonness(const QString &dir);

} // namespace orv::dict
