#pragma once

#include <QString>
#include <QStringList>

namespace orv {

// The text without leading and trailing blanks and control characters (code
// 32 and below). Everything inside stays, a full-width blank included.
[[nodiscard]] inline QString trimBlanksAndControls(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 32)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 32)
        --end;
    return text.mid(begin, end - begin);
}

// A score kept in tenths of a point (tName.score, 0–1000) as it is shown: "97.3".
[[nodiscard]] inline QString scoreText(int tenths)
{
    return QString::number(tenths / 10) + QLatin1Char('.') + QString::number(tenths % 10);
}

// A LIKE pattern that holds the text anywhere, the text matched as it is:
// \, % and _ escaped for "LIKE ? ESCAPE '\'".
[[nodiscard]] inline QString containsPattern(QString text)
{
    using namespace Qt::StringLiterals;
    text.replace(u'\\', u"\\\\"_s).replace(u'%', u"\\%"_s).replace(u'_', u"\\_"_s);
    return u'%' + text + u'%';
}

// The text as whole characters: a character beyond the Basic Multilingual
// Plane (a surrogate pair) is one; a lone surrogate is one as well.
[[nodiscard]] inline QStringList wholeCharacters(const QString &text)
{
    QStringList out;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 1;
        out << text.mid(i, n);
        i += n;
    }
    return out;
}

} // namespace orv
