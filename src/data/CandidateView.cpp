#include "CandidateView.h"

#include "CandidateSort.h"
#include "Database.h"

#include <QDateTime>
#include <QScopeGuard>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace orv {

namespace {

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

// The tie of two rows under "order by Name,py" with SQLite's BINARY collation
// (UTF-8 bytes compared as they are); null sorts first.
int compareText(const QString &a, const QString &b)
{
    const QByteArray x = a.toUtf8(), y = b.toUtf8();
    return x < y ? -1 : (x == y ? 0 : 1);
}

// "order by Name,py" is Chinese dictionary order: by the order key a
// generation run gives every candidate, and by the texts where the keys tie
// (rows without a key, from a table made before there were keys).
bool inNamePyOrder(const CandidateRow &a, const CandidateRow &b)
{
    const qint64 x = a.pyKey.isNull() ? -1 : a.pyKey.toLongLong();
    const qint64 y = b.pyKey.isNull() ? -1 : b.pyKey.toLongLong();
    if (x != y)
        return x < y;
    const int c = compareText(a.name, b.name);
    return c < 0 || (c == 0 && compareText(a.py, b.py) <= 0);
}

// Passes an id through and notes it: a scan in id order shows how far it got.
void noteScanned(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const sqlite3_int64 id = sqlite3_value_int64(argv[0]);
    static_cast<std::atomic<qint64> *>(sqlite3_user_data(ctx))->store(id, std::memory_order_relaxed);
    sqlite3_result_int64(ctx, id);
}

} // namespace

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

void CandidateView::setQuery(CandidateQuery query)
{
    close();
    m_query = std::move(query);
    m_sql = m_query.toSql();
    m_tableOrderBroken = false;
}

void CandidateView::setSql(const QString &sql)
{
    std::optional<CandidateQuery> query = CandidateQuery::fromSql(sql);
    if (!query)
        throw Error(u"Unsupported candidate statement: %1"_s.arg(sql));
    // The statement says nothing of the chosen-only filter: it stays.
    query->chosenOnly = m_query.chosenOnly;
    setQuery(*query);
    m_sql = sql;
}

void CandidateView::setFilter(const QString &filter)
{
    const QString f = filter.toLower().simplified().remove(u' ');
    if (!f.isEmpty() && f != u"flag=true"_s)
        throw Error(u"Unsupported filter: %1"_s.arg(filter));
    m_query.chosenOnly = !f.isEmpty();
    if (m_active)
        open();
}

QString CandidateView::filter() const
{
    return m_query.chosenOnly ? u"Flag=true"_s : QString();
}

bool CandidateView::byName() const
{
    return m_query.order == CandidateOrder::Name || m_query.order == CandidateOrder::NamePy;
}

void CandidateView::open()
{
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
        if (!m_query.search && !chosenOnly() && !m_tableOrderBroken
            && (m_query.order == CandidateOrder::Table || (byName() && tableOrderSampleHolds()))) {
            openDirect();
        } else {
            buildMap();
        }
    } catch (...) {
        m_building = false;
        closeQuietly();
        throw;
    }
    m_building = false;
    emit aboutToReset();
    m_active = true;
    m_pos = 0;
    m_bof = true;
    m_eof = m_count == 0;
    emit resetDone();
    if (m_count > 0)
        scrolled();
}

void CandidateView::openDirect()
{
    Statement lo = m_db->prepare(u"SELECT id FROM tName ORDER BY id LIMIT 1"_s);
    Statement hi = m_db->prepare(u"SELECT id FROM tName ORDER BY id DESC LIMIT 1"_s);
    if (lo.step() && hi.step()) {
        m_base = lo.int64(0);
        m_count = hi.int64(0) - m_base + 1;
    } else {
        m_base = 0;
        m_count = 0;
    }
    m_mapping = Mapping::Direct;
}

// A cheap look at the table: its first and last rows and a few evenly spaced
// neighbours must exist with consecutive ids and in (Name, py) order. Each page
// read checks its own rows again.
bool CandidateView::tableOrderSampleHolds()
{
    Statement lo = m_db->prepare(u"SELECT id FROM tName ORDER BY id LIMIT 1"_s);
    Statement hi = m_db->prepare(u"SELECT id FROM tName ORDER BY id DESC LIMIT 1"_s);
    if (!lo.step() || !hi.step())
        return true; // empty
    const qint64 first = lo.int64(0), lastId = hi.int64(0);
    Statement pair = m_db->prepare(u"SELECT %1 FROM tName t WHERE t.id >= ? AND t.id <= ? ORDER BY t.id"_s.arg(RowColumns));
    constexpr int Samples = 8;
    for (int i = 0; i <= Samples; ++i) {
        const qint64 id = first + (lastId - first) * i / Samples;
        const qint64 from = qMin(id, lastId - 1);
        if (from < first)
            break;
        pair.reset();
        pair.bindAll({from, from + 1});
        QList<CandidateRow> rows;
        while (pair.step())
            rows << readRow(pair);
        if (rows.size() != 2 || rows[0].id + 1 != rows[1].id || !inNamePyOrder(rows[0], rows[1]))
            return false;
    }
    return true;
}

