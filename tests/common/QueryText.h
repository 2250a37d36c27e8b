#pragma once

// What a statement gives, as text, for tests that compare a table's content.
#include "Database.h"

#include <QStringList>

// The first column of every row, as text (null as empty).
inline QStringList firstColumnOf(orv::Database &db, const QString &sql)
{
    orv::Statement st = db.prepare(sql);
    QStringList out;
    while (st.step())
        out << st.text(0);
    return out;
}

// Every row as its columns' texts joined by '|', a null as the given text
// (empty unless a test tells null from empty).
inline QStringList rowsOf(orv::Database &db, const QString &sql, const QString &null = QString())
{
    orv::Statement st = db.prepare(sql);
    QStringList out;
    while (st.step()) {
        QStringList cells;
        for (int i = 0; i < st.columnCount(); ++i)
            cells << (st.isNull(i) ? null : st.text(i));
        out << cells.join(u'|');
    }
    return out;
}
