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

// What this program needs that the file lacks (a data.db made by an older
// dictionary builder), as "table" or "table.column"; empty when it is up to
// date. Reads the file's own description of itself; changes nothing.
[[nodiscard]] QStringList missingParts(Database &db);

// True when the file has the table (files made by older versions lack some).
[[nodiscard]] bool hasTable(Database &db, const QString &name);

// Empties the candidates (tName), the sources of names taken from the
// classics (tNameSource) and the record of a held run (tRun), when the file
// has them.
void emptyCandidates(Database &db);

} // namespace Schema
} // namespace orv
