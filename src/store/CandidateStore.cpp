/*
 * Reads the whole dictionary once into rows kept in dictionary order, then lays the candidates
 * down as blocks: one block per first-character row, each pointing at a list of second rows. build
 * does this for a generation request, reporting progress in thousandths and returning an empty,
 * stopped store when told to stop. fromList does it for a given list of names, keeping each name's
 * source and the list's own order. Once the blocks are laid, a candidate number maps back to its
 * rows through blockOf and pairAt, which row, find and select use. allocateLarge and freeLarge
 * must be given the same byte count for one block.
 */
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
#include <cstdlib>
#include <new>

#include <sys/mman.h>

using namespace Qt::StringLiterals;

namespace orv {

namespace {

// The generator's dictionary order (its rank table): the toneless syllable,
// the tone (neutral last), simplified strokes, the character, the ID. The
// store's candidate numbers and pyKey depend on both agreeing. (Sorted
// directly: numbering the rows in a window first took five times as long.)
const QString DictionaryRows =
    u"SELECT ID, coalesce(Word,''), coalesce(PY,''), CAST(YD AS TEXT), PY1, wuxing, strokes, fnORln, sex, xiong"
    " FROM tWord ORDER BY coalesce(PY1,''), CASE coalesce(YD,0) WHEN 0 THEN 5 ELSE YD END,"
    " coalesce(strokes,0), Word, ID"_s;


} // namespace

namespace {
// 2 MiB: both the alignment and the rounding unit of large blocks.
constexpr size_t HugePage = size_t(2) << 20;
}

// Below one huge page the ordinary heap serves. At or above it, the size is rounded up to whole
// huge pages, since aligned_alloc wants a multiple of the alignment; 3 MiB becomes 4 MiB. A null
// result throws bad_alloc, as operator new would.
void *allocateLarge(size_t bytes)
{
    if (bytes < HugePage)
        return ::operator new(bytes);
    void *p = std::aligned_alloc(HugePage, (bytes + HugePage - 1) / HugePage * HugePage);
    if (!p)
        throw std::bad_alloc();
    // Its result is not checked, since the memory is usable either way.
    madvise(p, bytes, MADV_HUGEPAGE); // a hint: without it the pages are small
    return p;
}

// The byte count must match the one given to allocateLarge, so the same threshold picks operator
// delete for heap blocks and free for aligned_alloc's.
void freeLarge(void *p, size_t bytes) noexcept
{
    if (bytes < HugePage)
        ::operator delete(p);
    else
        std::free(p);
}

// Sums the set bits word by word.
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
    // where is pasted into the SQL text, and its values are then bound in order.
    Statement st = db.prepare(u"SELECT ID FROM tWord WHERE "_s + where);
    st.bindAll(params);
    std::vector<quint16> rows;
    while (st.step()) {
        // IDs that are not among the rows read (indexById) are dropped.
        const auto it = indexById.constFind(st.int64(0));
        if (it != indexById.cend())
            rows.push_back(*it);
    }
    // Row indexes are ranks in dictionary order, so sorting them restores dictionary order
    // whatever order SQLite returned the IDs in.
    std::sort(rows.begin(), rows.end());
    return rows;
}

} // namespace

