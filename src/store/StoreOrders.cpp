// The grid's orders as permutations of the candidate numbers (which are
// dictionary order), built by stable counting sorts on small keys: ties keep
// dictionary order, as "order by <key>, id" does on the generator's table.
#include "CandidateStore.h"

#include "BestFirst.h"
#include "NameModel.h"
#include "StoreRows.h"

#include <QByteArray>
#include <QElapsedTimer>

#include <algorithm>
#include <string>
#include <thread>

namespace orv {

namespace {

constexpr qint64 ProgressEvery = 1 << 18; // about 10 ms of counting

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
    // Tells the share done so far, whatever was counted since; false once stopped.
    bool tell()
    {
        m_stopped = m_stopped || (m_progress && !m_progress(int(std::min<qint64>(999, m_done * 1000 / m_total))));
        return !m_stopped;
    }

private:
    const CandidateStore::Progress &m_progress;
    qint64 m_total;
    qint64 m_done = 0;
    qint64 m_next = 0;
    bool m_stopped = false;
};

} // namespace

// Counts a stretch of blocks at a time, so progress is told between stretches.
template <class Key, class Tick>
bool CandidateStore::countingSort(size_t buckets, Key key, LargeVector<quint32> &out, Tick &ticker) const
{
    const size_t blocks = m_firsts.size();
    std::vector<quint64> start(buckets + 1, 0);
    for (size_t from = 0, to = 0; from < blocks; from = to) {
        to = stretchEnd(from);
        qint64 done = 0;
        forBlocks(from, to, [&](qint64 c, quint16 first, quint16 second) {
            ++start[size_t(key(c, first, second)) + 1];
            ++done;
        });
        if (!ticker.advance(done))
            return false;
    }
    for (size_t b = 1; b <= buckets; ++b)
        start[b] += start[b - 1];
    // The pages of fresh memory are taken (and the kernel may compact memory
    // for them) at their first write: written in order here, a few megabytes
    // between two reports, not in the scattered writes below.
    const bool fresh = out.capacity() < size_t(start[buckets]);
    out.resize(size_t(start[buckets]));
    constexpr size_t TouchEvery = size_t(2) << 20; // numbers: 8 MB
    for (size_t at = 0; fresh && at < out.size(); at += TouchEvery) {
        std::fill(out.begin() + qsizetype(at), out.begin() + qsizetype(std::min(out.size(), at + TouchEvery)), 0u);
        if (!ticker.tell())
            return false;
    }
    for (size_t from = 0, to = 0; from < blocks; from = to) {
        to = stretchEnd(from);
        qint64 done = 0;
        forBlocks(from, to, [&](qint64 c, quint16 first, quint16 second) {
            out[size_t(start[size_t(key(c, first, second))]++)] = quint32(c);
            ++done;
        });
        if (!ticker.advance(done))
            return false;
    }
    return true;
}

size_t CandidateStore::stretchEnd(size_t from) const
{
    size_t to = from + 1;
    while (to + 1 < m_blockStart.size() && m_blockStart[to] - m_blockStart[from] < ProgressEvery)
        ++to;
    return to;
}

bool CandidateStore::hasOrder(CandidateOrder order) const
{
    switch (order) {
    case CandidateOrder::Table: // dictionary order or the list's own
    case CandidateOrder::Name:
    case CandidateOrder::NamePy:
    case CandidateOrder::Py: return true;
    default: return m_orders[size_t(order)].size() == size_t(m_size);
    }
}

bool CandidateStore::prepareOrder(CandidateOrder order, const Progress &progress)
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

