// The scores of millions of two-character names from tables of each part's
// points over classes of characters alike in it.
#include "Score.h"

#include <QHash>

namespace orv {

namespace {

// What a part reads of a character; characters alike in it score alike in it.
// The character itself counts only for a doubled name, which PairScores
// leaves to score().
quint64 partFeatures(ScorePart part, const CharacterPartial &c)
{
    switch (part) {
    case ScorePart::Meaning:
        return quint64(c.inauspicious) << 16 | c.nameUse;
    case ScorePart::Commonness:
        return c.commonness;
    case ScorePart::Writing:
        return c.strokes;
    case ScorePart::ToneFlow:
        return c.tone;
    case ScorePart::Pronunciation:
        return quint64(c.syllable) | quint64(c.initial) << 16 | quint64(c.final) << 32 | quint64(quint8(c.letter)) << 48;
    case ScorePart::SexFit:
        return c.otherSex;
    case ScorePart::WantedElements:
        return c.wantedElement;
    case ScorePart::FiveGrids:
        return c.namingStrokes;
    }
    return 0;
}

} // namespace

PairScores::PairScores(const ScoreContext &context, std::vector<CharacterPartial> characters)
    : m_context(&context), m_characters(std::move(characters))
{
    for (int i = 0; i < ScorePartCount; ++i) {
        const auto part = ScorePart(i);
        if (!context.counts(part))
            continue;
        Table table;
        QHash<quint64, quint16> classes;
        std::vector<CharacterPartial> representative;
        table.classOf.reserve(m_characters.size());
        for (const CharacterPartial &c : m_characters) {
            auto it = classes.constFind(partFeatures(part, c));
            if (it == classes.cend()) {
                it = classes.insert(partFeatures(part, c), quint16(representative.size()));
                representative.push_back(c);
            }
            table.classOf.push_back(*it);
        }
        table.classes = representative.size();
        table.points.resize(table.classes * table.classes);
        for (size_t a = 0; a < table.classes; ++a) {
            for (size_t b = 0; b < table.classes; ++b) {
                CharacterPartial first = representative[a], second = representative[b];
                first.character = 1; // two characters, not one doubled
                second.character = 2;
                double parts[ScorePartCount] = {};
                context.partsOf(first, second, parts);
                table.points[a * table.classes + b] = parts[i];
            }
        }
        m_tables.push_back(std::move(table));
    }
}

int PairScores::score(size_t first, size_t second) const
{
    const CharacterPartial &a = m_characters[first];
    const CharacterPartial &b = m_characters[second];
    if (a.character == b.character)
        return m_context->score(a, b);
    // The counted parts in part order, as evaluate() adds them.
    double total = 0;
    for (const Table &t : m_tables)
        total += t.points[t.classOf[first] * t.classes + t.classOf[second]];
    return m_context->scaled(total);
}

} // namespace orv
