// The position map of a view over tName (the chosen names of a held run, or
// what a run of an older version left there): SQLite's ORDER BY, with
// progress and a stop; and held candidates listing themselves.
#include "CandidateView.h"

#include "BestFirst.h"
#include "Database.h"
#include "Schema.h"

#include <QScopeGuard>

#include <utility>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace orv {

int CandidateView::progressHandler(void *p)
{
    return static_cast<CandidateView *>(p)->reportProgress();
}

void CandidateView::listTable()
{
    m_map = PositionMap();
    m_cancelled = false;
    m_lastReport = QDateTime::currentMSecsSinceEpoch();
    if (progress)
        progress(0);
    sqlite3 *db = m_db->handle();
    sqlite3_progress_handler(db, 20000, &CandidateView::progressHandler, this);
    const auto restore = qScopeGuard([db] { sqlite3_progress_handler(db, 0, nullptr, nullptr); });
    try {
        Statement st = m_db->prepare(u"SELECT id FROM tName%1 ORDER BY %2"_s.arg(m_query.whereSql(), m_query.orderBySql()));
        st.bindAll(m_query.params());
        while (st.step())
            m_map.append(st.int64(0));
    } catch (const DatabaseError &) {
        if (m_cancelled)
            throw Error(u"Cancelled"_s);
        throw;
    }
    if (m_query.order == CandidateOrder::Score && m_query.descending)
        varyBestFirstHead();
    m_count = m_map.size();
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
    return keepGoing(-1) ? 0 : 1; // how far SQLite got is not known
}

} // namespace orv
