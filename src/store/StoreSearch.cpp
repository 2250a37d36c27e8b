// Search as the grid's LIKE clause answers it (given name, pinyin, elements or
// toneless pinyin holding the text, ASCII letters in either case), worked out
// per dictionary row: a joined column holds the text when the first row's piece
// holds it, or the second's, or the text runs across the join: a beginning of
// it ends the first piece and the rest begins the second.
#include "CandidateStore.h"
#include "StoreRows.h"

#include <algorithm>

namespace orv {

namespace {

QString asciiLower(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    return out;
}

constexpr int Columns = 4; // Name, PY, wuxing, py1

// What one dictionary row gives a search, for each column: bit c of a mask.
struct RowMatch
{
    quint8 holds = 0;                // the row's piece holds the text
    quint8 present = 0;              // the piece is not null
    std::array<quint64, Columns> ends{};   // bit k: the piece ends with the text's first k characters
    std::array<quint64, Columns> begins{}; // bit k: the piece begins with the text from character k
};

} // namespace

std::optional<CandidateSet> CandidateStore::search(const QString &text, const Progress &progress) const
{
    const QString needle = asciiLower(text);
    const qsizetype length = needle.size();
    // Masks hold a split at each place of the text; a longer text cannot be
    // one given name's column anyway, but is still answered by the join.
    const bool masks = length < 64;
    std::vector<RowMatch> rows(m_rows.size());
    std::vector<std::array<QString, Columns>> pieces(masks ? 0 : m_rows.size());
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const Row &r = m_rows[i];
        const std::array<std::pair<const QString *, Row::Field>, Columns> fields = {
            std::pair{&r.word, Row::FieldCount}, {&r.py, Row::FieldCount}, {&r.wuxing, Row::Wuxing},
            {&r.py1, Row::Py1}};
        RowMatch &m = rows[i];
        for (int c = 0; c < Columns; ++c) {
            const auto [value, nullField] = fields[size_t(c)];
            const QString piece = asciiLower(*value);
            if (nullField == Row::FieldCount || !r.isNull(nullField))
                m.present |= quint8(1u << c);
            if (piece.contains(needle))
                m.holds |= quint8(1u << c);
            if (!masks) {
                pieces[i][size_t(c)] = piece;
                continue;
            }
            for (qsizetype k = 1; k < length; ++k) {
                if (piece.endsWith(QStringView(needle).first(k)))
                    m.ends[size_t(c)] |= quint64(1) << k;
                if (piece.startsWith(QStringView(needle).sliced(k)))
                    m.begins[size_t(c)] |= quint64(1) << k;
            }
        }
    }

    CandidateSet found(size());
    qint64 told = 0;
    for (size_t block = 0; block + 1 < m_blockStart.size(); ++block) {
        if (progress && m_blockStart[block] - told >= (1 << 20)) {
            told = m_blockStart[block];
            if (!progress(int(told * 1000 / size())))
                return std::nullopt;
        }
        const RowMatch &a = rows[m_firsts[block]];
        const bool mayRunAcross = !masks || std::any_of(a.ends.cbegin(), a.ends.cend(), [](quint64 e) { return e != 0; });
        forBlocks(block, block + 1, [&](qint64 i, quint16 first, quint16 second) {
            if (second == NoSecond) {
                found.set(i, a.holds != 0);
                return;
            }
            // A first row's piece counts where the second's is not null (a
            // null makes the joined column null).
            const RowMatch &b = rows[second];
            bool hit = ((a.holds & b.present) | b.holds) != 0;
            for (int c = 0; c < Columns && !hit && mayRunAcross; ++c) {
                if (!((b.present >> c) & 1u))
                    continue;
                hit = masks ? (a.ends[size_t(c)] & b.begins[size_t(c)]) != 0
                            : (pieces[first][size_t(c)] + pieces[second][size_t(c)]).contains(needle);
            }
            if (hit)
                found.set(i, true);
        });
    }
    return found;
}

} // namespace orv
