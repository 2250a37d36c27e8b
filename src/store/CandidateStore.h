#pragma once

#include "Generator.h"
#include "HeldCandidates.h"
#include "PermilleProgress.h"
#include "Score.h"

#include <QString>
#include <QVariant>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace orv {

class Database;
class DictionaryFacts;

// One candidate as tName holds it; the columns as the generator writes them.
struct StoreRow
{
    QVariant name, py, yd, py1, wuxing, strokes, fnORln, sex, xiong, pyKey, score;
    bool chosen = false;
};

// Which candidates a search or filter keeps: one bit per candidate.
class CandidateSet
{
public:
    CandidateSet() = default;
    explicit CandidateSet(qint64 size) : m_bits(size_t((size + 63) / 64)), m_size(size) {}
    [[nodiscard]] qint64 size() const { return m_size; }
    [[nodiscard]] bool contains(qint64 i) const { return (m_bits[size_t(i >> 6)] >> (i & 63)) & 1u; }
    void set(qint64 i, bool on)
    {
        const quint64 bit = quint64(1) << (i & 63);
        m_bits[size_t(i >> 6)] = on ? m_bits[size_t(i >> 6)] | bit : m_bits[size_t(i >> 6)] & ~bit;
    }
    [[nodiscard]] qint64 count() const;
    // Keeps the members the other set holds too (sets of one size).
    void keepOnly(const CandidateSet &other)
    {
        for (size_t w = 0; w < m_bits.size() && w < other.m_bits.size(); ++w)
            m_bits[w] &= other.m_bits[w];
    }

private:
    std::vector<quint64> m_bits;
    qint64 m_size = 0;
};

// Memory for arrays as long as the candidates: large ones sit on huge pages,
// so a fresh order of 46 M numbers does not take a page fault every 4 KB.
void *allocateLarge(size_t bytes);
void freeLarge(void *p, size_t bytes) noexcept;

// An allocator over that memory which leaves what is written anyway unzeroed.
template <class T>
struct LargeAllocator
{
    using value_type = T;
    LargeAllocator() = default;
    template <class U>
    explicit LargeAllocator(const LargeAllocator<U> &) noexcept
    {
    }
    [[nodiscard]] T *allocate(size_t n) { return static_cast<T *>(allocateLarge(n * sizeof(T))); }
    void deallocate(T *p, size_t n) noexcept { freeLarge(p, n * sizeof(T)); }
    template <class U>
    void construct(U *p) noexcept
    {
        ::new (static_cast<void *>(p)) U;
    }
    template <class U, class... Args>
    void construct(U *p, Args &&...args)
    {
        ::new (static_cast<void *>(p)) U(std::forward<Args>(args)...);
    }
    friend bool operator==(const LargeAllocator &, const LargeAllocator &) { return true; }
};
template <class T>
using LargeVector = std::vector<T, LargeAllocator<T>>;

// Every candidate a generation run would write into tName, held as the
// dictionary rows it is made of, and every column worked out when it is read.
// A candidate's number is its place in Chinese dictionary order (the order of
// pyKey, the table's own). The pairs are not stored one by one: each first
// row's candidates (its block) pair it with every second row or with the
// wanted ones only, so a number is a block and a place in one of two lists.
class CandidateStore
{
public:
    // The grid's orders (CandidateOrder), each after its key in dictionary
    // order: the names and the pinyin go by dictionary order itself, the
    // table's order is a list's own order (fromList) or dictionary order,
    // the score best first; the others are built on first use.
    static constexpr int OrderCount = int(CandidateOrder::Score) + 1;

    // Called now and then with the share done in thousandths; false stops.
    using Progress = PermilleProgress;

    CandidateStore();
    ~CandidateStore();
    CandidateStore(CandidateStore &&) noexcept;
    CandidateStore &operator=(CandidateStore &&) noexcept;

    // Reads the dictionary once and lays down the request's candidates. The
    // second tone box is read once, at the start. Writes nothing. When
    // progress says stop, the store returned is empty and stopped() is true.
    // `facts`, when given, are the dictionary's facts read before (the
    // window keeps them between runs); else they are read here.
    [[nodiscard]] static CandidateStore build(Database &db, const GenerationRequest &request,
                                              const Progress &progress = {},
                                              const DictionaryFacts *facts = nullptr);
    // A name of a given list: its dictionary rows (tWord IDs; secondId 0 for
    // one character) and the line it was found in.
    struct ListedName
    {
        int firstId = 0;
        int secondId = 0;
        FoundIn found;
    };
    // Holds the names of a list (the classics' run) as candidates: numbered in
    // dictionary order like a run's, the list's own order kept as the
    // table's order. A name whose rows the dictionary lacks is left out.
    // pump, when given, is called between the steps (each a few tens of
    // milliseconds for hundreds of thousands of names).
    [[nodiscard]] static CandidateStore fromList(Database &db, const std::vector<ListedName> &names,
                                                 const ScoreContext &score, const DictionaryFacts &facts,
                                                 const std::function<void()> &pump = {});
    // Where a listed candidate was found; nothing for a run's candidates.
    [[nodiscard]] std::optional<FoundIn> foundIn(qint64 candidate) const;
    [[nodiscard]] bool isList() const { return m_list; }

    // The build was told to stop: the store holds nothing.
    [[nodiscard]] bool stopped() const { return m_stopped; }

    [[nodiscard]] qint64 size() const { return m_size; }

