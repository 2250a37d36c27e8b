#pragma once

#include "Exclusion.h"
#include "Score.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

namespace orv {

class Database;

// What the parent asks of the characters, kept with the surname record
// (TFilter, one row) so the next start shows them again.
struct GenerationFilters
{
    // Only characters the dictionary counts as common (tWord.common).
    bool commonOnly = false;
    // 金 木 水 火 土: a given name must hold at least one of them, in either
    // character. Empty: no condition.
    QStringList wantedElements;
    // 辈分字: the given name's character at fixedPosition (1 or 2; 0 none).
    // Every reading of it the other conditions allow is taken; the tone box of
    // that position does not apply (the character's tone is given with it).
    QString fixedCharacter;
    int fixedPosition = 0;
    // Characters the family never uses (an elder's name …); kept in TBlock.
    QStringList blocked;
    // 男 or 女: no character marked for the other sex. Empty: either.
    QString sex;

    friend bool operator==(const GenerationFilters &, const GenerationFilters &) = default;
};

// The score's options for a run: its wanted elements, the five grids when
// counted, and the sex it wants — the one the filters name, else the one the
// exclusion boxes leave (去男 alone: a girl; 去女 alone: a boy).
[[nodiscard]] ScoreOptions runScoreOptions(const GenerationFilters &filters, const ExclusionBoxes &exclusion,
                                           bool fiveGrids);

// The five elements in the order the window shows them (elementText of
// each Element).
[[nodiscard]] const QStringList &elementNames();

// Whether a character's elements (its wuxing text) hold one of the wanted
// ones; false when none is wanted.
[[nodiscard]] bool holdsWantedElement(const QString &elements, const QStringList &wanted);

// The characters of a text, blanks and separators left out, each once.
[[nodiscard]] QStringList charactersOf(const QString &text);

// The " and …" conditions every dictionary row a run takes must meet, at
// either position: the ticked exclusion boxes, the reading used in given
// names, common characters. Fixed fragments only.
[[nodiscard]] QString rowClause(const ExclusionBoxes &exclusion, bool nameReadingsOnly, bool commonOnly);

// "and …" clauses (each value bound) on a dictionary copy for the characters
// at a position (1 or 2) of the given name, and their values in order.
struct CopyClause
{
    QString sql;
    QVariantList values;
    bool fixed = false; // the position's character is fixed: no tone clause
};
[[nodiscard]] CopyClause filterClause(const GenerationFilters &filters, int position);

// Replaces the one row of TFilter and the block list (TBlock).
void SaveFilters(Database &db, const GenerationFilters &filters);

// The stored filters; nothing when none are stored or the file has no
// TFilter (a file the window could not write to). A TFilter made before the
// fixed character and sex gives their defaults; no TBlock, nothing blocked.
[[nodiscard]] std::optional<GenerationFilters> RestoreFilters(Database &db);

} // namespace orv
