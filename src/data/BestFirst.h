#pragma once

#include "NameCommonness.h"

#include <QString>

#include <functional>
#include <vector>

namespace orv {

// How the head of a best-first list is made to read like a list of names
// rather than one name spelt many ways: among its first VarietyHead names a
// sound (the given name's syllables, tones aside) appears once, the
// better-scored writing kept (爱宝 before 爱保), and no given character
// stands in more than VarietyPerWindow of any VarietyWindow names in a row.
// A name held back waits after the head, in its own order; from there on the
// list is the plain sort by score. With 避开常见名 the pool is first ordered
// by the score less avoidCommonDemotion (NameCommonness.h), so a name many
// children share gives way to one as good that few do.
inline constexpr int VarietyHead = 200;
inline constexpr int VarietyWindow = 20;
inline constexpr int VarietyPerWindow = 3;
// How many names from the top the head is chosen among; the rest keep the
// plain order.
inline constexpr int BestFirstPool = 5000;

struct VarietyKey
{
    QString sound;       // toneless syllables of the given name, "haoran"
    char32_t first = 0;  // the given characters
    char32_t second = 0; // 0 for a one-character name
    // Read only when common names are avoided.
    int score = 0; // tenths of a point
    Commonness commonness = Commonness::Rare;
};

// The order (indexes into the list) in which a best-first list of count
// names is shown; key(i) tells the i-th name's sound and characters (and,
// with avoidCommon, its score and commonness). Only the first VarietyHead
// places change, or with avoidCommon the count given.
[[nodiscard]] std::vector<size_t> varietyOrder(size_t count, const std::function<VarietyKey(size_t)> &key,
                                               bool avoidCommon = false);

} // namespace orv
