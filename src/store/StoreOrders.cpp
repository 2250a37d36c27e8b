// The grid's orders as permutations of the candidate numbers (which are
// dictionary order), built by stable counting sorts on small keys: ties keep
// dictionary order, as "order by <key>, id" does on the generator's table.
#include "CandidateStore.h"
#include "StoreRows.h"

#include <QByteArray>

#include <algorithm>
#include <thread>

namespace orv {

namespace {

constexpr qint64 ProgressEvery = 1 << 20;

// Counts the work of a build and calls progress now and then.
class Ticker
{
public:
    Ticker(const CandidateStore::Progress &progress, qint64 total) : m_progress(progress), m_total(std::max<qint64>(total, 1)) {}
    // False once stopped.
    bool advance(qint64 done)
    {
        m_done += done;
        if (!m_progress || m_done < m_next)
            return !m_stopped;
        m_next = m_done + ProgressEvery;
        m_stopped = m_stopped || !m_progress(int(std::min<qint64>(999, m_done * 1000 / m_total)));
        return !m_stopped;
    }
    [[nodiscard]] bool stopped() const { return m_stopped; }

private:
    const CandidateStore::Progress &m_progress;
    qint64 m_total;
    qint64 m_done = 0;
    qint64 m_next = 0;
    bool m_stopped = false;
};

// One stable counting sort of the candidates 0…n-1 by key, 0 ≤ key < buckets.
template <class Key>
bool countingSort(size_t n, size_t buckets, Key key, std::vector<quint32> &out, Ticker &ticker)
{
    std::vector<quint64> start(buckets + 1, 0);
    for (size_t i = 0; i < n; ++i) {
        ++start[size_t(key(quint32(i))) + 1];
        if ((i & (ProgressEvery - 1)) == ProgressEvery - 1 && !ticker.advance(ProgressEvery))
            return false;
    }
    for (size_t b = 1; b <= buckets; ++b)
        start[b] += start[b - 1];
    out.assign(n, 0);
    for (size_t i = 0; i < n; ++i) {
        out[size_t(start[size_t(key(quint32(i)))]++)] = quint32(i);
        if ((i & (ProgressEvery - 1)) == ProgressEvery - 1 && !ticker.advance(ProgressEvery))
            return false;
    }
    return true;
}

} // namespace

bool CandidateStore::hasOrder(Order order) const
{
    return order == Order::Pinyin || m_orders[size_t(order)].size() == m_pairs.size();
}

bool CandidateStore::prepareOrder(Order order, const Progress &progress)
{
    if (hasOrder(order))
        return true;
    // Told once at the start, so a stop is seen even on a small store.
    if (progress && !progress(0))
        return false;
    const bool built = buildOrder(order, progress);
    if (built && progress)
        progress(1000);
    return built;
}

bool CandidateStore::buildOrder(Order order, const Progress &progress)
{
    std::vector<quint32> &out = m_orders[size_t(order)];
    const size_t n = m_pairs.size();
    switch (order) {
    case Order::Pinyin:
        return true;
    case Order::Name:
        return textPairOrder(order, &Row::word, progress);
    case Order::Tones:
        return textPairOrder(order, &Row::yd, progress);
    case Order::Elements:
        return textPairOrder(order, &Row::wuxing, progress);
    case Order::TonelessPinyin:
        return textPairOrder(order, &Row::py1, progress);
    case Order::Mark: {
        // Marks are small numbers: counted from the smallest sum; a null
        // mark (a one-character name's empty one, a second without one) first.
        qint64 low = 0, high = 0;
        for (const Row &r : m_rows) {
            low = std::min(low, r.markNumber());
            high = std::max(high, r.markNumber());
        }
        std::vector<qint64> marks(m_rows.size());
        for (size_t i = 0; i < m_rows.size(); ++i)
            marks[i] = m_rows[i].markNumber();
        const auto key = [this, &marks, low](quint32 c) -> qint64 {
            const Pair p = m_pairs[c];
            const Row &a = m_rows[p.first];
            if (p.second == NoSecond)
                return a.xiong.isEmpty() ? 0 : marks[p.first] - low + 1;
            return m_rows[p.second].isNull(Row::Xiong) ? 0 : marks[p.first] + marks[p.second] - 2 * low + 1;
        };
        Ticker ticker(progress, 2 * qint64(n));
        if (countingSort(n, size_t(2 * (high - low) + 2), key, out, ticker))
            return true;
        break;
    }
    case Order::Strokes: {
        // A null sum (a second character without a count) sorts first.
        int most = 0;
        for (const Row &r : m_rows)
            most = std::max(most, r.strokes);
        Ticker ticker(progress, 2 * qint64(n));
        const auto key = [this](quint32 c) {
            const Pair p = m_pairs[c];
            const Row &a = m_rows[p.first];
            if (p.second == NoSecond)
                return a.isNull(Row::Strokes) ? 0 : std::max(a.strokes, 0) + 1;
            const Row &b = m_rows[p.second];
            return b.isNull(Row::Strokes) ? 0 : std::max(a.strokes + b.strokes, 0) + 1;
        };
        if (countingSort(n, size_t(2 * most + 2), key, out, ticker))
            return true;
        break;
    }
    case Order::ScoreBestFirst: {
        // The score is the costly step: worked out once per candidate, on
        // two threads a stretch at a time. Best first, a candidate without
        // one last (as "score desc" puts nulls).
        Ticker ticker(progress, 3 * qint64(n));
        std::vector<quint8> keys(n);
        const auto score = [&](size_t from, size_t to) {
            for (size_t i = from; i < to; ++i) {
                const Pair p = m_pairs[i];
                const Row &a = m_rows[p.first];
                const Row *b = p.second == NoSecond ? nullptr : &m_rows[p.second];
                const bool valid = a.partial.valid && (!b || b->partial.valid);
                keys[i] = quint8(!valid ? 101
                                        : 100 - (b ? m_score.score(a.partial, b->partial) : m_score.score(a.partial)));
            }
        };
        for (size_t from = 0; from < n && !ticker.stopped(); from += ProgressEvery) {
            const size_t to = std::min(n, from + size_t(ProgressEvery));
            const size_t middle = from + (to - from) / 2;
            std::thread other(score, middle, to);
            score(from, middle);
            other.join();
            ticker.advance(qint64(to - from));
        }
        if (!ticker.stopped() && countingSort(n, 102, [&keys](quint32 c) { return keys[c]; }, out, ticker))
            return true;
        break;
    }
    }
    std::vector<quint32>().swap(out);
    return false;
}

// An order by a text column the generator joins from the two rows. Each
// row's text gets its rank among all texts; when no first character's text
// is the beginning of another's, the joined texts sort as the pairs of ranks
// do. Otherwise the joined texts are compared as they are.
bool CandidateStore::textPairOrder(Order order, QString Row::*field, const Progress &progress)
{
    std::vector<quint32> &out = m_orders[size_t(order)];
    const size_t n = m_pairs.size();
    const Row::Field nullField = field == &Row::yd       ? Row::Yd
                                 : field == &Row::wuxing ? Row::Wuxing
                                 : field == &Row::py1    ? Row::Py1
                                                         : Row::FieldCount;
    // SQLite compares texts by their UTF-8 bytes.
    std::vector<QByteArray> texts;
    texts.reserve(m_rows.size());
    for (const Row &r : m_rows)
        texts.push_back((r.*field).toUtf8());
    std::vector<QByteArray> distinct = texts;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    // Only the first characters' texts can run into the second's text.
    std::vector<QByteArray> firstTexts;
    for (quint16 f : m_firsts)
        firstTexts.push_back(texts[f]);
    std::sort(firstTexts.begin(), firstTexts.end());
    firstTexts.erase(std::unique(firstTexts.begin(), firstTexts.end()), firstTexts.end());
    bool prefixFree = true;
    for (size_t i = 0; i + 1 < firstTexts.size(); ++i)
        prefixFree = prefixFree && !firstTexts[i + 1].startsWith(firstTexts[i]);
    // Rank 0 is a null second text: the joined text is null and sorts first.
    std::vector<quint32> rank(m_rows.size());
    for (size_t i = 0; i < m_rows.size(); ++i)
        rank[i] = quint32(std::lower_bound(distinct.begin(), distinct.end(), texts[i]) - distinct.begin()) + 1;
    const auto secondRank = [&](quint16 second) -> quint32 {
        if (second == NoSecond)
            return 0;
        return nullField != Row::FieldCount && m_rows[second].isNull(nullField) ? 0 : rank[second];
    };
    const bool single = !m_pairs.empty() && m_pairs.front().second == NoSecond;

    if (single || prefixFree) {
        // Nulls first, in number order; then the first rows' blocks by the
        // rank of their text, the blocks of one rank (行 xíng, 行 háng)
        // counted together by the second's rank: ties stay in number order.
        Ticker ticker(progress, 2 * qint64(n));
        out.clear();
        out.reserve(n);
        if (!single)
            for (size_t c = 0; c < n; ++c)
                if (secondRank(m_pairs[c].second) == 0)
                    out.push_back(quint32(c));
        std::vector<size_t> blocks(m_firsts.size());
        for (size_t b = 0; b < blocks.size(); ++b)
            blocks[b] = b;
        std::stable_sort(blocks.begin(), blocks.end(),
                         [&](size_t x, size_t y) { return rank[m_firsts[x]] < rank[m_firsts[y]]; });
        std::vector<quint64> start(distinct.size() + 2);
        for (size_t g = 0; g < blocks.size();) {
            size_t end = g + 1;
            while (end < blocks.size() && rank[m_firsts[blocks[end]]] == rank[m_firsts[blocks[g]]])
                ++end;
            std::fill(start.begin(), start.end(), 0);
            qint64 members = 0;
            for (size_t b = g; b < end; ++b)
                for (qint64 c = m_blockStart[blocks[b]]; c < m_blockStart[blocks[b] + 1]; ++c)
                    if (const quint32 r = single ? 1 : secondRank(m_pairs[size_t(c)].second))
                        ++start[r + 1], ++members;
            for (size_t r = 1; r < start.size(); ++r)
                start[r] += start[r - 1];
            const size_t base = out.size();
            out.resize(base + size_t(members));
            for (size_t b = g; b < end; ++b)
                for (qint64 c = m_blockStart[blocks[b]]; c < m_blockStart[blocks[b] + 1]; ++c)
                    if (const quint32 r = single ? 1 : secondRank(m_pairs[size_t(c)].second))
                        out[base + size_t(start[r]++)] = quint32(c);
            if (!ticker.advance(2 * members))
                return std::vector<quint32>().swap(out), false;
            g = end;
        }
        return true;
    }

    // Texts that begin others ("an", "ang"): compare the joined texts.
    out.resize(n);
    for (size_t i = 0; i < n; ++i)
        out[i] = quint32(i);
    const auto joined = [&](quint32 c) {
        const Pair p = m_pairs[c];
        return texts[p.first] + texts[p.second];
    };
    std::stable_sort(out.begin(), out.end(), [&](quint32 x, quint32 y) {
        const bool nx = secondRank(m_pairs[x].second) == 0, ny = secondRank(m_pairs[y].second) == 0;
        if (nx || ny)
            return nx && !ny;
        return joined(x) < joined(y);
    });
    if (progress && !progress(999))
        return std::vector<quint32>().swap(out), false;
    return true;
}

} // namespace orv
