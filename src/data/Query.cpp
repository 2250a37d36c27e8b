/*
 * Holds a whole result set in memory and walks it with a current-row cursor. open() prepares the
 * statement given to setSql, checks the required columns, copies every row as QVariants and then
 * drops the statement. Each move changes m_pos and the bof and eof flags, then calls afterScroll.
 * setSql and open both close first, so a query never shows rows of an older statement.
 */
#include "Query.h"

#include "Database.h"

using namespace Qt::StringLiterals;

namespace orv {

void Query::setSql(const QString &sql, const QVariantList &params)
{
    close();
    m_sql = sql;
    m_params = params;
}

void Query::open()
{
    close();
    if (!m_db || !m_db->isOpen())
        throw DatabaseError(u"The database is not open"_s);
    Statement st = m_db->prepare(m_sql);
    st.bindAll(m_params);
    QStringList columns;
    for (int i = 0; i < st.columnCount(); ++i)
        columns << st.columnName(i);
    // The check runs before any row is read, and a missing column leaves the query closed.
    for (const QString &field : std::as_const(m_required)) {
        if (!columns.contains(field, Qt::CaseInsensitive))
            throw DatabaseError(u"%1: field not found"_s.arg(field));
    }
    QList<QVariantList> rows;
    while (st.step()) {
        QVariantList row;
        row.reserve(columns.size());
        for (int i = 0; i < columns.size(); ++i)
            row << st.value(i);
        rows << row;
    }
    // The members are set only after every row is read, so a throwing step leaves the query
    // closed.
    m_columns = columns;
    m_rows = std::move(rows);
    m_active = true;
    m_pos = 0;
    m_bof = true;
    // An empty result is open with bof and eof both true, and afterScroll is not called.
    m_eof = m_rows.isEmpty();
    if (!m_rows.isEmpty())
        scrolled();
}

void Query::scrolled()
{
    if (afterScroll)
        afterScroll();
}

void Query::close()
{
    m_active = false;
    m_columns.clear();
    m_rows.clear();
    m_pos = 0;
    m_eof = m_bof = true;
}

void Query::first()
{
    m_pos = 0;
    m_bof = true;
    m_eof = m_rows.isEmpty();
    scrolled();
}

void Query::last()
{
    m_pos = m_rows.isEmpty() ? 0 : int(m_rows.size()) - 1;
    m_eof = true;
    m_bof = m_rows.isEmpty();
    scrolled();
}

void Query::next()
{
    m_bof = false;
    // At the last row next() does not move; it only sets eof, so a loop on eof() visits each row
    // once.
    if (m_pos + 1 < m_rows.size())
        ++m_pos;
    else
        m_eof = true;
    scrolled();
}

void Query::prior()
{
    // Any move back clears eof unless there are no rows. At the first row, prior() sets bof
    // without moving.
    m_eof = m_rows.isEmpty();
    if (m_pos > 0)
        --m_pos;
    else
        m_bof = true;
    scrolled();
}

int Query::fieldIndex(const QString &name) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant Query::fieldValue(const QString &name) const
{
    const int column = fieldIndex(name);
    if (column < 0)
        throw DatabaseError(u"%1: field not found"_s.arg(name));
    if (m_rows.isEmpty())
        throw DatabaseError(u"No current record"_s);
    return m_rows.at(m_pos).at(column);
}

QString Query::fieldText(const QString &name) const
{
    const QVariant v = fieldValue(name);
    return v.isNull() ? QString() : v.toString();
}

} // namespace orv
