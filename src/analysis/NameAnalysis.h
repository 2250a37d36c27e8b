#pragma once

#include "CharacterFacts.h"
#include "FiveGrids.h"
#include "Score.h"

#include <QJsonObject>
#include <QList>

namespace orv {

// Everything Orvasel says about one full name.
struct NameAnalysis
{
    QList<CharacterFacts> surname;
    QList<CharacterFacts> given;
    FiveGrids grids;           // 民俗参考
    ThreeTalents talents;      // 民俗参考
    QString tonePattern;       // 平 仄 (轻 for a neutral tone), one per character
    QList<ScoreNote> toneFlags;
    QList<ScoreNote> pronunciationFlags;
    ScoreResult score;

    [[nodiscard]] QString fullName() const;
    [[nodiscard]] QString pinyin() const; // toned readings separated by blanks
};

// The surname comes from the context; the given name has one or two characters.
[[nodiscard]] NameAnalysis analyseName(const ScoreContext &context, const QList<CharacterFacts> &given);

// The analysis as JSON (keys in English, texts in Chinese).
[[nodiscard]] QJsonObject analysisToJson(const NameAnalysis &analysis);

// One character as a line of a written analysis: the character, its reading,
// element and strokes (the five grids' count too where it differs), and its
// marks in brackets (inauspicious, a sex, not common) where it has any.
[[nodiscard]] QString characterSummary(const CharacterFacts &facts);

} // namespace orv
