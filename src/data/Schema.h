#pragma once

#include <QString>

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

} // namespace Schema
} // namespace orv