int CandidateView::progressHandler(void *p)
{
    return static_cast<CandidateView *>(p)->reportProgress();
}

void CandidateView::buildMap()
{
    m_map = PositionMap();
    m_scanned = 0;
    m_scanTotal = 0;
    m_scanFrom = 0;
    m_cancelled = false;
    m_lastReport = QDateTime::currentMSecsSinceEpoch();
    if (progress)
        progress(0);
    if (std::optional<PositionMap> sorted = sortInMemory(*m_db, m_query, [this](int p) { return keepGoing(p); })) {
        m_map = std::move(*sorted);
    } else {
        // SQLite sorts: a scan of the whole table in id order, whose last id
        // seen tells how far it got.
        if (const IdRange range = candidateIdRange(*m_db); range.size() > 0) {
            m_scanFrom = range.first;
            m_scanTotal = range.size();
        }
        m_map = PositionMap(m_scanFrom);
        const bool wholeTable = !chosenOnly();
        const QString sql = u"SELECT %1 FROM tName%2 ORDER BY %3"_s.arg(
            wholeTable ? u"orv_scanned(id)"_s : u"id"_s, m_query.whereSql(), m_query.orderBySql());
        // A sort of the whole table runs on a connection of its own in another
        // thread, so the window repaints throughout however long SQLite works
        // in one step. Inside an open write transaction (a sort during a
        // generation run's message pump) only this connection sees the rows
        // as they stand, so it lists them itself.
        if (wholeTable && !m_db->inTransaction() && !m_db->path().isEmpty())
            listInWorker(sql);
        else
            listHere(sql, wholeTable);
    }
    m_count = m_map.size();
    m_base = 0;
    m_mapping = Mapping::Mapped;
    if (progress)
        progress(1000);
}

bool CandidateView::keepGoing(int permille)
{
    if (m_cancelled)
        return false;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (now - m_lastReport < 100)
        return true;
    m_lastReport = now;
    if (progress && !progress(permille))
        m_cancelled = true;
    return !m_cancelled;
}

int CandidateView::reportProgress()
{
    int permille = -1;
    const qint64 seen = m_scanned.load(std::memory_order_relaxed);
    if (m_scanTotal > 0 && seen >= m_scanFrom)
        permille = int((seen - m_scanFrom) * 900 / m_scanTotal); // sorting is the rest
    return keepGoing(permille) ? 0 : 1;
}

namespace {

// Steps a listing of ids into a map.
void collect(Database &db, const QString &sql, const QVariantList &params, PositionMap &map)
{
    Statement st = db.prepare(sql);
    st.bindAll(params);
    while (st.step())
        map.append(st.int64(0));
}

} // namespace

// On this connection.
void CandidateView::listHere(const QString &sql, bool noteProgress)
{
    sqlite3 *db = m_db->handle();
    if (noteProgress)
        sqlite3_create_function(db, "orv_scanned", 1, SQLITE_UTF8, &m_scanned, noteScanned, nullptr, nullptr);
    sqlite3_progress_handler(db, 20000, &CandidateView::progressHandler, this);
    // The sorter sorts runs of up to the page cache's size in memory, each in
    // one go without a progress call: 8 MB runs keep the pauses of a sort of
    // 44 M rows near a second at the same total time (128 MB: 2-3 s pauses).
    qint64 cacheSize = -2000;
    {
        Statement st = m_db->prepare(u"PRAGMA cache_size"_s);
        if (st.step())
            cacheSize = st.int64(0);
    }
    m_db->exec(u"PRAGMA cache_size=-8192"_s);
    const auto restore = qScopeGuard([&] {
        sqlite3_progress_handler(db, 0, nullptr, nullptr);
        m_db->exec(u"PRAGMA cache_size=%1"_s.arg(cacheSize));
    });
    try {
        collect(*m_db, sql, m_query.params(), m_map);
    } catch (const DatabaseError &) {
        if (m_cancelled)
            throw Error(u"Cancelled"_s);
        throw;
    }
}

// On a connection of its own in another thread; this thread waits, reporting
// progress.
void CandidateView::listInWorker(const QString &sql)
{
    struct Listing
    {
        std::mutex mutex;
        std::condition_variable finished;
        bool done = false;
        std::atomic<bool> cancel{false};
        QString error;
    } listing;
    const QString dataPath = m_db->path();
    const QVariantList params = m_query.params();
    std::atomic<qint64> *seen = &m_scanned;
    PositionMap *map = &m_map;
    std::thread worker([&listing, dataPath, sql, params, seen, map] {
        try {
            Database db(dataPath);
            sqlite3_create_function(db.handle(), "orv_scanned", 1, SQLITE_UTF8, seen, noteScanned, nullptr, nullptr);
            sqlite3_progress_handler(
                db.handle(), 20000, [](void *p) { return static_cast<Listing *>(p)->cancel.load() ? 1 : 0; },
                &listing);
            // A large sorter cache: pauses don't matter here.
            db.exec(u"PRAGMA cache_size=-65536"_s);
            collect(db, sql, params, *map);
        } catch (const Error &e) {
            listing.error = listing.cancel.load() ? u"Cancelled"_s : e.message();
        } catch (...) {
            listing.error = u"The candidate list failed"_s;
        }
        std::lock_guard lock(listing.mutex);
        listing.done = true;
        listing.finished.notify_all();
    });
    const auto join = qScopeGuard([&] {
        listing.cancel = true;
        worker.join();
    });
    std::unique_lock lock(listing.mutex);
    while (!listing.done) {
        listing.finished.wait_for(lock, std::chrono::milliseconds(100));
        if (listing.done)
            break;
        lock.unlock();
        if (reportProgress() != 0)
            listing.cancel = true;
        lock.lock();
    }
    lock.unlock();
    if (!listing.error.isEmpty())
        throw DatabaseError(listing.error);
}

