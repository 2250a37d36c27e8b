#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace orv {

class Database;

// A query object for the small selects (the dictionary scan, the remarks, the
// stored surname, the sound look-ups): close, set the statement and its bound
// values, open; then read the current row's fields by name and move with
// next/prior. The rows are read at open: these results are a few thousand rows
// at most (the candidate view has its own paging class).
class Query
{
public:
    explicit Query(Database *db = nullptr) : m_db(db) {}

    void setDatabase(Database *db) { m_db = db; }
    [[nodiscard]] Database *database() const { return m_db; }

    // Columns every statement opened on this query must return (the persistent
    // fields); open() fails when one is missing.
    void setRequiredFields(const QStringList &fields) { m_required = fields; }

    void setSql(const QString &sql, const QVariantList &params = {});
    [[nodiscard]] const QString &sql() const { return m_sql; }
    [[nodiscard]] const QVariantList &params() const { return m_params; }

    void open();
    void close();
    [[nodiscard]] bool isActive() const { return m_active; }

    [[nodiscard]] int recordCount() const { return int(m_rows.size()); }
    [[nodiscard]] bool isEmpty() const { return m_rows.isEmpty(); }
    [[nodiscard]] bool eof() const { return m_eof; }
    [[nodiscard]] bool bof() const { return m_bof; }
    [[nodiscard]] int recNo() const { return m_pos; }
    void first();
    void last();
    void next();
    void prior();

    // Called after every move of the current row and after an open that
    // yields rows.
    std::function<void()> afterScroll;

    [[nodiscard]] QStringList fieldNames() const { return m_columns; }
    [[nodiscard]] bool hasField(const QString &name) const { return fieldIndex(name) >= 0; }
    // The current row's field; throws when the field does not exist or there is
    // no current row.
    [[nodiscard]] QVariant fieldValue(const QString &name) const;
    // As text: empty for null.
    [[nodiscard]] QString fieldText(const QString &name) const;

private:
    void scrolled();
    [[nodiscard]] int fieldIndex(const QString &name) const;

    Database *m_db = nullptr;
    QString m_sql;
    QVariantList m_params;
    QStringList m_required;
    QStringList m_columns;
    QList<QVariantList> m_rows;
    int m_pos = 0;
    bool m_active = false;
    bool m_eof = true;
    bool m_bof = true;
};

} // namespace orv
