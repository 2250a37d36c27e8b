// The scores of millions of two-character names from tables of each part's
// points over classes of characters alike in it.
#include "Score.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <atomic>
#include <iterator>
#include <limits>
#include <thread>

namespace orv {

namespace {

// What a checking part reads of a character; characters alike in it score
// alike in it. The character itself counts only for a doubled name, which
// PairScores leaves to score().
quint64 partFeatures(ScorePart part, const CharacterPartial &c)
{
    switch (part) {
    case ScorePart::NameLike:
        return 0;
    case ScorePart::Meaning:
        return c.inauspicious;
    case ScorePart::Commonness:
        return c.commonness;
    case ScorePart::Writing:
        return c.strokes;
    case ScorePart::ToneFlow:
        return c.tone;
    case ScorePart::Pronunciation:
        return quint64(c.syllable) | quint64(c.initial) << 16 | quint64(c.final) << 32 | quint64(quint8(c.letter)) << 48
            | quint64(c.tone) << 56; // teasing words heard only with their tones
    case ScorePart::SexFit:
        return quint64(c.otherSex) << 8 | c.lean; // the lean tells the wanted sex's characters too
    case ScorePart::WantedElements:
        return c.wantedElement;
    case ScorePart::FiveGrids:
        return c.namingStrokes;
    }
    return 0;
}

} // namespace

PairScores::PairScores(const ScoreContext &context, std::vector<CharacterPartial> characters,
                       const std::function<bool()> &keepGoing)
    : m_context(&context), m_characters(std::move(characters))
{
    bool stopped = false;
    // Characters grouped by what a table reads of them; each table holds the
    // value of every pair of groups, worked out on one pair of members.
    const auto tabulate = [this, &keepGoing, &stopped](auto &&features, auto &&value) {
        Table table;
        QHash<quint64, quint16> classes;
        std::vector<CharacterPartial> representative;
        table.classOf.reserve(m_characters.size());
        for (const CharacterPartial &c : m_characters) {
            auto it = classes.constFind(features(c));
            if (it == classes.cend()) {
                it = classes.insert(features(c), quint16(representative.size()));
                representative.push_back(c);
            }
            table.classOf.push_back(*it);
        }
        table.classes = representative.size();
        table.points.resize(table.classes * table.classes);
        // Rows of the table from..to; keepGoing is asked on this thread only.
        std::atomic<bool> stop = stopped;
        const auto fill = [&](size_t from, size_t to, bool ask) {
            for (size_t a = from; a < to && !stop; ++a) {
                if (ask && keepGoing && !keepGoing())
                    stop = true;
                for (size_t b = 0; b < table.classes; ++b) {
                    CharacterPartial first = representative[a], second = representative[b];
                    first.character = 1; // two characters, not one doubled
                    second.character = 2;
                    table.points[a * table.classes + b] = value(first, second);
                }
            }
        };
        // A large table (the sounds: every syllable in every tone) is
        // filled in two halves at once.
        const size_t half = table.classes >= 256 ? table.classes / 2 : table.classes;
        std::thread other;
        if (half < table.classes)
            other = std::thread(fill, half, table.classes, false);
        fill(0, half, true);
        if (other.joinable())
            other.join();
        stopped = stop;
        return table;
    };
    for (int i = 1; i < ScorePartCount && !stopped; ++i) {
        const auto part = ScorePart(i);
        if (!context.counts(part))
            continue;
        m_tables.push_back(tabulate([part](const CharacterPartial &c) { return partFeatures(part, c); },
                                    [&context, i](const CharacterPartial &a, const CharacterPartial &b) {
                                        qint64 parts[ScorePartCount] = {};
                                        context.checksOf(a, b, parts);
                                        return qint32(parts[i]);
                                    }));
    }
    if (stopped)
        return;
    // The few tens of thousands of pairs with a value of their own, by the
    // characters' indexes: a short sorted list per first character is far
    // quicker to ask millions of times than the hash by character.
    QHash<char32_t, std::vector<quint32>> indexes;
    for (size_t i = 0; i < m_characters.size(); ++i)
        indexes[m_characters[i].character].push_back(quint32(i));
    m_pairValues.resize(m_characters.size());
    for (auto it = context.m_wordValue->cbegin(); it != context.m_wordValue->cend(); ++it) {
        const auto firsts = indexes.constFind(char32_t(it.key() >> 32));
        const auto seconds = indexes.constFind(char32_t(it.key() & 0xFFFFFFFFu));
        if (firsts == indexes.cend() || seconds == indexes.cend())
            continue;
        for (quint32 f : *firsts)
            for (quint32 s : *seconds)
                m_pairValues[f].emplace_back(s, it.value());
    }
    for (auto &list : m_pairValues)
        std::sort(list.begin(), list.end());
    m_complete = !stopped;
}

void PairScores::scores(size_t first, const quint16 *seconds, size_t count, int *out) const
{
    const CharacterPartial &a = m_characters[first];
    // The first character's row of every table.
    std::array<const qint32 *, ScorePartCount> rows{};
    for (size_t t = 0; t < m_tables.size(); ++t)
        rows[t] = m_tables[t].points.data() + size_t(m_tables[t].classOf[first]) * m_tables[t].classes;
    const auto &own = m_pairValues[first];
    auto next = own.begin(); // the seconds mostly ascend: the pairs' values are walked, not searched
    for (size_t i = 0; i < count; ++i) {
        const size_t second = seconds[i];
        const CharacterPartial &b = m_characters[second];
        if (a.character == b.character) {
            out[i] = m_context->score(a, b);
            continue;
        }
        qint64 value = qint64(a.first) + b.second + m_context->toneValue(a.tone, b.tone) + m_context->themeValue(a.themes, b.themes);
        if (next != own.begin() && std::prev(next)->first >= second) // went back: walk again
            next = own.begin();
        while (next != own.end() && next->first < second)
            ++next;
        if (next != own.end() && next->first == second)
            value += next->second;
        qint64 total = m_context->nameLikePoints(value, 2);
        for (size_t t = 0; t < m_tables.size(); ++t)
            total += rows[t][m_tables[t].classOf[second]];
        out[i] = ScoreContext::tenths(total);
    }
}

int PairScores::score(size_t first, size_t second) const
{
    const CharacterPartial &a = m_characters[first];
    const CharacterPartial &b = m_characters[second];
    if (a.character == b.character)
        return m_context->score(a, b);
    // The model's value as pairValue() makes it: tones and a shared theme
    // at hand, the pair's own value looked up.
    qint64 value = qint64(a.first) + b.second + m_context->toneValue(a.tone, b.tone) + m_context->themeValue(a.themes, b.themes);
    if (const auto &own = m_pairValues[first]; !own.empty()) {
        const auto it = std::lower_bound(own.begin(), own.end(), std::pair(quint32(second), std::numeric_limits<qint32>::min()));
        if (it != own.end() && it->first == second)
            value += it->second;
    }
    // The parts in part order, as evaluate() adds them.
    qint64 total = m_context->nameLikePoints(value, 2);
    for (const Table &t : m_tables)
        total += t.points[t.classOf[first] * t.classes + t.classOf[second]];
    return ScoreContext::tenths(total);
}

} // namespace orv
