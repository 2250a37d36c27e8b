#pragma once

#include <QString>

// The ten heavenly stems and twelve earthly branches, and their sixty pairs.
// Stems count from 甲 = 0, branches from 子 = 0; a pair's index in the cycle
// of sixty counts from 甲子 = 0.
namespace orv {

[[nodiscard]] inline int Mod(int value, int divisor)
{
    const int r = value % divisor;
    return r < 0 ? r + divisor : r;
}

[[nodiscard]] QChar StemName(int stem);
[[nodiscard]] QChar BranchName(int branch);
[[nodiscard]] QChar ZodiacAnimal(int branch); // 子 鼠, 丑 牛 …

// One of the sixty stem-branch pairs.
struct StemBranch
{
    int stem = 0;
    int branch = 0;

    [[nodiscard]] static StemBranch FromCycle(int index) { return {Mod(index, 10), Mod(index, 12)}; }
    [[nodiscard]] QString name() const { return QString(StemName(stem)) + BranchName(branch); }
    friend bool operator==(const StemBranch &, const StemBranch &) = default;
};

} // namespace orv
