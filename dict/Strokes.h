#pragma once

#include "Unihan.h"

namespace orv::dict {

// Strokes of Kangxi radical 1-214 in its full form: the radicals are numbered
// in order of their strokes (1-6 one stroke … 214 龠 seventeen), so 廴 3,
// 鬼 10, 禸 5, 水 4, 艸 6, 玉 5, 肉 6, 辵 7, 阜 8, 邑 7.
[[nodiscard]] int kangxiRadicalStrokes(int radical);

// The radical of a character as the character shows it.
struct ShownRadical
{
    int number = 0;   // Kangxi radical 1-214
    QString text;     // 氵 王 纟 阝 or the full form 水 玉
};

// Reads kRSUnicode (else kRSKangXi). number stays 0 when Unihan has neither.
[[nodiscard]] ShownRadical shownRadical(const Unihan &unihan, char32_t ch);

// The naming (Kangxi) count of a written form: the radical in its full form
// plus Unihan's Kangxi residual, or the written count where that is more
// (政 9, where 攴 4 + residual 4 falls short); a radical standing alone by
// its full count (鬼 10, but 王 4).
[[nodiscard]] int namingStrokes(const Unihan &unihan, char32_t form);

// 一…十 count by value in naming practice; 0 for other characters.
[[nodiscard]] int numeralStrokes(char32_t ch);

} // namespace orv::dict
