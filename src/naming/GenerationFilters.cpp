/*
 * Turns the parent's generation filters into the score's options and into SQL conditions on
 * dictionary rows, and keeps them in TFilter and TBlock. SaveFilters writes what RestoreFilters
 * reads back. RestoreFilters keeps only values it accepts (the five element names, one fixed
 * character at position 1 or 2, 男 or 女), so a stored row holding anything else brings no other
 * value into a run.
 */
#include "GenerationFilters.h"

#include "Database.h"
#include "Element.h"
#include "Text.h"

using namespace Qt::StringLiterals;

namespace orv {

const QStringList &elementNames()
{
    // Built once, on first use, from elementText of each Element in enum order.
    static const QStringList names = [] {
        QStringList list;
        for (int e = 0; e < kElementCount; ++e)
            list << elementText(Element(e));
        return list;
    }();
    return names;
}

bool holdsWantedElement(const QString &elements, const QStringList &wanted)
{
    for (const QString &e : wanted)
        if (elements.contains(e))
            return true;
    return false;
}

ScoreOptions runScoreOptions(const GenerationFilters &filters, const ExclusionBoxes &exclusion, bool fiveGrids)
{
    ScoreOptions options = scoreOptionsFor(filters.wantedElements, fiveGrids);
    // Boxes 2 and 3 are 去男 and 去女; ticking both or neither leaves no wanted sex unless the filters
    // name one.
    const bool noBoys = exclusion[2], noGirls = exclusion[3];
    options.wantedSex = !filters.sex.isEmpty() ? filters.sex
        : noBoys && !noGirls                   ? u"女"_s
        : noGirls && !noBoys                   ? u"男"_s
                                               : QString();
    return options;
}

QStringList charactersOf(const QString &text)
{
    QStringList out;
    for (const QString &c : wholeCharacters(text)) {
        // Blanks, the listed separators and repeats are dropped, so "木, 林林" gives 木 and 林.
        if (c.at(0).isSpace() || u",，、;；"_s.contains(c) || out.contains(c))
            continue;
        out << c;
    }
    return out;
}

QString rowClause(const ExclusionBoxes &exclusion, bool nameReadingsOnly, bool commonOnly)
{
    return BuildExclusionClause(exclusion) + (nameReadingsOnly ? u" and  nameReading=1"_s : QString())
        + (commonOnly ? u" and  common=1"_s : QString());
}

CopyClause filterClause(const GenerationFilters &filters, int position)
{
    CopyClause c;
    if (filters.fixedPosition == position && !filters.fixedCharacter.isEmpty()) {
        c.sql += u" and Word=?"_s;
        c.values << filters.fixedCharacter;
        c.fixed = true;
    }
    if (!filters.blocked.isEmpty()) {
        // One bound text of all blocked characters; a dictionary row is one character.
        c.sql += u" and coalesce(instr(?, nullif(Word,'')),0)=0"_s;
        c.values << filters.blocked.join(QString());
    }
    if (filters.sex == u"男"_s || filters.sex == u"女"_s) {
        // Rows marked for the other sex are left out; coalesce keeps rows whose sex is null.
        c.sql += u" and coalesce(sex,'')<>?"_s;
        c.values << (filters.sex == u"男"_s ? u"女"_s : u"男"_s);
    }
    return c;
}

void SaveFilters(Database &db, const GenerationFilters &filters)
{
    // Deleting first keeps TFilter at a single row.
    db.exec(u"DELETE FROM TFilter"_s);
    db.exec(u"INSERT INTO TFilter(commonOnly, elements, fixed, fixedPosition, sex) VALUES(?,?,?,?,?)"_s,
            {int(filters.commonOnly), filters.wantedElements.join(QString()), filters.fixedCharacter,
             filters.fixedPosition, filters.sex});
    db.exec(u"DELETE FROM TBlock"_s);
    // Word is TBlock's key, so INSERT OR IGNORE drops a repeated blocked character instead of
    // failing.
    for (const QString &c : filters.blocked)
        db.exec(u"INSERT OR IGNORE INTO TBlock(Word) VALUES(?)"_s, {c});
}

namespace {

bool hasTable(Database &db, const QString &name)
{
    Statement st = db.prepare(u"SELECT count(*) FROM sqlite_master WHERE type='table' AND name=?"_s);
    st.bind(1, name);
    return st.step() && st.int64(0) != 0;
}

bool hasColumn(Database &db, const QString &table, const QString &column)
{
    Statement st = db.prepare(u"SELECT count(*) FROM pragma_table_info(?) WHERE name=?"_s);
    st.bind(1, table);
    st.bind(2, column);
    return st.step() && st.int64(0) != 0;
}

} // namespace

std::optional<GenerationFilters> RestoreFilters(Database &db)
{
    if (!hasTable(db, u"TFilter"_s))
        return std::nullopt;
    // A TFilter from before the fixed character and sex reads their defaults.
    const bool newer = hasColumn(db, u"TFilter"_s, u"sex"_s);
    Statement st = db.prepare(newer ? u"SELECT commonOnly, elements, fixed, fixedPosition, sex FROM TFilter LIMIT 1"_s
                                    : u"SELECT commonOnly, elements, '', 0, '' FROM TFilter LIMIT 1"_s);
    if (!st.step())
        return std::nullopt;
    GenerationFilters f;
    f.commonOnly = st.int64(0) != 0;
    // Only the five names, in the window's order, whatever the file holds.
    const QString stored = st.text(1);
    // Wanted elements come back in elementNames order, whatever order the text was stored in; any
    // other text in the column is ignored.
    for (const QString &e : elementNames())
        if (stored.contains(e))
            f.wantedElements << e;
    const QStringList fixed = charactersOf(st.text(2));
    const int position = int(st.int64(3));
    // A fixed text of more than one character, or a position other than 1 or 2, leaves the
    // restored filters with no fixed character at all.
    if (fixed.size() == 1 && (position == 1 || position == 2)) {
        f.fixedCharacter = fixed.first();
        f.fixedPosition = position;
    }
    const QString sex = st.text(4);
    if (sex == u"男"_s || sex == u"女"_s)
        f.sex = sex;
    if (hasTable(db, u"TBlock"_s)) {
        // rowid order gives the blocked characters back in the order SaveFilters inserted them.
        Statement block = db.prepare(u"SELECT Word FROM TBlock ORDER BY rowid"_s);
        while (block.step())
            f.blocked << block.text(0);
    }
    return f;
}

} // namespace orv
