/*
 * Splits toneless pinyin into the initial and final as they are heard, tells standard syllables
 * from other text, and hands out small per-run codes for texts. isSyllable() relies on split() to
 * produce a full final before it looks the final up. code() keeps one table shared by every thread
 * for the whole run.
 */
#include "Pinyin.h"

#include <QHash>
#include <QMutex>
#include <QSet>

using namespace Qt::StringLiterals;

namespace orv::pinyin {

namespace {

// split() takes the first initial in this order that matches.
const QStringList &initials()
{
    // Two-letter initials first, so zh is not read as z + h….
    static const QStringList list = {u"zh"_s, u"ch"_s, u"sh"_s, u"b"_s, u"p"_s, u"m"_s, u"f"_s,
                                     u"d"_s,  u"t"_s,  u"n"_s,  u"l"_s, u"g"_s, u"k"_s, u"h"_s,
                                     u"j"_s,  u"q"_s,  u"x"_s,  u"r"_s, u"z"_s, u"c"_s, u"s"_s};
    return list;
}

} // namespace

SyllableParts split(const QString &toneless)
{
    const QString s = toneless.toLower();
    if (s.isEmpty())
        return {};
    // yi keeps "i" (yin → in), yu becomes ü (yuan → van), and other y spellings gain an i (ya →
    // ia, ye → ie).
    if (s.startsWith(u'y')) {
        const QString rest = s.mid(1);
        if (rest.startsWith(u'i'))
            return {QString(), rest};
        if (rest.startsWith(u'u'))
            return {QString(), u'v' + rest.mid(1)};
        return {QString(), u'i' + rest};
    }
    if (s.startsWith(u'w')) {
        const QString rest = s.mid(1);
        // wu is just "u"; otherwise w becomes u (wang → uang).
        return {QString(), rest == u"u"_s ? rest : u'u' + rest};
    }
    for (const QString &initial : initials()) {
        // An initial that is the whole text is skipped, so a lone "m" falls through to the
        // final-only case.
        if (!s.startsWith(initial) || s.size() == initial.size())
            continue;
        QString final = s.mid(initial.size());
        if (final == u"i"_s && (initial == u"zh"_s || initial == u"ch"_s || initial == u"sh"_s || initial == u"r"_s))
            final = u"ih"_s; // the buzzing i of zhi chi shi ri
        else if (final == u"i"_s && (initial == u"z"_s || initial == u"c"_s || initial == u"s"_s))
            final = u"ii"_s; // the buzzing i of zi ci si
        else if (final.startsWith(u'u') && (initial == u"j"_s || initial == u"q"_s || initial == u"x"_s))
            final = u'v' + final.mid(1);
        else if (final == u"iu"_s)
            final = u"iou"_s;
        else if (final == u"ui"_s)
            final = u"uei"_s;
        else if (final == u"un"_s)
            final = u"uen"_s;
        return {initial, final};
    }
    return {QString(), s}; // a, ai, er, and syllabic ng, m, hm
}

bool isSyllable(const QString &toneless)
{
    static const QSet<QString> finals = {
        u"a"_s,   u"o"_s,   u"e"_s,   u"i"_s,    u"u"_s,   u"v"_s,    u"ai"_s,  u"ei"_s,   u"ao"_s,  u"ou"_s,
        u"an"_s,  u"en"_s,  u"ang"_s, u"eng"_s,  u"ong"_s, u"er"_s,   u"ia"_s,  u"io"_s,   u"ie"_s,  u"iao"_s,
        u"iou"_s, u"ian"_s, u"in"_s,  u"iang"_s, u"ing"_s, u"iong"_s, u"ua"_s,  u"uo"_s,   u"uai"_s, u"uei"_s,
        u"uan"_s, u"uen"_s, u"uang"_s, u"ueng"_s, u"ve"_s, u"van"_s,  u"vn"_s,  u"ih"_s,   u"ii"_s,
    };
    // The text is not lowercased first, so capitals and tone marks make it no syllable; empty text
    // gives an empty final, which is not in the set.
    for (QChar c : toneless)
        if (c < u'a' || c > u'z')
            return false;
    return finals.contains(split(toneless).final);
}

quint16 code(const QString &text)
{
    static QMutex mutex;
    static QHash<QString, quint16> codes;
    // The lookup and insert sit under one lock, so two threads never give one text two codes.
    QMutexLocker lock(&mutex);
    auto it = codes.constFind(text);
    if (it != codes.constEnd())
        return *it;
    // Numbering starts at 1, which is why no code is 0.
    const auto next = quint16(codes.size() + 1);
    codes.insert(text, next);
    return next;
}

} // namespace orv::pinyin
