#pragma once

// Character facts written by hand for the rule tests.
#include "CharacterFacts.h"

#include <QList>
#include <QStringList>

namespace names {

// "刘德华" with "liu2 de2 hua2": one CharacterFacts per character, its
// reading and tone from the syllables; everything else neutral and common.
inline QList<orv::CharacterFacts> facts(const QString &name, const QString &syllables)
{
    const QStringList parts = syllables.split(u' ', Qt::SkipEmptyParts);
    const QList<uint> characters = name.toUcs4();
    QList<orv::CharacterFacts> out;
    for (qsizetype i = 0; i < characters.size(); ++i) {
        orv::CharacterFacts f;
        f.word = QString::fromUcs4(reinterpret_cast<const char32_t *>(&characters[i]), 1);
        const QString s = parts.value(i);
        f.toneless = s.left(s.size() - 1);
        f.reading = s;
        f.tone = s.right(1).toInt();
        f.strokes = 8;
        f.namingStrokes = 8;
        f.element = QStringLiteral("木");
        f.common = true;
        out << f;
    }
    return out;
}

} // namespace names