CandidateStore CandidateStore::build(Database &db, const GenerationRequest &request, const Progress &progress,
                                     const DictionaryFacts *known)
{
    CandidateStore store;
    const QStringList &wanted = request.filters.wantedElements;
    // The dictionary's reading is all the work: told at each step, and
    // every few hundred rows in between.
    const auto stop = [&progress](int permille) { return progress && !progress(permille); };
    // A fresh store with only m_stopped set, so a stopped build holds no rows, blocks or
    // candidates.
    const auto stopped = [] {
        CandidateStore empty;
        empty.m_stopped = true;
        return empty;
    };
    if (stop(0))
        return stopped();

    DictionaryFacts loaded;
    // Uses known when given, else fills loaded; facts may refer to loaded, which lives to the end
    // of build.
    const DictionaryFacts &facts = DictionaryFacts::givenOrLoaded(known, db, loaded);
    if (stop(200))
        return stopped();
    // Must precede readRows, which works out each row's partial score with m_score.
    store.m_score = ScoreContext(facts.surname(LookupSurname(db, request.surname).word),
                                 runScoreOptions(request.filters, request.exclusion, request.fiveGridsInScore), facts.nameModel());
    if (stop(300))
        return stopped();

    QHash<qint64, quint16> indexById;
    // readRows's 0–1000 is squeezed into 300–700: its 500 reports 300 + 500 * 400 / 1000 = 500.
    if (!store.readRows(db, wanted, facts, indexById,
                        [&stop](int permille) { return !stop(300 + permille * 400 / 1000); }))
        return stopped();
    if (stop(700))
        return stopped();

    // The generator's own conditions on the rows.
    const RowCondition first = firstCharacterCondition(request);
    store.m_firsts = rowsWhere(db, first.sql, first.values, indexById);
    if (stop(850))
        return stopped();

    if (request.mode == GenerationMode::OneByTone) {
        store.m_single = true;
        store.m_lists[0] = {NoSecond};
    } else {
        const CopyClause second = filterClause(request.filters, 2);
        std::optional<int> tone;
        // A tone is parsed only when neither the mode nor a fixed second clause already accepts
        // any tone; the tone box is read once, here.
        const bool anyTone = request.mode == GenerationMode::AnyCombination || second.fixed;
        if (!anyTone && request.secondToneText)
            tone = ParseToneBox(request.secondToneText());
        std::vector<quint16> &seconds = store.m_lists[0];
        // With no acceptable tone the seconds stay empty, so every block is empty and the store
        // has no candidates.
        if (anyTone || tone) {
            const RowCondition condition = secondCharacterCondition(request, tone);
            seconds = rowsWhere(db, condition.sql, condition.values, indexById);
        }
        // List 1 is the wanted subset of list 0, in the same dictionary order.
        for (quint16 s : seconds)
            if (store.m_rows[s].wanted)
                store.m_lists[1].push_back(s);
    }
    // A wanted first row takes every second; the others only the wanted
    // ones (a pair needs a wanted element in either character). A first row
    // of one character is itself the candidate, when wanted.
    for (quint16 f : store.m_firsts)
        store.m_blockList.push_back(store.m_rows[f].wanted ? 0 : 1);
    // Needs m_firsts, m_lists and m_blockList complete, since block sizes come from them.
    store.layBlocks();
    if (stop(1000))
        return stopped();
    return store;
}

bool CandidateStore::readRows(Database &db, const QStringList &wanted, const DictionaryFacts &facts,
                              QHash<qint64, quint16> &indexById, const std::function<bool(int)> &progress)
{
    // Prepared before count so the rows read are those the count describes.
    Statement rows = db.prepare(DictionaryRows);
    Statement count = db.prepare(u"SELECT count(*) FROM tWord"_s);
    // The count only scales progress; the floor of 1 keeps the division below from dividing by
    // zero.
    const qint64 expected = count.step() ? std::max<qint64>(1, count.int64(0)) : 1;
    while (rows.step()) {
        if (m_rows.size() >= NoSecond)
            throw Error(u"词典的行数超过了候选名存储的上限（65535行）"_s);
        // Reports every 512 rows: with 10000 expected, at 5119 rows read it sends 5119 * 1000 /
        // 10000 = 511.
        if (progress && m_rows.size() % 512 == 511
            && !progress(int(std::min<qint64>(1000, qint64(m_rows.size()) * 1000 / expected))))
            return false;
        Row r;
        r.id = rows.int64(0);
        r.word = rows.text(1);
        r.py = rows.text(2);
        // Slot f goes with column 3 + f; the null slot is strokes, read as a number. A null column
        // sets bit f of nulls and leaves its field as it was.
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
        // With no wanted elements, every row counts as wanted.
        r.wanted = wanted.isEmpty() || holdsWantedElement(r.wuxing, wanted);
        // A row the facts do not know keeps its default partial.
        if (const CharacterFacts *f = facts.byId(int(r.id))) {
            r.partial = m_score.partial(*f);
            r.partial.facts = nullptr; // the facts go at the end of the build
        }
        // The index is the row's place before the push, its rank in dictionary order.
        indexById.insert(r.id, quint16(m_rows.size()));
        m_rows.push_back(std::move(r));
    }
    return true;
}

