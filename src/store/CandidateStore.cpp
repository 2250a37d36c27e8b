#include "CandidateStore.h"
#include "StoreRows.h"

#include "Database.h"
#include "DictionaryFacts.h"
#include "Exclusion.h"
#include "GenerationFilters.h"
#include "Surname.h"

#include <QHash>

#include <algorithm>
#include <bit>

using namespace Qt::StringLiterals;

namespace orv {

namespace {

// The generator's dictionary order (its rank table): the toneless syllable,
// the tone (neutral last), simplified strokes, the character, the ID. The
// store's candidate numbers and pyKey depend on both agreeing.
const QString DictionaryRows =
    u"SELECT ID, coalesce(Word,''), coalesce(PY,''), CAST(YD AS TEXT), PY1, wuxing, strokes, fnORln, sex, xiong,"
    " row_number() OVER (ORDER BY coalesce(PY1,''), CASE coalesce(YD,0) WHEN 0 THEN 5 ELSE YD END,"
    " coalesce(strokes,0), Word, ID) AS o FROM tWord ORDER BY o"_s;


} // namespace

qint64 CandidateSet::count() const
{
    qint64 n = 0;
    for (quint64 w : m_bits)
        n += std::popcount(w);
    return n;
}

CandidateStore::CandidateStore() = default;
CandidateStore::~CandidateStore() = default;
CandidateStore::CandidateStore(CandidateStore &&) noexcept = default;
CandidateStore &CandidateStore::operator=(CandidateStore &&) noexcept = default;

namespace {

// The dictionary rows a where clause (the generator's copy clauses) keeps, as
// indexes into the store's rows, in dictionary order.
std::vector<quint16> rowsWhere(Database &db, const QString &where, const QVariantList &params,
                               const QHash<qint64, quint16> &indexById)
{
    Statement st = db.prepare(u"SELECT ID FROM tWord WHERE "_s + where);
    st.bindAll(params);
    std::vector<quint16> rows;
    while (st.step()) {
        const auto it = indexById.constFind(st.int64(0));
        if (it != indexById.cend())
            rows.push_back(*it);
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

} // namespace

CandidateStore CandidateStore::build(Database &db, const GenerationRequest &request)
{
    CandidateStore store;
    const QStringList &wanted = request.filters.wantedElements;

    const DictionaryFacts facts = DictionaryFacts::load(db);
    store.m_score = ScoreContext(facts.surname(LookupSurname(db, request.surname).word),
                                 scoreOptionsFor(wanted, request.fiveGridsInScore));

    QHash<qint64, quint16> indexById;
    Statement rows = db.prepare(DictionaryRows);
    while (rows.step()) {
        if (store.m_rows.size() >= NoSecond)
            throw Error(u"词典的行数超过了候选名存储的上限（65535行）"_s);
        Row r;
        r.id = rows.int64(0);
        r.word = rows.text(1);
        r.py = rows.text(2);
        QString *texts[] = {&r.yd, &r.py1, &r.wuxing, nullptr, &r.fnORln, &r.sex, &r.xiong};
        for (int f = 0; f < Row::FieldCount; ++f) {
            const int column = 3 + f;
            if (rows.isNull(column))
                r.nulls |= quint8(1u << f);
            else if (texts[f])
                *texts[f] = rows.text(column);
            else
                r.strokes = int(rows.int64(column));
        }
        r.wanted = wanted.isEmpty();
        for (const QString &e : wanted)
            r.wanted = r.wanted || r.wuxing.contains(e);
        if (const CharacterFacts *f = facts.byId(int(r.id))) {
            r.partial = store.m_score.partial(*f);
            r.partial.facts = nullptr; // the facts go at the end of the build
        }
        indexById.insert(r.id, quint16(store.m_rows.size()));
        store.m_rows.push_back(std::move(r));
    }

    // The generator's own conditions on the rows.
    const RowCondition first = firstCharacterCondition(request);
    store.m_firsts = rowsWhere(db, first.sql, first.values, indexById);
    const std::vector<quint16> &firsts = store.m_firsts;

    if (request.mode == GenerationMode::OneByTone) {
        for (quint16 f : firsts) {
            store.m_blockStart.push_back(store.size());
            if (store.m_rows[f].wanted)
                store.m_pairs.push_back({f, NoSecond});
        }
    } else {
        const CopyClause second = filterClause(request.filters, 2);
        std::optional<int> tone;
        const bool anyTone = request.mode == GenerationMode::AnyCombination || second.fixed;
        if (!anyTone && request.secondToneText)
            tone = ParseToneBox(request.secondToneText());
        std::vector<quint16> seconds;
        if (anyTone || tone) {
            const RowCondition condition = secondCharacterCondition(request, tone);
            seconds = rowsWhere(db, condition.sql, condition.values, indexById);
        }
        std::vector<quint16> wantedSeconds;
        for (quint16 s : seconds)
            if (store.m_rows[s].wanted)
                wantedSeconds.push_back(s);
        // A pair needs a wanted element in either character.
        qint64 total = 0;
        for (quint16 f : firsts)
            total += qint64(store.m_rows[f].wanted ? seconds.size() : wantedSeconds.size());
        store.m_pairs.reserve(size_t(total));
        for (quint16 f : firsts) {
            store.m_blockStart.push_back(store.size());
            for (quint16 s : store.m_rows[f].wanted ? seconds : wantedSeconds)
                store.m_pairs.push_back({f, s});
        }
    }
    store.m_blockStart.push_back(store.size());
    store.m_chosen = CandidateSet(store.size());
    return store;
}

StoreRow CandidateStore::row(qint64 candidate) const
{
    const Pair p = m_pairs[size_t(candidate)];
    const Row &a = m_rows[p.first];
    StoreRow out;
    out.chosen = isChosen(candidate);
    const qint64 rankA = qint64(p.first) + 1;
    if (p.second == NoSecond) {
        out.name = a.word;
        out.py = a.py;
        out.yd = a.yd;
        out.py1 = a.py1;
        out.wuxing = a.wuxing;
        out.strokes = a.isNull(Row::Strokes) ? QVariant() : QVariant(qint64(a.strokes));
        out.fnORln = a.fnORln;
        out.sex = a.sex;
        out.xiong = a.xiong.isEmpty() ? QVariant() : QVariant(a.markNumber()); // an empty mark is no number
        out.pyKey = rankA * PyKeyBase;
        out.score = a.partial.valid ? QVariant(m_score.score(a.partial)) : QVariant();
        return out;
    }
    const Row &b = m_rows[p.second];
    out.name = a.word + b.word;
    out.py = a.py + b.py;
    out.yd = b.second(Row::Yd, a.yd + b.yd);
    out.py1 = b.second(Row::Py1, a.py1 + b.py1);
    out.wuxing = b.second(Row::Wuxing, a.wuxing + b.wuxing);
    out.strokes = b.isNull(Row::Strokes) ? QVariant() : QVariant(qint64(a.strokes + b.strokes));
    out.fnORln = b.second(Row::FnOrLn, a.fnORln + b.fnORln);
    out.sex = b.second(Row::Sex, a.sex + b.sex);
    out.xiong = b.isNull(Row::Xiong) ? QVariant() : QVariant(a.markNumber() + b.markNumber());
    out.pyKey = rankA * PyKeyBase + qint64(p.second) + 1;
    out.score = a.partial.valid && b.partial.valid ? QVariant(m_score.score(a.partial, b.partial)) : QVariant();
    return out;
}

QString CandidateStore::blockCharacter(qsizetype block) const
{
    return m_rows[m_firsts[size_t(block)]].word;
}

void CandidateStore::keepBlocks(qsizetype blocks)
{
    if (blocks >= blockCount())
        return;
    const qint64 end = m_blockStart[size_t(blocks)];
    m_firsts.resize(size_t(blocks));
    m_blockStart.resize(size_t(blocks) + 1);
    m_pairs.resize(size_t(end));
    m_pairs.shrink_to_fit();
    m_chosen = CandidateSet(end);
    for (std::vector<quint32> &order : m_orders)
        std::vector<quint32>().swap(order);
}

std::optional<qint64> CandidateStore::find(const QString &name, const QString &py) const
{
    for (size_t b = 0; b < m_firsts.size(); ++b) {
        if (!name.startsWith(m_rows[m_firsts[b]].word))
            continue;
        for (qint64 c = m_blockStart[b]; c < m_blockStart[b + 1]; ++c) {
            const StoreRow r = row(c);
            if (r.name.toString() == name && r.py.toString() == py)
                return c;
        }
    }
    return std::nullopt;
}

std::vector<quint32> CandidateStore::select(Order order, const CandidateSet &set) const
{
    std::vector<quint32> out;
    for (qint64 pos = 0, n = size(); pos < n; ++pos) {
        const qint64 c = candidateAt(order, pos);
        if (set.contains(c))
            out.push_back(quint32(c));
    }
    return out;
}

} // namespace orv
