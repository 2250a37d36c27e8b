/*
 * Serves a CandidateStore to the candidate view. list() builds the asked order, releasing the
 * others first so their memory can be reused, and can narrow it to a search or to the chosen
 * candidates in m_listed. In score order it then reorders the first places for variety.
 * listedRow() reads a position from m_head first, then from m_listed or the store's order.
 */
#include "StoreCandidates.h"

#include "BestFirst.h"
#include "CandidateView.h"
#include "Error.h"

using namespace Qt::StringLiterals;

namespace orv {

bool StoreCandidates::list(const CandidateQuery &query, const Progress &progress)
{
    // Cleared before any early return, so a stopped listing leaves the whole store listed in the
    // last order built, with no stale filter or head.
    m_listed = {};
    m_head.clear();
    m_filtered = false;
    m_avoidCommon = query.avoidCommon;
    // The score goes best first, every other order smallest first.
    if (query.descending != (query.order == CandidateOrder::Score))
        throw Error(u"This order is not offered for the candidates held in memory: %1"_s.arg(query.orderBySql()));
    // One order at a time: the one asked for replaces the last.
    for (int o = 0; o < CandidateStore::OrderCount; ++o)
        if (CandidateOrder(o) != query.order)
            m_store.releaseOrder(CandidateOrder(o));
    // The other orders are released before this build because buildOrder takes the released buffer
    // by swap; dropReleased frees whatever was not reused, even after a stop.
    const bool prepared = m_store.prepareOrder(query.order, progress);
    m_store.dropReleased();
    if (!prepared)
        return false;
    m_order = query.order;
    if (!query.search && !query.chosenOnly) {
        varyHead();
        return true;
    }
    std::optional<CandidateSet> set = query.search ? m_store.search(*query.search, progress) : m_store.chosen();
    if (!set)
        return false;
    // With both filters, the search hits are narrowed to the chosen ones.
    if (query.search && query.chosenOnly)
        set->keepOnly(m_store.chosen());
    std::optional<std::vector<quint32>> listed = m_store.select(m_order, *set, progress);
    if (!listed)
        return false;
    m_listed = std::move(*listed);
    m_filtered = true;
    varyHead();
    return true;
}

void StoreCandidates::varyHead()
{
    m_head.clear();
    if (m_order != CandidateOrder::Score)
        return;
    // The pool is capped by the listing, so three listed candidates give a head of three.
    const size_t pool = size_t(std::min<qint64>(listedCount(), BestFirstPool));
    std::vector<quint32> head(pool);
    for (size_t p = 0; p < pool; ++p)
        head[p] = quint32(m_filtered ? m_listed[p] : m_store.candidateAt(m_order, qint64(p)));
    m_head = m_store.varied(std::move(head), m_avoidCommon);
}

qint64 StoreCandidates::listedCount() const
{
    return m_filtered ? qint64(m_listed.size()) : m_store.size();
}

CandidateRow StoreCandidates::rowOf(qint64 candidate) const
{
    const StoreRow s = m_store.row(candidate);
    CandidateRow r;
    // Ids seen by the view and tName are one-based; store candidates are zero-based.
    r.id = candidate + 1;
    r.name = s.name.toString();
    r.py = s.py.toString();
    r.yd = s.yd.toString();
    r.py1 = s.py1.toString();
    r.wuxing = s.wuxing.toString();
    r.strokes = s.strokes;
    r.fnORln = s.fnORln.toString();
    r.sex = s.sex.toString();
    r.xiong = s.xiong;
    r.flag = s.chosen;
    r.pyKey = s.pyKey;
    r.score = s.score;
    return r;
}

CandidateRow StoreCandidates::listedRow(qint64 position) const
{
    if (position < 0 || position >= listedCount())
        return {};
    // The head stands in for the first positions it reorders; later positions come straight from
    // the listing.
    if (position < qint64(m_head.size()))
        return rowOf(m_head[size_t(position)]);
    return rowOf(m_filtered ? qint64(m_listed[size_t(position)]) : m_store.candidateAt(m_order, position));
}

void StoreCandidates::setChosen(qint64 id, bool chosen)
{
    // Ids outside the store are ignored.
    if (id >= 1 && id <= m_store.size())
        m_store.setChosen(id - 1, chosen);
}

} // namespace orv