// Prefix sums of block sizes: seconds of 5, 0 and 3 give starts 0, 5, 5 and the end 8. A new
// chosen set of that size clears every choice.
void CandidateStore::layBlocks()
{
    m_blockStart.clear();
    m_size = 0;
    for (size_t block = 0; block < m_firsts.size(); ++block) {
        m_blockStart.push_back(m_size);
        m_size += qint64(secondsOf(block).size());
    }
    m_blockStart.push_back(m_size);
    m_chosen = CandidateSet(m_size);
}

CandidateStore CandidateStore::fromList(Database &db, const std::vector<ListedName> &names, const ScoreContext &score,
                                        const DictionaryFacts &facts, const std::function<void()> &pump)
{
    const auto step = [&pump] {
        if (pump)
            pump();
    };
    CandidateStore store;
    store.m_list = true;
    store.m_score = score;
    QHash<qint64, quint16> indexById;
    (void)store.readRows(db, {}, facts, indexById);
    step();
    // The names as pairs of row indexes, in dictionary order: by the first
    // row, one character before two, then by the second row.
    struct Entry
    {
        quint16 first, second;
        quint32 place; // in the list
    };
    std::vector<Entry> entries;
    entries.reserve(names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        const auto first = indexById.constFind(names[i].firstId);
        // secondId 0 means a one-character name.
        const auto second = names[i].secondId ? indexById.constFind(names[i].secondId) : indexById.cend();
        // A name with either row missing from the dictionary is skipped.
        if (first == indexById.cend() || (names[i].secondId && second == indexById.cend()))
            continue;
        entries.push_back({*first, second == indexById.cend() ? NoSecond : *second, quint32(i)});
    }
    const auto key = [](const Entry &e) { return std::pair(e.first, e.second == NoSecond ? -1 : int(e.second)); };
    std::stable_sort(entries.begin(), entries.end(), [&key](const Entry &x, const Entry &y) { return key(x) < key(y); });
    step();
    // The two default lists go: here each block gets a list of its own, indexed by m_blockList.
    store.m_lists.clear();
    bool singles = false, pairs = false;
    for (const Entry &e : entries) {
        if (store.m_firsts.empty() || store.m_firsts.back() != e.first) {
            store.m_firsts.push_back(e.first);
            store.m_blockList.push_back(quint32(store.m_lists.size()));
            store.m_lists.emplace_back();
        }
        store.m_lists.back().push_back(e.second);
        (e.second == NoSecond ? singles : pairs) = true;
    }
    // Flags for one-character names only, and for a mix of both kinds.
    store.m_single = singles && !pairs;
    store.m_mixed = singles && pairs;
    store.layBlocks();
    step();
    // The sources by candidate, and the list's order over the candidates.
    store.m_found.resize(entries.size());
    std::vector<std::pair<quint32, quint32>> byPlace; // place in the list, candidate
    byPlace.reserve(entries.size());
    for (size_t c = 0; c < entries.size(); ++c) {
        store.m_found[c] = names[entries[c].place].found;
        byPlace.emplace_back(entries[c].place, quint32(c));
    }
    // Places are distinct, so sorting by place gives exactly the list's order.
    std::sort(byPlace.begin(), byPlace.end());
    store.m_foundOrder.reserve(byPlace.size());
    for (const auto &[place, candidate] : byPlace)
        store.m_foundOrder.push_back(candidate);
    return store;
}

// A run's store has no m_found, so every candidate gives nothing.
std::optional<FoundIn> CandidateStore::foundIn(qint64 candidate) const
{
    if (candidate < 0 || candidate >= qint64(m_found.size()))
        return std::nullopt;
    return m_found[size_t(candidate)];
}

// With starts 0, 5, 5, 8, candidate 5 finds the first start above it at index 3, giving block 2,
// which is the non-empty block starting at 5. The candidate must be below size().
size_t CandidateStore::blockOf(qint64 candidate) const
{
    // The last block starting at or before it (an empty block shares its start with the next).
    return size_t(std::upper_bound(m_blockStart.cbegin(), m_blockStart.cend(), candidate) - m_blockStart.cbegin()) - 1;
}

CandidateStore::Pair CandidateStore::pairAt(qint64 candidate) const
{
    const size_t block = blockOf(candidate);
    return {m_firsts[block], secondsOf(block)[size_t(candidate - m_blockStart[block])]};
}