void CandidateView::closeQuietly()
{
    m_active = false;
    m_mapping = Mapping::None;
    m_count = 0;
    m_base = 0;
    m_pos = 0;
    m_eof = m_bof = true;
    m_pages.clear();
    m_map = PositionMap();
    m_brokenOrder = false;
}

void CandidateView::close()
{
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

bool CandidateView::directOrderHolds(const QList<CandidateRow> &rows) const
{
    for (qsizetype i = 1; i < rows.size(); ++i) {
        if (rows[i - 1].id + 1 != rows[i].id)
            return false;
        if (byName() && !inNamePyOrder(rows[i - 1], rows[i]))
            return false;
    }
    return true;
}

QList<CandidateRow> CandidateView::readPage(qint64 start) const
{
    const qint64 end = qMin(start + PageSize, m_count);
    QList<CandidateRow> rows;
    rows.reserve(end - start + 1);
    if (m_mapping == Mapping::Direct) {
        // One row before the page as well, so that the page's first row is
        // checked against its neighbour.
        const qint64 from = m_base + qMax<qint64>(0, start - 1);
        Statement st = m_db->prepare(u"SELECT %1 FROM tName t WHERE t.id >= ? AND t.id < ? ORDER BY t.id"_s.arg(RowColumns));
        st.bindAll({from, m_base + end});
        while (st.step())
            rows << readRow(st);
        if (rows.size() != end - qMax<qint64>(0, start - 1) || !directOrderHolds(rows)) {
            switchToMap();
            return {};
        }
        if (start > 0)
            rows.removeFirst();
    } else {
        // A row another copy deleted meanwhile is left out, as a listing made
        // now would leave it out.
        Statement st = m_db->prepare(u"SELECT %1 FROM tName t WHERE t.id = ?"_s.arg(RowColumns));
        for (qint64 p = start; p < end; ++p) {
            st.reset();
            st.bind(1, m_map.id(p));
            if (st.step())
                rows << readRow(st);
        }
    }
    return rows;
}

// The table is not in the order the direct mapping assumed: list it once.
// Done from the event loop, never inside a read that painting asked for.
void CandidateView::switchToMap() const
{
    if (m_brokenOrder)
        return;
    m_brokenOrder = true;
    auto *self = const_cast<CandidateView *>(this);
    QMetaObject::invokeMethod(
        self,
        [self] {
            if (self->m_active && !self->m_building && self->m_mapping == Mapping::Direct && self->m_brokenOrder) {
                self->m_tableOrderBroken = true;
                self->open();
            }
        },
        Qt::QueuedConnection);
}

CandidateRow CandidateView::row(qint64 position) const
{
    if (!m_active || position < 0 || position >= m_count || m_brokenOrder)
        return {};
    const qint64 page = position / PageSize;
    auto it = m_pages.find(page);
    if (it == m_pages.end()) {
        if (m_pages.size() >= MaxPages) {
            auto oldest = m_pages.begin();
            for (auto p = m_pages.begin(); p != m_pages.end(); ++p)
                if (p->second.used < oldest->second.used)
                    oldest = p;
            m_pages.erase(oldest);
        }
        QList<CandidateRow> rows = readPage(page * PageSize);
        if (m_brokenOrder)
            return {};
        it = m_pages.emplace(page, Page{std::move(rows), 0}).first;
    }
    it->second.used = ++m_useClock;
    const qint64 index = position - page * PageSize;
    return index < it->second.rows.size() ? it->second.rows.at(index) : CandidateRow{};
}

void CandidateView::setCurrentPosition(qint64 position)
{
    if (!hasCurrentRow())
        return;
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
    m_pos = m_count > 0 ? m_count - 1 : 0;
    m_eof = true;
    m_bof = m_count == 0;
    scrolled();
}

void CandidateView::next()
{
    m_bof = false;
    if (m_pos + 1 < m_count)
        ++m_pos;
    else
        m_eof = true;
    scrolled();
}

void CandidateView::prior()
{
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
    if (!m_active)
        return;
    emit currentChanged(m_pos);
    if (afterScroll)
        afterScroll();
}

} // namespace orv
