#pragma once

#include "Exclusion.h"
#include "GenerationFilters.h"
#include "Surname.h"

#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>

namespace orv {

class Database;

enum class GenerationMode {
    OneByTone,      // one-character names of the first tone
    TwoByTones,     // first tone × second tone
    AnyCombination, // every pair, a character with itself included; no tones
};

struct GenerationRequest
{
    GenerationMode mode = GenerationMode::TwoByTones;
    QString surname;           // as typed; resolved and stored by the run
    ExclusionBoxes exclusion{}; // the characters to leave out, by kind
    // Only the reading each character has in given names (强 qiáng, not
    // qiǎng or jiàng): one candidate per name instead of one per reading.
    bool nameReadingsOnly = false;
    // Stored with the surname record; each a bound-parameter clause.
    GenerationFilters filters;
    // The score written with each candidate (tName.score) weighs the wanted
    // elements, and the five grids only when this is set (folk reckoning).
    bool fiveGridsInScore = false;
    int firstTone = 2;         // 0–4; by-tone modes
    // By-tones mode: the second tone box's text, read once as the run starts.
    std::function<QString()> secondToneText;
};

// A condition on the dictionary's rows (tWord) with its values in order.
struct RowCondition
{
    QString sql;
    QVariantList values;
};
// The rows a run takes as the given name's first character: the tone (unless
// the character is fixed), the ticked exclusions, readings and common
// characters, the fixed character; a one-character name must also hold a
// wanted element. Whatever keeps these rows must use this one condition.
[[nodiscard]] RowCondition firstCharacterCondition(const GenerationRequest &request);
// The rows a run takes as the second character: of the tone, or of any tone
// without one; the same exclusions; the fixed character.
[[nodiscard]] RowCondition secondCharacterCondition(const GenerationRequest &request, std::optional<int> tone);

// All optional. They run on the caller's thread, between statements.
struct GenerationCallbacks
{
    // After the look-up, before the record is stored.
    std::function<void(const SurnameRecord &)> surnameResolved;
    // Before each dictionary row's statement.
    std::function<void(const QString &word)> rowStarted;
    // After every character and after each set-up step: let the window live.
    std::function<void()> pump;
    // After each candidate statement and once before the first: the rows
    // written so far and the rows the run will have written at its end. The
    // second count is known before the fill from the filtered copies; it
    // changes when the second tone box does, or when a statement fails.
    std::function<void(qint64 written, qint64 expected)> progress;
    // Read after every pump; true ends the run after the current character.
    std::function<bool()> stopRequested;
    // A statement that failed: its error message immediately followed by the
    // statement text (values filled in). The run goes on afterwards. Only
    // the tests' table writer (tests/common/TableGenerator.h) runs statements
    // per row; a held run has none to fail.
    std::function<void(const QString &message)> statementFailed;
};

struct GenerationResult
{
    SurnameRecord surname;
    qint64 rows = 0;     // candidates inserted
    int statements = 0;  // statements run (one per first character; per row for one-character names)
    int failures = 0;
    bool stopped = false;
};

// A candidate's pyKey: the rank of its first character's reading in Chinese
// dictionary order times this, plus the rank of the second's (0 for none).
inline constexpr qint64 PyKeyBase = 65536;

// The first step of every run: looks up and stores the surname (calling
// surnameResolved) and the filters and empties the candidates, committed at
// once. Throws before anything changes for a surname the dictionary lacks.
SurnameRecord BeginRun(Database &db, const GenerationRequest &request, const GenerationCallbacks &callbacks = {});

// "instr(wuxing,?N)>0 or …": a row holds one of count wanted elements,
// bound as parameters numbered from first.
[[nodiscard]] QString wantedElementsClause(qsizetype count, int first);

} // namespace orv
