#pragma once

#include <QString>
#include <QStringList>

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

    friend bool operator==(const GenerationFilters &, const GenerationFilters &) = default;
};

// The five elements in the order the window shows them.
[[nodiscard]] const QStringList &elementNames();

// Replaces the one row of TFilter.
void SaveFilters(Database &db, const GenerationFilters &filters);

// The stored filters; nothing when none are stored or the file has no
// TFilter (a file the window could not write to).
[[nodiscard]] std::optional<GenerationFilters> RestoreFilters(Database &db);

} // namespace orv
