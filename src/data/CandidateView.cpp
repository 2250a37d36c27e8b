/*
 * Presents a query's candidates as a list with a current row, backed either by a held run that
 * lists itself or by tName rows whose ids open() puts in a PositionMap. open() does the listing
 * between two aboutToReset/resetDone pairs, so views see an empty model while it runs and the new
 * count after it. row() reads tName by id a page of PageSize rows at a time and caches at most
 * MaxPages pages, dropping the least recently used. The moves change m_pos, eof and bof, then call
 * scrolled(). m_building keeps open() from being re-entered and turns a close() during listing
 * into a cancel request.
 */
#include "CandidateView.h"

#include "Schema.h"

#include "Database.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace orv {

namespace {

// The order of these columns is the order of the indices readRow() uses, so a change to one needs
// the same change to the other.
const QString RowColumns =
    u"t.id, t.Name, t.PY, t.YD, t.py1, t.wuxing, t.strokes, t.fnORln, t.sex, t.xiong, t.Flag, t.pyKey, t.score"_s;

CandidateRow readRow(const Statement &st)
{
    CandidateRow r;
    r.id = st.int64(0);
    r.name = st.text(1);
    r.py = st.text(2);
    r.yd = st.text(3);
    r.py1 = st.text(4);
    r.wuxing = st.text(5);
    r.strokes = st.value(6);
    r.fnORln = st.text(7);
    r.sex = st.text(8);
    r.xiong = st.value(9);
    r.flag = st.int64(10) != 0;
    r.pyKey = st.value(11);
    r.score = st.value(12);
    return r;
}

} // namespace

// The name is lowercased first, so "FnORln" and "fnorln" both find fnORln.
QVariant CandidateRow::field(const QString &column) const
{
    const QString c = column.toLower();
    if (c == u"id")
        return id;
    if (c == u"name")
        return name;
    if (c == u"py")
        return py;
    if (c == u"yd")
        return yd;
    if (c == u"py1")
        return py1;
    if (c == u"wuxing")
        return wuxing;
    if (c == u"strokes")
        return strokes;
    if (c == u"sex")
        return sex;
    if (c == u"fnorln")
        return fnORln;
    if (c == u"xiong")
        return xiong;
    if (c == u"flag")
        return flag;
    if (c == u"score")
        return score;
    return {};
}

CandidateView::CandidateView(Database *db, QObject *parent) : QObject(parent), m_db(db) {}

CandidateView::~CandidateView() = default;

void CandidateView::setDatabase(Database *db)
{
    close();
    m_db = db;
}

void CandidateView::setHeld(std::shared_ptr<HeldCandidates> held)
{
    close();
    m_held = std::move(held);
}

void CandidateView::setQuery(CandidateQuery query)
{
    close();
    m_query = std::move(query);
}

// Unlike the other setters this does not close the view; on a closed view the filter is only
// stored for the next open().
void CandidateView::setChosenOnly(bool on)
{
    m_query.chosenOnly = on;
    if (m_active)
        open();
}

void CandidateView::open()
{
    // A progress callback that calls open() again would otherwise start a second listing over the
    // first.
    if (m_building)
        throw Error(u"The candidate view is being opened"_s);
    if (!m_db || !m_db->isOpen())
        throw DatabaseError(u"The database is not open"_s);
    // Empty while the rows are listed, so that a repaint meanwhile reads nothing.
    emit aboutToReset();
    closeQuietly();
    emit resetDone();
    m_building = true;
    try {
        // The table's own order serves when nothing narrows the rows and the
        // order asked for is none or the order the rows were laid down in.
        m_runToken = m_held ? m_held->runToken() : Schema::recordedRunToken(*m_db);
        if (m_held)
            listHeld();
        else
            listTable();
    } catch (...) {
        m_building = false;
        closeQuietly();
        throw;
    }
    m_building = false;
    // The second reset tells views the new row count now that m_count is set.
    emit aboutToReset();
    m_active = true;
    m_pos = 0;
    m_bof = true;
    m_eof = m_count == 0;
    emit resetDone();
    if (m_count > 0)
        scrolled();
}

// Resets the state without signals; callers that need them emit aboutToReset and resetDone around
// it.
void CandidateView::closeQuietly()
{
    m_active = false;
    m_mapping = Mapping::None;
    m_count = 0;
    m_pos = 0;
    m_eof = m_bof = true;
    m_pages.clear();
    m_map = PositionMap();
}

void CandidateView::close()
{
    // open() owns the state while it lists; its catch closes the view once the listing stops.
    if (m_building) {
        m_cancelled = true; // the listing stops at its next progress call
        return;
    }
    if (!m_active) {
        closeQuietly();
        return;
    }
    emit aboutToReset();
    closeQuietly();
    emit resetDone();
}

