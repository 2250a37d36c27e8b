#pragma once

#include "Generator.h"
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

private:
    std::vector<quint64> m_bits;
    qint64 m_size = 0;
};

// Every candidate a generation run would write into tName, held as the
// dictionary rows it is made of: two 16-bit row indexes (or one), a chosen
// bit, and every column worked out when it is read. A candidate's number is
// its place in Chinese dictionary order (the order of pyKey, the table's own).
class CandidateStore
{
public:
    // The orders the grid offers; each after the key, dictionary order.
    enum class Order { Pinyin, Name, Tones, Elements, Strokes, ScoreBestFirst, TonelessPinyin, Mark };
    static constexpr int OrderCount = 8;

    // Called now and then with the share done in thousandths; false stops.
    using Progress = std::function<bool(int permille)>;

    CandidateStore();
    ~CandidateStore();
    CandidateStore(CandidateStore &&) noexcept;
    CandidateStore &operator=(CandidateStore &&) noexcept;

    // Reads the dictionary once and lays down the request's candidates. The
    // second tone box is read once, at the start. Writes nothing.
    [[nodiscard]] static CandidateStore build(Database &db, const GenerationRequest &request);

    [[nodiscard]] qint64 size() const { return qint64(m_pairs.size()); }

    // The candidates come in blocks, one per first character's dictionary
    // row, in dictionary order: the block's character and where it ends.
    [[nodiscard]] qsizetype blockCount() const { return qsizetype(m_firsts.size()); }
    [[nodiscard]] QString blockCharacter(qsizetype block) const;
    [[nodiscard]] qint64 blockEnd(qsizetype block) const { return m_blockStart[size_t(block) + 1]; }
    // Keeps the first blocks only (a run stopped after them).
    void keepBlocks(qsizetype blocks);
    [[nodiscard]] StoreRow row(qint64 candidate) const;

    [[nodiscard]] bool isChosen(qint64 candidate) const { return m_chosen.contains(candidate); }
    void setChosen(qint64 candidate, bool chosen) { m_chosen.set(candidate, chosen); }
    [[nodiscard]] const CandidateSet &chosen() const { return m_chosen; }

    // Builds the order on first use (counting sort on small keys), calling
    // progress; false when stopped (nothing kept, the next call starts again).
    bool prepareOrder(Order order, const Progress &progress = {});
    [[nodiscard]] bool hasOrder(Order order) const;
    // Lets a built order go (its memory is as large as the candidates').
    void releaseOrder(Order order) { std::vector<quint32>().swap(m_orders[size_t(order)]); }
    // The candidate at a position of a prepared order.
    [[nodiscard]] qint64 candidateAt(Order order, qint64 position) const
    {
        return order == Order::Pinyin ? position : qint64(m_orders[size_t(order)][size_t(position)]);
    }
    // The candidates of a set in the order of a prepared order.
    [[nodiscard]] std::vector<quint32> select(Order order, const CandidateSet &set) const;

    // The candidates whose given name, pinyin, elements or toneless pinyin
    // holds the text, ASCII letters in either case (as LIKE '%text%').
    [[nodiscard]] CandidateSet search(const QString &text) const;

    // The candidate with this given name and pinyin, as row() gives them.
    [[nodiscard]] std::optional<qint64> find(const QString &name, const QString &py) const;

private:
    struct Row;
    struct Pair
    {
        quint16 first;
        quint16 second; // NoSecond for a one-character name
    };
    static constexpr quint16 NoSecond = 0xFFFF;

    bool buildOrder(Order order, const Progress &progress);
    bool textPairOrder(Order order, QString Row::*field, const Progress &progress);

    std::vector<Row> m_rows; // the dictionary in dictionary order
    std::vector<Pair> m_pairs;
    std::vector<quint16> m_firsts; // the rows first characters come from
    std::vector<qint64> m_blockStart; // each first row's candidates start here; then the end
    CandidateSet m_chosen;
    ScoreContext m_score;
    std::array<std::vector<quint32>, OrderCount> m_orders;
};

} // namespace orv
