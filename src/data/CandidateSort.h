#pragma once

#include "CandidateQuery.h"
#include "PermilleProgress.h"
#include "PositionMap.h"

#include <functional>
#include <optional>

namespace orv {

class Database;

// The first and last id of tName (last < first when it is empty). Each bound
// is read on its own: min and max in one select scan the whole table.
struct IdRange
{
    qint64 first = 0;
    qint64 last = -1;
    [[nodiscard]] qint64 size() const { return last - first + 1; }
};
[[nodiscard]] IdRange candidateIdRange(Database &db);

// Lists the rows of a query in its order without asking SQLite to sort them:
// reads each row's id, order value and pyKey in id order (a plain scan) and
// sorts in memory by counting, one bucket per distinct value. Ties stay in
// id order, which is the order SQL gives them (pyKey, then id) exactly when
// pyKey never falls along the ids, as in a table one generation run wrote.
//
// Nothing when the rows don't allow it: pyKey falls somewhere (or, for the
// dictionary orders, repeats or is empty), or a value is out of the small
// range counting needs. The caller then lets SQLite sort.
//
// keepGoing is called every few thousand rows with the share done in
// thousandths; returning false abandons the listing (Error "Cancelled").
//
// A table of splitFrom ids or more is read in two halves at once, each on a
// connection of its own (the reading is most of the work), unless this
// connection is inside a write transaction (only it sees the rows as they
// stand) or the chosen-only filter reads the few chosen rows.
[[nodiscard]] std::optional<PositionMap> sortInMemory(Database &db, const CandidateQuery &query,
                                                      const PermilleProgress &keepGoing,
                                                      qint64 splitFrom = 200000);

} // namespace orv
