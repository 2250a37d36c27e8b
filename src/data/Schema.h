#pragma once

#include <QString>
#include <QStringList>

namespace orv {

class Database;

// The tables of data.db. Only the set-up (the dictionary builder) and tests
// create them; the program itself never does.
namespace Schema {

// Creates every table that is missing; existing tables and their rows stay.
void createMissingTables(Database &db);

// The dictionary table alone, for a builder that replaces it.
[[nodiscard]] QString wordTableSql(const QString &tableName = QStringLiteral("tWord"));

// The compound surnames with their own readings (尉迟 yù chí), which the
// surname lookup reads before the per-character rows.
[[nodiscard]] QString compoundSurnameTableSql();

// The name model's tables, which the dictionary builder fills from real
// names (see dict/NameModelBuilder): each character's likelihoods
// (tNameChar), the tone pairs (tNameTone), everyday words (tNameWord), the
// themes (tNameTheme), how many people bear each real given name
// (tNameCount) and where the model's values lie (tNameModel). With replace,
// existing ones are dropped first; else only missing ones are made.
[[nodiscard]] QStringList nameModelTablesSql(bool replace);

// What this program needs that the file lacks (a data.db made by an older
// dictionary builder), as "table" or "table.column"; empty when it is up to
// date. Reads the file's own description of itself; changes nothing.
[[nodiscard]] QStringList missingParts(Database &db);

// True when the file has the table (files made by older versions lack some).
[[nodiscard]] bool hasTable(Database &db, const QString &name);

// True when the table has the column.
[[nodiscard]] bool hasColumn(Database &db, const QString &table, const QString &column);

// Begins a run: empties the candidates and records a new run token in tRun
// (in the caller's transaction); 0 for a file without tRun.held, whose runs
// are told apart by their rows.
qint64 startRun(Database &db);
// Gives a tRun an older version made the columns a held run records (its
// request, mode and tones); they read as the any-combination run such a file
// could hold.
void addRunColumns(Database &db);
// A token for a run, never 0.
[[nodiscard]] qint64 newRunToken();
// The token of the run the file holds now, 0 for none.
[[nodiscard]] qint64 recordedRunToken(Database &db);

// Empties the candidates (tName), the sources of names taken from the
// classics (tNameSource) and the record of a held run (tRun), when the file
// has them.
void emptyCandidates(Database &db);

} // namespace Schema
} // namespace orv
