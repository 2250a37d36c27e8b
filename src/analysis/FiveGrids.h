#pragma once

#include "CharacterFacts.h"

#include <QString>

namespace orv {

// Folk reckoning (民俗参考): the five grids, the three talents and the 81
// numbers. Shown to the parent for what they are; the score weighs them only
// when the parent asks for it.

enum class Verdict : quint8 { Good, Fair, Poor }; // 吉, 半吉, 凶

[[nodiscard]] QString verdictText(Verdict verdict);

// The grids of a name on naming strokes. A number above 81 counts as itself
// − 80.
struct FiveGrids
{
    int heaven = 0; // 天格: the surname, +1 for a one-character surname
    int person = 0; // 人格: last surname character + first given character
    int earth = 0;  // 地格: the given name, +1 for a one-character given name
    int total = 0;  // 总格: surname + given name
    int outer = 0;  // 外格: 天 + 地 − 人

    friend bool operator==(const FiveGrids &, const FiveGrids &) = default;
};

// Strokes of the surname's characters (s2 = 0 for one) and the given name's
// (g2 = 0 for one).
[[nodiscard]] FiveGrids computeFiveGrids(int s1, int s2, int g1, int g2);

[[nodiscard]] int reduceTo81(int number);

// The verdict and our line for a number 1–81 (other numbers are reduced).
[[nodiscard]] Verdict numberVerdict(int number);
[[nodiscard]] QString numberLine(int number);

// How one element stands to another, read from the first to the second.
enum class Relation : quint8 {
    Generates,   // 生: the first gives rise to the second (木 → 火)
    GeneratedBy, // 被生: the second gives rise to the first
    Same,        // 同
    Overcomes,   // 克: the first subdues the second (木 → 土)
    OvercomeBy,  // 被克
};

[[nodiscard]] Relation relation(Element from, Element to);
[[nodiscard]] QString relationText(Relation relation);

// A grid number's element by its last digit: 1,2 木; 3,4 火; 5,6 土; 7,8 金; 9,0 水.
[[nodiscard]] Element talentElement(int number);

// 三才: the elements of 天 人 地 and the relations 天→人 and 人→地. Our
// verdict: each relation that generates (either way) counts 2, the same
// element 1, one that overcomes (either way) 0; 3–4 吉, 2 半吉, 0–1 凶.
struct ThreeTalents
{
    Element heaven = Element::None;
    Element person = Element::None;
    Element earth = Element::None;
    Relation upper = Relation::Same; // 天 → 人
    Relation lower = Relation::Same; // 人 → 地
    Verdict verdict = Verdict::Fair;
};

[[nodiscard]] ThreeTalents threeTalents(const FiveGrids &grids);

} // namespace orv