bool CandidateStore::buildOrder(CandidateOrder order, const Progress &progress)
{
    if (hasOrder(order)) // dictionary order, or a list's own
        return true;
    LargeVector<quint32> &out = m_orders[size_t(order)];
    out.swap(m_released);
    out.clear();
    const size_t n = size_t(m_size);
    const size_t blocks = m_firsts.size();
    switch (order) {
    case CandidateOrder::Table:
    case CandidateOrder::Name:
    case CandidateOrder::NamePy:
    case CandidateOrder::Py:
        return true; // (above)
    case CandidateOrder::Wuxing:
        return textPairOrder(order, &Row::wuxing, progress);
    case CandidateOrder::Py1:
        return textPairOrder(order, &Row::py1, progress);
    case CandidateOrder::Xiong: {
        // Marks are small numbers: counted from the smallest sum; a null
        // mark (a one-character name's empty one, a second without one) first.
        std::vector<qint64> marks(m_rows.size());
        qint64 low = 0, high = 0;
        for (size_t i = 0; i < m_rows.size(); ++i) {
            marks[i] = m_rows[i].markNumber();
            low = std::min(low, marks[i]);
            high = std::max(high, marks[i]);
        }
        const auto key = [this, &marks, low](qint64, quint16 first, quint16 second) -> qint64 {
            if (second == NoSecond)
                return m_rows[first].xiong.isEmpty() ? 0 : marks[first] - 2 * low + 1; // on the pairs' scale
            return m_rows[second].isNull(Row::Xiong) ? 0 : marks[first] + marks[second] - 2 * low + 1;
        };
        Ticker ticker(progress, 2 * qint64(n));
        if (countingSort(size_t(2 * (high - low) + 2), key, out, ticker))
            return true;
        break;
    }
    case CandidateOrder::Strokes: {
        // A null sum (a second character without a count) sorts first.
        int most = 0;
        for (const Row &r : m_rows)
            most = std::max(most, r.strokes);
        Ticker ticker(progress, 2 * qint64(n));
        const auto key = [this](qint64, quint16 first, quint16 second) {
            const Row &a = m_rows[first];
            if (second == NoSecond)
                return a.isNull(Row::Strokes) ? 0 : std::max(a.strokes, 0) + 1;
            const Row &b = m_rows[second];
            return b.isNull(Row::Strokes) ? 0 : std::max(a.strokes + b.strokes, 0) + 1;
        };
        if (countingSort(size_t(2 * most + 2), key, out, ticker))
            return true;
        break;
    }
    case CandidateOrder::Score: { // best first
        // The score is the costly step: worked out once per candidate, on
        // two threads a stretch at a time. Best first, a candidate without
        // one last (as "score desc" puts nulls).
        Ticker ticker(progress, 3 * qint64(n));
        LargeVector<quint16> keys(n);
        // The pair tables (names of two characters only) take a moment of
        // their own: told every 20 ms.
        PairScores pairs;
        if (!m_single) {
            std::vector<CharacterPartial> partials;
            partials.reserve(m_rows.size());
            for (const Row &r : m_rows)
                partials.push_back(r.partial);
            QElapsedTimer sinceTold;
            sinceTold.start();
            pairs = PairScores(m_score, std::move(partials), [&] {
                if (sinceTold.elapsed() < 20)
                    return true;
                sinceTold.restart();
                return ticker.tell();
            });
            if (!pairs.complete())
                break;
        }
        std::vector<quint8> valid(m_rows.size());
        for (size_t r = 0; r < m_rows.size(); ++r)
            valid[r] = m_rows[r].partial.valid;
        const auto score = [&](size_t from, size_t to) {
            std::vector<int> scores;
            for (size_t block = from; block < to; ++block) {
                const quint16 first = m_firsts[block];
                const std::vector<quint16> &seconds = secondsOf(block);
                size_t c = size_t(m_blockStart[block]);
                size_t k = 0;
                // One character (a list's come first in their block).
                for (; k < seconds.size() && seconds[k] == NoSecond; ++k, ++c)
                    keys[c] = quint16(valid[first] ? 1000 - m_score.score(m_rows[first].partial) : 1001);
                if (k == seconds.size())
                    continue;
                scores.resize(seconds.size() - k);
                pairs.scores(first, seconds.data() + k, scores.size(), scores.data());
                for (size_t i = 0; i < scores.size(); ++i, ++c)
                    keys[c] = quint16(valid[first] && valid[seconds[k + i]] ? 1000 - scores[i] : 1001);
            }
        };
        for (size_t from = 0, to = 0; from < blocks && !ticker.stopped(); from = to) {
            to = stretchEnd(from);
            // The blocks split where the candidates do.
            const qint64 half = (m_blockStart[from] + m_blockStart[to]) / 2;
            const size_t middle = std::clamp(blockOf(half), from, to);
            std::thread other(score, middle, to);
            score(from, middle);
            other.join();
            ticker.advance(m_blockStart[to] - m_blockStart[from]);
        }
        if (!ticker.stopped()
            && countingSort(1002, [&keys](qint64 c, quint16, quint16) { return keys[size_t(c)]; }, out, ticker))
            return true;
        break;
    }
    }
    LargeVector<quint32>().swap(out);
    return false;
}

