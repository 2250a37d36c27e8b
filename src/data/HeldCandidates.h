#pragma once

#include "CandidateQuery.h"
#include "PermilleProgress.h"

#include <functional>
#include <optional>

namespace orv {

struct CandidateRow;

// Where a name from the classics was found: the line (tPoem's id) and how
// many lines offer the name.
struct FoundIn
{
    qint64 line = 0;
    int lines = 0;
};

// Candidates a run keeps in memory instead of writing them into tName (the
// tens of millions of "any combination"): the candidate view lists them
// through this as it lists tName's rows. A candidate's row id is its number
// plus one; tName holds only the chosen ones (see CandidateView::setFlag).
class HeldCandidates
{
public:
    using Progress = PermilleProgress;

    virtual ~HeldCandidates() = default;

    // Lists the query's rows: its order, its search, the chosen-only filter.
    // False when progress said stop (the listing is then empty). Throws Error
    // for an order it cannot give.
    [[nodiscard]] virtual bool list(const CandidateQuery &query, const Progress &progress) = 0;
    [[nodiscard]] virtual qint64 listedCount() const = 0;
    // The row at a position of the listing.
    [[nodiscard]] virtual CandidateRow listedRow(qint64 position) const = 0;
    // Marks or unmarks a candidate by its row id.
    virtual void setChosen(qint64 id, bool chosen) = 0;
    // Where the candidate of a row id was found, for names from the classics.
    [[nodiscard]] virtual std::optional<FoundIn> foundIn(qint64 id) const = 0;
    // Which run these are (the token stored with its request): a view checks
    // it against the file before it writes a mark.
    [[nodiscard]] virtual qint64 runToken() const = 0;
};

} // namespace orv
