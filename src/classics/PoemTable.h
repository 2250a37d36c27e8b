#pragma once

#include "Corpus.h"
#include "Database.h"

#include <QList>
#include <QString>

#include <optional>

namespace orv::classics {

// A row of tPoem.
struct PoemRow
{
    qint64 id = 0;
    QString book;
    QString title;
    QString author;
    QString line;

    friend bool operator==(const PoemRow &, const PoemRow &) = default;
};

// Drops and makes tPoem and its full-text index tPoemText (FTS5 over the
// characters of tPoem.line). Run inside the caller's transaction.
void recreatePoemTables(Database &db);

// Appends rows to tPoem and its index; finish() once every row is in.
class PoemWriter
{
public:
    explicit PoemWriter(Database &db);
    void add(const PoemLine &line);
    void finish();

private:
    Database &m_db;
    Statement m_insert;
    Statement m_index;
};

// Whether data.db holds tPoem.
[[nodiscard]] bool hasPoemTable(Database &db);

// The line of tPoem with this id; nothing when there is none.
[[nodiscard]] std::optional<PoemRow> poemRow(Database &db, qint64 id);

// Lines containing the text (blanks and punctuation in it are ignored, as lines
// hold none), at most limit, in tPoem order (earliest book first), through
// the full-text index.
[[nodiscard]] QList<PoemRow> searchLines(Database &db, const QString &text, int limit);

} // namespace orv::classics
