#pragma once

#include <QtGlobal>

#include <memory>
#include <vector>

namespace orv {

// Leaves new elements uninitialised: a list of tens of millions of ids is
// written whole right after it is made, and zeroing it first would hold the
// caller for a good part of a second in one go.
template<class T>
struct UninitialisedAllocator : std::allocator<T>
{
    template<class U>
    struct rebind
    {
        using other = UninitialisedAllocator<U>;
    };
    UninitialisedAllocator() = default;
    template<class U>
    explicit UninitialisedAllocator(const UninitialisedAllocator<U> &) noexcept
    {
    }
    template<class U>
    void construct(U *p) noexcept
    {
        ::new (static_cast<void *>(p)) U;
    }
    template<class U, class... Args>
    void construct(U *p, Args &&...args)
    {
        ::new (static_cast<void *>(p)) U(std::forward<Args>(args)...);
    }
};

using IdOffsets = std::vector<quint32, UninitialisedAllocator<quint32>>;

// The rows of a candidate view in view order: position -> tName row id.
// An id is kept as its distance from the smallest id, in four bytes, so that
// 44 million rows take 176 MB.
class PositionMap
{
public:
    PositionMap() = default;
    // base: no id listed is smaller.
    explicit PositionMap(qint64 base) : m_base(base) {}
    PositionMap(qint64 base, IdOffsets offsets) : m_base(base), m_offsets(std::move(offsets)) {}

    void reserve(qint64 rows) { m_offsets.reserve(size_t(rows)); }
    // Adds the next position's id; throws Error for an id below the base or
    // too far above it.
    void append(qint64 id);

    [[nodiscard]] qint64 size() const { return qint64(m_offsets.size()); }
    [[nodiscard]] bool isEmpty() const { return m_offsets.empty(); }
    [[nodiscard]] qint64 id(qint64 position) const { return m_base + m_offsets[size_t(position)]; }
    // Puts the first order.size() positions in that order (a permutation of
    // them): the varied head of a best-first list.
    void reorderHead(const std::vector<size_t> &order);

private:
    qint64 m_base = 0;
    IdOffsets m_offsets;
};

} // namespace orv
