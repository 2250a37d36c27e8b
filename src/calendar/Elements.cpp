#include "Elements.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace orv {

Element StemElement(int stem)
{
    static constexpr Element kElements[10] = {Element::Wood,  Element::Wood,  Element::Fire,  Element::Fire,
                                              Element::Earth, Element::Earth, Element::Metal, Element::Metal,
                                              Element::Water, Element::Water};
    return kElements[Mod(stem, 10)];
}

Element BranchElement(int branch)
{
    static constexpr Element kElements[12] = {Element::Water, Element::Earth, Element::Wood,  Element::Wood,
                                              Element::Earth, Element::Fire,  Element::Fire,  Element::Earth,
                                              Element::Metal, Element::Metal, Element::Earth, Element::Water};
    return kElements[Mod(branch, 12)];
}

QList<HiddenStem> HiddenStems(int branch)
{
    // Stems: 甲0 乙1 丙2 丁3 戊4 己5 庚6 辛7 壬8 癸9; main, middle, residual.
    static const QList<int> kStems[12] = {
        {9},       // 子 癸
        {5, 9, 7}, // 丑 己 癸 辛
        {0, 2, 4}, // 寅 甲 丙 戊
        {1},       // 卯 乙
        {4, 1, 9}, // 辰 戊 乙 癸
        {2, 6, 4}, // 巳 丙 庚 戊
        {3, 5},    // 午 丁 己
        {5, 3, 1}, // 未 己 丁 乙
        {6, 8, 4}, // 申 庚 壬 戊
        {7},       // 酉 辛
        {4, 7, 3}, // 戌 戊 辛 丁
        {8, 0},    // 亥 壬 甲
    };
    static constexpr double kWeights[3] = {1.0, 0.5, 0.3};
    QList<HiddenStem> result;
    const QList<int> &stems = kStems[Mod(branch, 12)];
    for (qsizetype i = 0; i < stems.size(); ++i)
        result.append({stems[i], kWeights[i]});
    return result;
}

ElementChart ChartElements(const FourPillars &pillars, bool hiddenStems)
{
    ElementChart chart;
    chart.hiddenStems = hiddenStems;
    auto add = [&chart](Element e, double weight) { chart.counts[static_cast<std::size_t>(e)] += weight; };
    for (const StemBranch &pillar : {pillars.year, pillars.month, pillars.day, pillars.hour}) {
        add(StemElement(pillar.stem), 1.0);
        if (hiddenStems) {
            for (const HiddenStem &hidden : HiddenStems(pillar.branch))
                add(StemElement(hidden.stem), hidden.weight);
        } else {
            add(BranchElement(pillar.branch), 1.0);
        }
    }

    double total = 0;
    for (double c : chart.counts)
        total += c;
    const double average = total / kElementCount;
    for (int i = 0; i < kElementCount; ++i) {
        const auto e = static_cast<Element>(i);
        if (chart.count(e) == 0)
            chart.missing.append(e);
        else if (chart.count(e) < average - 1e-9)
            chart.weak.append(e);
    }
    // Weakest first; a stable sort keeps the 金 木 水 火 土 order among equals.
    std::stable_sort(chart.weak.begin(), chart.weak.end(),
                     [&chart](Element a, Element b) { return chart.count(a) < chart.count(b); });

    chart.suggested = chart.missing;
    for (Element e : chart.weak) {
        if (chart.suggested.size() >= 2)
            break;
        chart.suggested.append(e);
    }
    return chart;
}

} // namespace orv
