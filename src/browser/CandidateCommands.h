#pragma once

#include "CandidateQuery.h"

#include <QString>

#include <functional>
#include <optional>

namespace orv {

class CandidateView;
class Database;

// The search edit's placeholder.
inline constexpr char16_t SearchPlaceholder[] = u"字或者拼音";

// The search over name, pinyin, elements and toneless pinyin: the text is a
// bound value matched as it is (a quote, % and _ are searched for like any
// character). An empty text finds every candidate with one
// of the four columns set; the placeholder is searched for as it is.
void searchCandidates(CandidateView &view, const QString &text);

// Reorders the candidates, keeping the search text's condition unless the
// text is empty or the placeholder. The score sorts best first; its ties,
// like every other order's, go in pinyin order. avoidCommon (避开常见名)
// applies to best first only.
void sortCandidates(CandidateView &view, CandidateOrder order, const QString &searchText, bool avoidCommon = false);

// Moves the current row to the first following row whose given name begins
// with another character; with none, the view comes to its end on its last
// row. An empty view does nothing.
void nextCharacter(CandidateView &view);
// Moves the current row to the nearest earlier row whose given name begins
// with another character; with none, to the first row (the view at its
// beginning). Nothing moves while the view is at its beginning.
void previousCharacter(CandidateView &view);
// Moves the current row forward to the first row whose toneless pinyin does
// not contain the toneless pinyin of the current first character (the first
// dictionary reading, looked up on soundQuery). pump lets the window handle
// its waiting events now and then; the step ends when the view is reopened
// meanwhile. A character the dictionary lacks moves nothing.
void nextSound(CandidateView &view, Database &dictionary, const std::function<void()> &pump = {});

// True when tName no longer holds the current row as the view shows it:
// another copy of Orvasel emptied or refilled the table since the view read it.
[[nodiscard]] bool currentRowGone(const CandidateView &view);

// The double click: negates the current row's chosen mark in tName and gives
// its given name; nothing (and no write) when the view has no current row.
std::optional<QString> toggleChosen(CandidateView &view);

} // namespace orv
