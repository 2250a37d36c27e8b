#pragma once

#include "CharacterFacts.h"
#include "FiveGrids.h"
#include "NameModel.h"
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
    // How many children may share the given name; empty word without a model.
    CommonnessReading commonness;

    [[nodiscard]] QString fullName() const;
    [[nodiscard]] QString pinyin() const; // toned readings separated by blanks
    // "常见程度：常见——…", or empty without a model.
    [[nodiscard]] QString commonnessLine() const;
};

// The surname comes from the context; the given name has one or two characters.
[[nodiscard]] NameAnalysis analyseName(const ScoreContext &context, const QList<CharacterFacts> &given);

class DictionaryFacts;
// The commonness line of a given name in its characters' name readings;
// empty without a model or for a character the dictionary lacks.
[[nodiscard]] QString commonnessLine(const DictionaryFacts &facts, const QString &given);

// The analysis as JSON (keys in English, texts in Chinese).
[[nodiscard]] QJsonObject analysisToJson(const NameAnalysis &analysis);

// One character as a line of a written analysis: the character, its reading,
// element and strokes (the five grids' count too where it differs), and its
// marks in brackets (inauspicious, a sex, not common) where it has any.
[[nodiscard]] QString characterSummary(const CharacterFacts &facts);

} // namespace orv
