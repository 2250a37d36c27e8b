#pragma once

#include "CandidateStore.h"
#include "HeldCandidates.h"

#include <optional>
#include <vector>

namespace orv {

// A candidate store as the candidate view lists it. Keeps at most one order
// built besides dictionary order (each takes four bytes a candidate), and the
// listing of a search or the chosen-only filter.
class StoreCandidates final : public HeldCandidates
{
public:
    StoreCandidates(CandidateStore store, qint64 token) : m_store(std::move(store)), m_token(token) {}

    [[nodiscard]] bool list(const CandidateQuery &query, const Progress &progress) override;
    [[nodiscard]] qint64 listedCount() const override;
    [[nodiscard]] CandidateRow listedRow(qint64 position) const override;
    void setChosen(qint64 id, bool chosen) override;
    [[nodiscard]] std::optional<FoundIn> foundIn(qint64 id) const override { return m_store.foundIn(id - 1); }
    [[nodiscard]] qint64 runToken() const override { return m_token; }

    [[nodiscard]] CandidateStore &store() { return m_store; }
    [[nodiscard]] const CandidateStore &store() const { return m_store; }

    // A candidate's row as the view reads it.
    [[nodiscard]] CandidateRow rowOf(qint64 candidate) const;

private:
    void varyHead();

    CandidateStore m_store;
    qint64 m_token;
    CandidateOrder m_order = CandidateOrder::Table;
    bool m_avoidCommon = false;    // the query's 避开常见名
    bool m_filtered = false;       // a search or the chosen-only filter: m_listed holds the rows
    std::vector<quint32> m_listed; // the candidates listed, in order
    std::vector<quint32> m_head;   // best first: the list's first places, varied
};

} // namespace orv