StoreRow CandidateStore::row(qint64 candidate) const
{
    const Pair p = pairAt(candidate);
    const Row &a = m_rows[p.first];
    StoreRow out;
    out.chosen = isChosen(candidate);
    // pyKey = rank of the first row × PyKeyBase + rank of the second row, with ranks counted from
    // 1 and 0 when there is no second row. First row 0 with second row 4 gives PyKeyBase + 5, and
    // a lone first row sorts before its pairs.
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
    // Only the second row's null stroke count makes the sum null.
    out.strokes = b.isNull(Row::Strokes) ? QVariant() : QVariant(qint64(a.strokes + b.strokes));
    out.fnORln = b.second(Row::FnOrLn, a.fnORln + b.fnORln);
    out.sex = b.second(Row::Sex, a.sex + b.sex);
    out.xiong = b.isNull(Row::Xiong) ? QVariant() : QVariant(a.markNumber() + b.markNumber());
    out.pyKey = rankA * PyKeyBase + qint64(p.second) + 1;
    // The score is null unless both rows have valid partials.
    out.score = a.partial.valid && b.partial.valid ? QVariant(m_score.score(a.partial, b.partial)) : QVariant();
    return out;
}

// A linear scan over all blocks, so the first match found is the lowest candidate number.
std::optional<qint64> CandidateStore::find(const QString &name, const QString &py) const
{
    // Only the blocks whose first row begins the name and its pinyin, then
    // their second rows.
    for (size_t block = 0; block < m_firsts.size(); ++block) {
        const Row &a = m_rows[m_firsts[block]];
        if (!name.startsWith(a.word) || !py.startsWith(a.py))
            continue;
        // Both slices are in range because startsWith has just held.
        const QStringView restName = QStringView(name).sliced(a.word.size());
        const QStringView restPy = QStringView(py).sliced(a.py.size());
        const std::vector<quint16> &seconds = secondsOf(block);
        for (size_t k = 0; k < seconds.size(); ++k) {
            const quint16 s = seconds[k];
            // A one-character entry matches only when nothing of the name or pinyin is left.
            if (s == NoSecond ? restName.isEmpty() && restPy.isEmpty()
                              : m_rows[s].word == restName && m_rows[s].py == restPy)
                return m_blockStart[block] + qint64(k);
        }
    }
    return std::nullopt;
}

// Walks the order in stretches of 2^20 positions and reports progress before each: with 3000000
// candidates it reports 0, 349 and 699. An empty store returns an empty list.
std::optional<std::vector<quint32>> CandidateStore::select(CandidateOrder order, const CandidateSet &set,
                                                            const Progress &progress) const
{
    constexpr qint64 Stretch = 1 << 20;
    std::vector<quint32> out;
    out.reserve(size_t(set.count()));
    for (qint64 from = 0, n = size(); from < n; from += Stretch) {
        if (progress && !progress(int(from * 1000 / n)))
            return std::nullopt;
        for (qint64 pos = from, to = std::min(n, from + Stretch); pos < to; ++pos) {
            const qint64 c = candidateAt(order, pos);
            if (set.contains(c))
                out.push_back(quint32(c));
        }
    }
    return out;
}

QString CandidateStore::blockCharacter(qsizetype block) const
{
    return m_rows[m_firsts[size_t(block)]].word;
}

// The size becomes the first dropped block's start. The lists are left as they are because blocks
// share them, and every choice is cleared.
void CandidateStore::keepBlocks(qsizetype blocks)
{
    if (blocks >= blockCount())
        return;
    m_size = m_blockStart[size_t(blocks)];
    m_firsts.resize(size_t(blocks));
    m_blockStart.resize(size_t(blocks) + 1);
    m_blockList.resize(size_t(blocks));
    m_chosen = CandidateSet(m_size);
    // erase_if keeps the remaining list order.
    if (!m_found.empty()) { // a list's sources and order keep the candidates left
        m_found.resize(size_t(m_size));
        std::erase_if(m_foundOrder, [this](quint32 c) { return c >= m_size; });
    }
    // Built orders also number the dropped candidates, so they are let go.
    for (int o = 0; o < OrderCount; ++o)
        releaseOrder(CandidateOrder(o));
}

} // namespace orv