    // The candidates come in blocks, one per first character's dictionary
    // row, in dictionary order: the block's character and where it ends.
    [[nodiscard]] qsizetype blockCount() const { return qsizetype(m_firsts.size()); }
    [[nodiscard]] QString blockCharacter(qsizetype block) const;
    [[nodiscard]] qint64 blockEnd(qsizetype block) const { return m_blockStart[size_t(block) + 1]; }
    // Keeps the first blocks only (a run stopped after them).
    void keepBlocks(qsizetype blocks);
    [[nodiscard]] StoreRow row(qint64 candidate) const;
    // The candidate whose given name and pinyin (as row() gives them) are
    // these; the first such one in candidate order.
    [[nodiscard]] std::optional<qint64> find(const QString &name, const QString &py) const;

    [[nodiscard]] bool isChosen(qint64 candidate) const { return m_chosen.contains(candidate); }
    void setChosen(qint64 candidate, bool chosen) { m_chosen.set(candidate, chosen); }
    [[nodiscard]] const CandidateSet &chosen() const { return m_chosen; }

    // Builds the order on first use (counting sort on small keys), calling
    // progress; false when stopped (nothing kept, the next call starts again).
    bool prepareOrder(CandidateOrder order, const Progress &progress = {});
    [[nodiscard]] bool hasOrder(CandidateOrder order) const;
    // Lets a built order go (its memory is as large as the candidates'). The
    // last one let go is kept aside for the next order built, until
    // dropReleased().
    void releaseOrder(CandidateOrder order)
    {
        if (!m_orders[size_t(order)].empty())
            m_released = std::move(m_orders[size_t(order)]);
        LargeVector<quint32>().swap(m_orders[size_t(order)]);
    }
    void dropReleased() { LargeVector<quint32>().swap(m_released); }
    // The candidate at a position of a prepared order.
    [[nodiscard]] qint64 candidateAt(CandidateOrder order, qint64 position) const
    {
        const LargeVector<quint32> &built = order == CandidateOrder::Table ? m_foundOrder : m_orders[size_t(order)];
        return built.empty() ? position : qint64(built[size_t(position)]);
    }
    // The candidates of a set in the order of a prepared order; nothing when
    // progress said stop.
    [[nodiscard]] std::optional<std::vector<quint32>> select(CandidateOrder order, const CandidateSet &set,
                                                             const Progress &progress) const;
    [[nodiscard]] std::vector<quint32> select(CandidateOrder order, const CandidateSet &set) const
    {
        return *select(order, set, {});
    }

    // The head of a best-first list put in the varied order it is shown in
    // (BestFirst.h): the same candidates, each sound once near the top.
    [[nodiscard]] std::vector<quint32> varied(std::vector<quint32> head, bool avoidCommon = false) const;

    // The candidates whose given name, pinyin, elements or toneless pinyin
    // holds the text, ASCII letters in either case (as LIKE '%text%').
    [[nodiscard]] std::optional<CandidateSet> search(const QString &text, const Progress &progress) const;
    [[nodiscard]] CandidateSet search(const QString &text) const { return *search(text, {}); }

private:
    struct Row;
    struct Pair
    {
        quint16 first;
        quint16 second; // NoSecond for a one-character name
    };
    static constexpr quint16 NoSecond = 0xFFFF;

    bool buildOrder(CandidateOrder order, const Progress &progress);
    // Every dictionary row in dictionary order, each with its part of the
    // score; their indexes by tWord ID into indexById. progress gets the
    // share read (0–1000); false stops (the rows are then incomplete).
    bool readRows(Database &db, const QStringList &wanted, const DictionaryFacts &facts,
                  QHash<qint64, quint16> &indexById, const std::function<bool(int)> &progress = {});
    // Lays the blocks down over the first rows, each with its list of seconds.
    void layBlocks();
    bool textPairOrder(CandidateOrder order, QString Row::*field, const Progress &progress);


    [[nodiscard]] size_t blockOf(qint64 candidate) const;
    [[nodiscard]] const std::vector<quint16> &secondsOf(size_t block) const { return m_lists[m_blockList[block]]; }
    [[nodiscard]] Pair pairAt(qint64 candidate) const;
    // Calls visit(candidate, first, second) for the candidates of blocks [from, to), in number order.
    template <class Visit>
    void forBlocks(size_t from, size_t to, Visit &&visit) const;
    // The end of a stretch of whole blocks from a block, about a progress step's candidates.
    [[nodiscard]] size_t stretchEnd(size_t from) const;
    // A stable counting sort of every candidate by key(candidate, first, second), 0 ≤ key < buckets.
    template <class Key, class Tick>
    bool countingSort(size_t buckets, Key key, LargeVector<quint32> &out, Tick &ticker) const;

    std::vector<Row> m_rows; // the dictionary in dictionary order
    std::vector<quint16> m_firsts; // the rows first characters come from, one block each, ascending
    std::vector<qint64> m_blockStart; // each block's first candidate; then the end
    std::vector<quint32> m_blockList; // which of m_lists pairs with each block's first row
    // A run of two characters: every second row, and the wanted ones. One
    // character: {NoSecond} for a kept first row, nothing for the others. A
    // list: each block's own seconds, NoSecond (one character) first.
    std::vector<std::vector<quint16>> m_lists = std::vector<std::vector<quint16>>(2);
    qint64 m_size = 0;
    bool m_single = false; // one-character names only
    bool m_mixed = false;  // names of one and two characters together (a list)
    bool m_list = false;   // made from a list
    std::vector<FoundIn> m_found;      // a list's sources, by candidate
    LargeVector<quint32> m_foundOrder; // a list's own order: its candidates
    bool m_stopped = false;
    CandidateSet m_chosen;
    ScoreContext m_score;
    std::array<LargeVector<quint32>, OrderCount> m_orders;
    // An order let go: its memory, already the process's, serves the next
    // order built (taking fresh pages costs more than the sort).
    LargeVector<quint32> m_released;
};

} // namespace orv
