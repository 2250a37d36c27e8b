#include "Commonness.h"

#include "Error.h"

#include <QDir>
#include <QFile>
#include <QList>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace orv::dict {

namespace {

// The lines of a friso list, comments ("#…") and blank lines left out.
QStringList linesOf(const QString &dir, const QString &name)
{
    QFile file(QDir(dir).filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        throw Error(u"%1: %2 (install Debian's friso-dict package)"_s.arg(file.fileName(), file.errorString()));
    QStringList out;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        const QString t = line.trimmed();
        if (!t.isEmpty() && !t.startsWith(u'#'))
            out << t;
    }
    return out;
}

// The one character a line names, or 0.
char32_t characterOf(const QString &text)
{
    const QList<uint> ucs = text.toUcs4();
    return ucs.size() == 1 ? char32_t(ucs.first()) : 0;
}

// Ranks 1…n by a key, smaller first, ties by code point: the same data
// always gives the same ranks.
QHash<char32_t, int> rank(const QHash<char32_t, qint64> &key)
{
    QList<char32_t> order = key.keys();
    std::sort(order.begin(), order.end(), [&](char32_t a, char32_t b) {
        return std::pair(key.value(a), a) < std::pair(key.value(b), b);
    });
    QHash<char32_t, int> out;
    for (int i = 0; i < order.size(); ++i)
        out.insert(order.at(i), i + 1);
    return out;
}

} // namespace

Commonness readCommonness(const QString &dir)
{
    // lex-chars.lex: "字/null/count".
    QHash<char32_t, qint64> frequency;
    for (const QString &line : linesOf(dir, u"lex-chars.lex"_s)) {
        const QStringList f = line.split(u'/');
        bool ok = false;
        const qint64 count = f.size() == 3 ? f.at(2).toLongLong(&ok) : 0;
        if (const char32_t ch = characterOf(f.first()); ch && ok && count > 0)
            frequency.insert(ch, -count);
    }
    if (frequency.size() < 5000)
        throw Error(u"%1: only %2 character frequencies found"_s.arg(QDir(dir).filePath(u"lex-chars.lex"_s)).arg(frequency.size()));

    // The name lists run from the most used down; a character takes its best
    // place in any of them.
    QHash<char32_t, qint64> place;
    for (const QString &name : {u"lex-sname.lex"_s, u"lex-dname-1.lex"_s, u"lex-dname-2.lex"_s}) {
        const QStringList lines = linesOf(dir, name);
        for (int i = 0; i < lines.size(); ++i)
            if (const char32_t ch = characterOf(lines.at(i)); ch && (!place.contains(ch) || place.value(ch) > i))
                place.insert(ch, i);
    }
    return {rank(frequency), rank(place)};
}

} // namespace orv::dict
