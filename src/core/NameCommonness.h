#pragma once

namespace orv {

// How many children are likely to share a given name, in a plain word
// (罕见 少见 常见 很常见).
enum class Commonness { Rare, Uncommon, Common, VeryCommon };

// From the real people found bearing the name (distinct surnames among a few
// tens of thousands of real names): four or more make it one of the era's
// favourites.
[[nodiscard]] constexpr Commonness commonnessOfBearers(int bearers)
{
    return bearers >= 4 ? Commonness::VeryCommon
        : bearers >= 2  ? Commonness::Common
        : bearers == 1  ? Commonness::Uncommon
                        : Commonness::Rare;
}

// What 避开常见名 takes off a name's score (in tenths of a point) when best
// first is ordered: enough to let a name as good but less shared go first,
// never so much that a common name falls below names that are merely rare.
[[nodiscard]] constexpr int avoidCommonDemotion(Commonness c)
{
    return c == Commonness::VeryCommon ? 30 : c == Commonness::Common ? 15 : 0;
}

} // namespace orv
