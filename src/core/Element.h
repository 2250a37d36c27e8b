#pragma once

#include <QString>

namespace orv {

// The five elements, in the order the dictionary, the window's boxes and the
// birth chart list them: 金 木 水 火 土. None for a character whose element is
// unknown. The one type of its name in the program: the dictionary, the
// analysis and the calendar all speak of this.
enum class Element : quint8 { Metal, Wood, Water, Fire, Earth, None };
inline constexpr int kElementCount = 5;

// 金 木 水 火 土; empty for None.
[[nodiscard]] QString elementText(Element element);
// The element a text of one character names, or None.
[[nodiscard]] Element elementFromText(QStringView text);
// The place in the generating cycle 木 → 火 → 土 → 金 → 水 → 木 (木 is 0);
// -1 for None.
[[nodiscard]] int cyclePosition(Element element);

} // namespace orv
