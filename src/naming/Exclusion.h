#pragma once

#include <QString>

#include <array>
#include <optional>

namespace orv {

// Which kinds of character to leave out, in this order: inauspicious, the
// surname's own, male, female, metal, wood, water, fire, earth.
using ExclusionBoxes = std::array<bool, 9>;

// The conditions of the ticked boxes, each beginning " and  ", in box order;
// empty when none is ticked. Fixed fragments only: no value of the user's.
[[nodiscard]] QString BuildExclusionClause(const ExclusionBoxes &ticked);

// A tone box's text as a tone: exactly one digit 0–4, else nothing.
[[nodiscard]] std::optional<int> ParseToneBox(const QString &text);

// The message for a tone box whose text is not a tone; names the box by its label.
[[nodiscard]] QString BadToneBoxMessage(const QString &boxLabel);

// Labels of the two tone boxes, as the window shows them.
inline const QString FirstToneBoxLabel = QStringLiteral("第一字音调");
inline const QString SecondToneBoxLabel = QStringLiteral("第二字音调");

} // namespace orv
