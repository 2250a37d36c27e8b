// The position map of a view: built in memory by counting where the rows
// allow it, else by SQLite's ORDER BY, on a connection of its own in another
// thread when the whole table is sorted, with progress and a stop.
#include "CandidateView.h"

#include "BestFirst.h"
#include "CandidateSort.h"
#include "Database.h"
#include "Schema.h"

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

// Passes an id through and notes it: a scan in id order shows how far it got.
void noteScanned(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const sqlite3_int64 id = sqlite3_value_int64(argv[0]);
    static_cast<std::atomic<qint64> *>(sqlite3_user_data(ctx))->store(id, std::memory_order_relaxed);
    sqlite3_result_int64(ctx, id);
}

} // namespace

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
    if (m_query.order == CandidateOrder::Score && m_query.descending)
        varyBestFirstHead();
    m_count = m_map.size();
    m_base = 0;
    m_mapping = Mapping::Mapped;
    if (progress)
        progress(1000);
}

// Best first reads like a list of names (BestFirst.h): the head's rows are
// read once for their sound and characters and put in varied order.
void CandidateView::varyBestFirstHead()
{
    const qint64 pool = std::min<qint64>(m_map.size(), BestFirstPool);
    std::vector<VarietyKey> keys;
    keys.reserve(size_t(pool));
    // How many real people bear each name, when common names are avoided
    // and the file has the counts.
    const bool counted = m_query.avoidCommon && Schema::hasTable(*m_db, u"tNameCount"_s);
    Statement row = m_db->prepare(
        counted ? u"SELECT Name, py1, score, (SELECT bearers FROM tNameCount c WHERE c.Name = tName.Name) "
                  "FROM tName WHERE id=?"_s
                : u"SELECT Name, py1, score, 0 FROM tName WHERE id=?"_s);
    for (qint64 p = 0; p < pool; ++p) {
        row.reset();
        row.bind(1, m_map.id(p));
        VarietyKey k;
        if (row.step()) {
            const QList<uint> name = row.text(0).toUcs4();
            k.sound = row.text(1);
            k.first = name.value(0);
            k.second = name.value(1);
            k.score = int(row.int64(2));
            k.commonness = commonnessOfBearers(int(row.int64(3)));
        }
        keys.push_back(k);
    }
    m_map.reorderHead(varietyOrder(keys.size(), [&keys](size_t i) { return keys[i]; }, m_query.avoidCommon));
}

// Held candidates list themselves, in this thread, calling progress often
// enough for the window to repaint.
void CandidateView::listHeld()
{
    m_cancelled = false;
    m_lastReport = QDateTime::currentMSecsSinceEpoch();
    if (progress)
        progress(0);
    if (!m_held->list(m_query, [this](int permille) { return keepGoing(permille); }))
        throw Error(u"Cancelled"_s);
    m_count = m_held->listedCount();
    m_base = 0;
    m_mapping = Mapping::Held;
    if (progress)
        progress(1000);
}

bool CandidateView::keepGoing(int permille)
{
    if (m_cancelled)
        return false;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (now - m_lastReport < ReportEveryMs)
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
        listing.finished.wait_for(lock, std::chrono::milliseconds(ReportEveryMs));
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

} // namespace orv
