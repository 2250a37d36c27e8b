#pragma once

#include <QList>
#include <QString>

namespace orv {

struct CharacterFacts;
struct NameAnalysis;

// One line of what Orvasel says about a name. The section and label are the
// same for every name with a surname of the same length, so the lines of
// several names line up side by side.
struct AnalysisRow
{
    QString section; // 概要, 评分, 字义, 音律, 五格（民俗参考）, 八十一数（民俗参考）
    QString label;   // 评分, 寓意, 名（一）, 声调, 天格 …
    QString text;
};

// Every line: name and score, the parts of the score, each character, tone
// flow and pronunciation, the five grids and three talents, the 81 numbers.
[[nodiscard]] QList<AnalysisRow> analysisRows(const NameAnalysis &analysis);

// One character: reading, element, strokes (the naming count when it differs),
// marks and gloss: "德 dé 火 15画 [多用于男名] — 品行，德行".
[[nodiscard]] QString characterLine(const CharacterFacts &facts);

// Each character's elements and simplified strokes, in name order: "火火水",
// "6 15 6".
[[nodiscard]] QString nameElements(const NameAnalysis &analysis);
[[nodiscard]] QString nameStrokes(const NameAnalysis &analysis);

} // namespace orv
