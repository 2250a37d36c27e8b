#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

namespace orv {

class Database;

// One row of the candidate table as the grid shows it.
struct CandidateRow
{
    qint64 id = 0; // tName's row key
    QString name, py, yd, py1, wuxing;
    QVariant strokes; // null when the table holds none
    QString sex, fnORln;
    QVariant xiong;
    bool flag = false;
};

// The candidate view: a select over tName with a current row, read by page.
// (First form: positions are fetched by page as the grid asks for them.)
class CandidateView
{
public:
    explicit CandidateView(Database *db = nullptr) : m_db(db) {}

    void setDatabase(Database *db) { m_db = db; }
    void setSql(const QString &sql, const QVariantList &params = {});
    [[nodiscard]] const QString &sql() const { return m_sql; }
    // "" for every row, or "Flag=true" for the chosen rows only.
    void setFilter(const QString &filter);
    [[nodiscard]] const QString &filter() const { return m_filter; }

    void open();
    void close();
    [[nodiscard]] bool isActive() const { return m_active; }

    [[nodiscard]] qint64 rowCount() const { return m_count; }
    [[nodiscard]] CandidateRow row(qint64 position) const;

    [[nodiscard]] qint64 currentPosition() const { return m_pos; }
    void setCurrentPosition(qint64 position);
    [[nodiscard]] bool eof() const { return m_eof; }
    [[nodiscard]] bool bof() const { return m_bof; }
    void first();
    void last();
    void next();
    void prior();
    [[nodiscard]] CandidateRow currentRow() const;

    // Writes the chosen mark of the row at position back to its tName row.
    void setFlag(qint64 position, bool flag);

    // Called after every move of the current row and after an open.
    std::function<void()> afterScroll;

private:
    [[nodiscard]] QString effectiveSql() const;
    void scrolled();

    static constexpr int PageSize = 200;
    Database *m_db = nullptr;
    QString m_sql;
    QVariantList m_params;
    QString m_filter;
    bool m_active = false;
    qint64 m_count = 0;
    qint64 m_pos = 0;
    bool m_eof = true;
    bool m_bof = true;
    mutable QHash<qint64, QList<CandidateRow>> m_pages;
};

} // namespace orv
