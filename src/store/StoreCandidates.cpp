#include "StoreCandidates.h"

#include "BestFirst.h"
#include "CandidateView.h"
#include "Error.h"

using namespace Qt::StringLiterals;

namespace orv {

std::optional<CandidateStore::Order> StoreCandidates::orderFor(const CandidateQuery &query) const
{
    using O = CandidateStore::Order;
    // The candidate numbers are dictionary order, which is the table order a
    // run lays rows down in; every pyKey differs, so the texts never decide.
    // Of the orders by one column, the store counts best first downward and
    // the others upward.
    switch (query.order) {
    case CandidateOrder::Table: return m_store.isList() ? O::Found : O::Pinyin;
    case CandidateOrder::Name:
    case CandidateOrder::NamePy:
    case CandidateOrder::Py: return O::Pinyin;
    case CandidateOrder::Score: return query.descending ? std::optional(O::ScoreBestFirst) : std::nullopt;
    case CandidateOrder::Py1: return query.descending ? std::nullopt : std::optional(O::TonelessPinyin);
    case CandidateOrder::Wuxing: return query.descending ? std::nullopt : std::optional(O::Elements);
    case CandidateOrder::Strokes: return query.descending ? std::nullopt : std::optional(O::Strokes);
    case CandidateOrder::Xiong: return query.descending ? std::nullopt : std::optional(O::Mark);
    }
    return std::nullopt;
}

bool StoreCandidates::list(const CandidateQuery &query, const Progress &progress)
{
    m_listed = {};
    m_head.clear();
    m_filtered = false;
    m_avoidCommon = query.avoidCommon;
    const std::optional<CandidateStore::Order> order = orderFor(query);
    if (!order)
        throw Error(u"This order is not offered for the candidates held in memory: %1"_s.arg(query.orderBySql()));
    // One order at a time: the one asked for replaces the last.
    for (int o = 0; o < CandidateStore::OrderCount; ++o)
        if (CandidateStore::Order(o) != *order)
            m_store.releaseOrder(CandidateStore::Order(o));
    if (!m_store.prepareOrder(*order, progress))
        return false;
    m_order = *order;
    if (!query.search && !query.chosenOnly) {
        varyHead();
        return true;
    }
    std::optional<CandidateSet> set = query.search ? m_store.search(*query.search, progress) : m_store.chosen();
    if (!set)
        return false;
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
    if (m_order != CandidateStore::Order::ScoreBestFirst)
        return;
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
    if (position < qint64(m_head.size()))
        return rowOf(m_head[size_t(position)]);
    return rowOf(m_filtered ? qint64(m_listed[size_t(position)]) : m_store.candidateAt(m_order, position));
}

void StoreCandidates::setChosen(qint64 id, bool chosen)
{
    if (id >= 1 && id <= m_store.size())
        m_store.setChosen(id - 1, chosen);
}

} // namespace orv