QList<CandidateRow> CandidateView::readPage(qint64 start) const
{
    // The last page is cut at m_count: with 100 rows, start 64 reads positions 64 to 99, which is
    // 36 ids.
    const qint64 end = qMin(start + PageSize, m_count);
    QList<CandidateRow> rows;
    rows.reserve(end - start + 1);
    // A row another copy deleted meanwhile is left out, as a listing made now
    // would leave it out.
    Statement st = m_db->prepare(u"SELECT %1 FROM tName t WHERE t.id = ?"_s.arg(RowColumns));
    for (qint64 p = start; p < end; ++p) {
        st.reset();
        st.bind(1, m_map.id(p));
        // A missing id adds no row, so the page can hold fewer rows than the positions it spans.
        if (st.step())
            rows << readRow(st);
    }
    return rows;
}

CandidateRow CandidateView::row(qint64 position) const
{
    if (!m_active || position < 0 || position >= m_count)
        return {};
    if (m_mapping == Mapping::Held)
        return m_held->listedRow(position);
    // Position 130 lies on page 2 (130 / 64) at index 2.
    const qint64 page = position / PageSize;
    auto it = m_pages.find(page);
    if (it == m_pages.end()) {
        // Eviction scans every cached page for the smallest use stamp; with at most 32 pages the
        // scan stays short.
        if (m_pages.size() >= MaxPages) {
            auto oldest = m_pages.begin();
            for (auto p = m_pages.begin(); p != m_pages.end(); ++p)
                if (p->second.used < oldest->second.used)
                    oldest = p;
            m_pages.erase(oldest);
        }
        QList<CandidateRow> rows = readPage(page * PageSize);
        it = m_pages.emplace(page, Page{std::move(rows), 0}).first;
    }
    // Each read stamps its page with a rising counter, which is what the eviction compares.
    it->second.used = ++m_useClock;
    const qint64 index = position - page * PageSize;
    // A page cut short by missing rows yields an invalid row for its last positions.
    return index < it->second.rows.size() ? it->second.rows.at(index) : CandidateRow{};
}

void CandidateView::setCurrentPosition(qint64 position)
{
    if (!hasCurrentRow())
        return;
    // The position is clamped into the rows: with 10 rows, 15 becomes 9. Both eof and bof are then
    // cleared.
    m_pos = qBound<qint64>(0, position, m_count - 1);
    m_eof = m_bof = false;
    scrolled();
}

void CandidateView::first()
{
    m_pos = 0;
    m_bof = true;
    m_eof = m_count == 0;
    scrolled();
}

void CandidateView::last()
{
    // On an empty view the position stays 0 and both eof and bof are set.
    m_pos = m_count > 0 ? m_count - 1 : 0;
    m_eof = true;
    m_bof = m_count == 0;
    scrolled();
}

void CandidateView::next()
{
    m_bof = false;
    // At the last row the position stays put and only eof is set.
    if (m_pos + 1 < m_count)
        ++m_pos;
    else
        m_eof = true;
    scrolled();
}

void CandidateView::prior()
{
    // Moving back clears eof unless the view is empty.
    m_eof = m_count == 0;
    if (m_pos > 0)
        --m_pos;
    else
        m_bof = true;
    scrolled();
}

CandidateRow CandidateView::currentRow() const
{
    return hasCurrentRow() ? row(m_pos) : CandidateRow{};
}

void CandidateView::setFlag(qint64 position, bool flag)
{
    const CandidateRow r = row(position);
    if (!r.isValid())
        return;
    if (m_mapping == Mapping::Held) {
        // The file first: a mark it could not take is not shown either.
        if (flag)
            m_db->exec(u"INSERT OR REPLACE INTO tName(id,Name,PY,YD,py1,wuxing,strokes,fnORln,sex,xiong,Flag,pyKey,score)"
                       " VALUES(?,?,?,?,?,?,?,?,?,?,1,?,?)"_s,
                       {r.id, r.name, r.py, r.yd, r.py1, r.wuxing, r.strokes, r.fnORln, r.sex, r.xiong, r.pyKey, r.score});
        else
            m_db->exec(u"DELETE FROM tName WHERE id=?"_s, {r.id});
        m_held->setChosen(r.id, flag);
        emit rowChanged(position);
        return;
    }
    // tName is written first; the cached copy is patched only after that, so a failed write leaves
    // the grid as it was. An uncached page reads the new mark from tName later.
    m_db->exec(u"UPDATE tName SET Flag=? WHERE id=?"_s, {flag ? 1 : 0, r.id});
    auto it = m_pages.find(position / PageSize);
    if (it != m_pages.end()) {
        const qint64 index = position - it->first * PageSize;
        if (index < it->second.rows.size())
            it->second.rows[index].flag = flag;
    }
    emit rowChanged(position);
}

void CandidateView::scrolled()
{
    // A closed view reports no moves, even though first() and last() still change m_pos.
    if (!m_active)
        return;
    emit currentChanged(m_pos);
    if (afterScroll)
        afterScroll();
}

} // namespace orv
