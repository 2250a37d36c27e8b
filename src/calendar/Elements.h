#pragma once

#include "Element.h"
#include "Pillars.h"

#include <QList>
#include <QString>

#include <array>

namespace orv {

[[nodiscard]] Element StemElement(int stem);     // 甲乙 木, 丙丁 火, 戊己 土, 庚辛 金, 壬癸 水
[[nodiscard]] Element BranchElement(int branch); // 寅卯 木, 巳午 火, 申酉 金, 亥子 水, 辰戌丑未 土

// The stems hidden in a branch (藏干), main first, and what each counts for:
// the main stem 1.0, the middle one 0.5, the residual one 0.3.
struct HiddenStem
{
    int stem = 0;
    double weight = 0;
};
[[nodiscard]] QList<HiddenStem> HiddenStems(int branch);

// The five elements of a chart. Folk reckoning (民俗参考), by these rules:
// - counts: each of the four stems counts 1 for its element; each branch
//   counts 1 for its own element, or, with hidden stems, counts as its hidden
//   stems with their weights instead (the main one always has the branch's
//   own element).
// - missing: the elements that count 0.
// - weak: the elements that are present but count less than the average
//   (the total over five).
// - suggested: the missing elements, in the order 金 木 水 火 土; then, while
//   fewer than two are suggested (a given name has one or two characters),
//   the weak ones, weakest first (ties in that order).
struct ElementChart
{
    bool hiddenStems = false;
    std::array<double, kElementCount> counts{};
    QList<Element> missing;
    QList<Element> weak;
    QList<Element> suggested;

    [[nodiscard]] double count(Element e) const { return counts[static_cast<std::size_t>(e)]; }
};

[[nodiscard]] ElementChart ChartElements(const FourPillars &pillars, bool hiddenStems);

} // namespace orv
