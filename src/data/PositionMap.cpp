/*
 * Fills and reorders a PositionMap's offsets: each id is stored as its distance from the base, and
 * the head of the positions is permuted in place.
 */
#include "PositionMap.h"

#include "Error.h"

#include <limits>

using namespace Qt::StringLiterals;

namespace orv {

void PositionMap::append(qint64 id)
{
    const qint64 offset = id - m_base;
    // Example: with base 1000, ids 1000 through 1000+4294967295 fit, and id 999 is refused.
    if (offset < 0 || offset > qint64(std::numeric_limits<quint32>::max()))
        throw Error(u"Row id %1 lies outside the candidate list's range"_s.arg(id));
    m_offsets.push_back(quint32(offset));
}

void PositionMap::reorderHead(const std::vector<size_t> &order)
{
    // The head is copied out first, because writing in place would overwrite offsets still to be
    // read.
    std::vector<quint32> head;
    head.reserve(order.size());
    for (size_t i : order)
        head.push_back(quint32(m_offsets[i]));
    for (size_t i = 0; i < head.size(); ++i)
        m_offsets[i] = head[i];
}

} // namespace orv