// An order by a text column the generator joins from the two rows. Each
// row's text gets its rank among all texts; when no first character's text
// is the beginning of another's, the joined texts sort as the pairs of ranks
// do. Otherwise the joined texts are compared as they are.
bool CandidateStore::textPairOrder(CandidateOrder order, QString Row::*field, const Progress &progress)
{
    LargeVector<quint32> &out = m_orders[size_t(order)];
    const size_t n = size_t(m_size);
    const Row::Field nullField = field == &Row::wuxing ? Row::Wuxing : Row::Py1;
    // SQLite compares texts by their UTF-8 bytes.
    std::vector<QByteArray> texts;
    texts.reserve(m_rows.size());
    for (const Row &r : m_rows)
        texts.push_back((r.*field).toUtf8());
    std::vector<QByteArray> distinct = texts;
    // Names of one and two characters together: a one-character name's text
    // is its first row's alone, as if joined to an empty text.
    if (m_mixed)
        distinct.emplace_back("");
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
    const quint32 alone = m_mixed ? 1 : 0; // the empty text ranks first
    const auto secondRank = [&](quint16 second) -> quint32 {
        if (second == NoSecond)
            return alone;
        return m_rows[second].isNull(nullField) ? 0 : rank[second];
    };
    const bool single = m_single;

    if (single || prefixFree) {
        // Nulls first, in number order; then the first rows' blocks by the
        // rank of their text, the blocks of one rank (行 xíng, 行 háng)
        // counted together by the second's rank: ties stay in number order.
        Ticker ticker(progress, (single ? 2 : 3) * qint64(n));
        out.clear();
        out.reserve(n);
        for (size_t b = 0; b < m_firsts.size() && !single; ++b) {
            forBlocks(b, b + 1, [&](qint64 c, quint16, quint16 second) {
                if (secondRank(second) == 0)
                    out.push_back(quint32(c));
            });
            if (!ticker.advance(m_blockStart[b + 1] - m_blockStart[b]))
                return LargeVector<quint32>().swap(out), false;
        }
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
            // Each pass tells its progress block by block: a group can hold a
            // fifth of all candidates (one tone, one element).
            for (size_t b = g; b < end; ++b) {
                forBlocks(blocks[b], blocks[b] + 1, [&](qint64, quint16, quint16 second) {
                    if (const quint32 r = single ? 1 : secondRank(second))
                        ++start[r + 1], ++members;
                });
                if (!ticker.advance(m_blockStart[blocks[b] + 1] - m_blockStart[blocks[b]]))
                    return LargeVector<quint32>().swap(out), false;
            }
            for (size_t r = 1; r < start.size(); ++r)
                start[r] += start[r - 1];
            const size_t base = out.size();
            out.resize(base + size_t(members));
            for (size_t b = g; b < end; ++b) {
                forBlocks(blocks[b], blocks[b] + 1, [&](qint64 c, quint16, quint16 second) {
                    if (const quint32 r = single ? 1 : secondRank(second))
                        out[base + size_t(start[r]++)] = quint32(c);
                });
                if (!ticker.advance(m_blockStart[blocks[b] + 1] - m_blockStart[blocks[b]]))
                    return LargeVector<quint32>().swap(out), false;
            }
            g = end;
        }
        return true;
    }

    // Texts that begin others ("an", "ang", as toneless syllables do): every
    // joined text that can occur is ranked once, equal texts alike ("an"+"gu"
    // and "ang"+"u"), and the candidates are counted by their pair's rank.
    std::vector<quint32> firstRanks, secondRanks;
    for (quint16 f : m_firsts)
        firstRanks.push_back(rank[f]);
    for (const std::vector<quint16> &list : m_lists)
        for (quint16 second : list)
            if (const quint32 r = secondRank(second))
                secondRanks.push_back(r);
    for (std::vector<quint32> *ranks : {&firstRanks, &secondRanks}) {
        std::sort(ranks->begin(), ranks->end());
        ranks->erase(std::unique(ranks->begin(), ranks->end()), ranks->end());
    }
    constexpr size_t MostJoined = size_t(1) << 22;
    if (firstRanks.size() * secondRanks.size() <= MostJoined) {
        const size_t columns = secondRanks.size();
        std::vector<quint32> firstPlace(distinct.size() + 1), secondPlace(distinct.size() + 1);
        for (size_t i = 0; i < firstRanks.size(); ++i)
            firstPlace[firstRanks[i]] = quint32(i);
        for (size_t j = 0; j < columns; ++j)
            secondPlace[secondRanks[j]] = quint32(j);
        // Short texts: std::string keeps them without allocating.
        std::vector<std::pair<std::string, quint32>> joined;
        joined.reserve(firstRanks.size() * columns);
        for (size_t i = 0; i < firstRanks.size(); ++i) {
            const QByteArray &head = distinct[firstRanks[i] - 1];
            for (size_t j = 0; j < columns; ++j) {
                const QByteArray &tail = distinct[secondRanks[j] - 1];
                std::string text;
                text.reserve(size_t(head.size() + tail.size()));
                text.append(head.constData(), size_t(head.size())).append(tail.constData(), size_t(tail.size()));
                joined.emplace_back(std::move(text), quint32(i * columns + j));
            }
        }
        if (progress && !progress(0))
            return false;
        std::sort(joined.begin(), joined.end());
        std::vector<quint32> cellRank(joined.size());
        quint32 next = 0;
        for (size_t k = 0; k < joined.size(); ++k) {
            if (k == 0 || joined[k].first != joined[k - 1].first)
                ++next;
            cellRank[joined[k].second] = next;
        }
        const auto key = [&](qint64, quint16 first, quint16 second) -> quint32 {
            const quint32 r = secondRank(second);
            return r == 0 ? 0 : cellRank[size_t(firstPlace[rank[first]]) * columns + secondPlace[r]];
        };
        // The ranking took a moment of its own.
        if (progress && !progress(0))
            return false;
        Ticker ticker(progress, 2 * qint64(n));
        if (countingSort(size_t(next) + 1, key, out, ticker))
            return true;
        return LargeVector<quint32>().swap(out), false;
    }
    // Too many pairs of texts to rank (names by their characters): compare
    // the joined texts themselves.
    out.resize(n);
    for (size_t i = 0; i < n; ++i)
        out[i] = quint32(i);
    const auto joined = [&](quint32 c) {
        const Pair p = pairAt(c);
        return p.second == NoSecond ? texts[p.first] : texts[p.first] + texts[p.second];
    };
    std::stable_sort(out.begin(), out.end(), [&](quint32 x, quint32 y) {
        const bool nx = secondRank(pairAt(x).second) == 0, ny = secondRank(pairAt(y).second) == 0;
        if (nx || ny)
            return nx && !ny;
        return joined(x) < joined(y);
    });
    if (progress && !progress(999))
        return LargeVector<quint32>().swap(out), false;
    return true;
}

std::vector<quint32> CandidateStore::varied(std::vector<quint32> head, bool avoidCommon) const
{
    const NameModel *model = m_score.model();
    const auto key = [this, &head, avoidCommon, model](size_t i) {
        const Pair p = pairAt(head[i]);
        const Row &a = m_rows[p.first];
        VarietyKey k{a.py1, a.word.toUcs4().value(0), 0};
        const Row *b = p.second != NoSecond ? &m_rows[p.second] : nullptr;
        if (b) {
            k.sound += b->py1;
            k.second = b->word.toUcs4().value(0);
        }
        if (avoidCommon && a.partial.valid && (!b || b->partial.valid)) {
            k.score = int(b ? m_score.score(a.partial, b->partial) : m_score.score(a.partial));
            if (model)
                k.commonness = commonnessOfBearers(model->bearers(a.word + (b ? b->word : QString())));
        }
        return k;
    };
    std::vector<quint32> out;
    out.reserve(head.size());
    for (size_t i : varietyOrder(head.size(), key, avoidCommon))
        out.push_back(head[i]);
    return out;
}

} // namespace orv
