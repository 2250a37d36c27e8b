#include "GenerationFilters.h"

#include "Database.h"

using namespace Qt::StringLiterals;

namespace orv {

const QStringList &elementNames()
{
    static const QStringList names = {u"金"_s, u"木"_s, u"水"_s, u"火"_s, u"土"_s};
    return names;
}

void SaveFilters(Database &db, const GenerationFilters &filters)
{
    db.exec(u"DELETE FROM TFilter"_s);
    db.exec(u"INSERT INTO TFilter(commonOnly, elements) VALUES(?,?)"_s,
            {int(filters.commonOnly), filters.wantedElements.join(QString())});
}

std::optional<GenerationFilters> RestoreFilters(Database &db)
{
    Statement table = db.prepare(u"SELECT count(*) FROM sqlite_master WHERE type='table' AND name='TFilter'"_s);
    if (!table.step() || table.int64(0) == 0)
        return std::nullopt;
    Statement st = db.prepare(u"SELECT commonOnly, elements FROM TFilter LIMIT 1"_s);
    if (!st.step())
        return std::nullopt;
    GenerationFilters f;
    f.commonOnly = st.int64(0) != 0;
    // Only the five names, in the window's order, whatever the file holds.
    const QString stored = st.text(1);
    for (const QString &e : elementNames())
        if (stored.contains(e))
            f.wantedElements << e;
    return f;
}

} // namespace orv
