/*
 * Sorts tName's candidate rows in memory into a PositionMap when their pyKey order along the ids
 * allows it, and returns nothing when it does not. listAndSort scans the id range, in two threads
 * with their own read-only connections when the range is large. Each scan keeps, per row, its
 * offset from the lowest id and, for orders by a value, a bucket key. The parts are then checked
 * to join in pyKey order, their buckets merged and ranked, and a stable counting sort places the
 * offsets. keepGoing hears progress in thousandths: up to 900 for scanning, the rest for sorting.
 */
#include "CandidateSort.h"

#include "Database.h"

#include <QByteArray>
#include <QHash>
#include <QScopeGuard>
#include <QStringList>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <limits>
#include <numeric>
#include <thread>
#include <vector>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace orv {

// An empty table gives null bounds, and the range then keeps its defaults.
IdRange candidateIdRange(Database &db)
{
    IdRange range;
    Statement bounds = db.prepare(u"SELECT (SELECT min(id) FROM tName), (SELECT max(id) FROM tName)"_s);
    if (bounds.step() && !bounds.isNull(0)) {
        range.first = bounds.int64(0);
        range.last = bounds.int64(1);
    }
    return range;
}

namespace {

// Rows a scan reads between calls to every(id).
constexpr qint64 CheckEvery = 16384;
// Sort steps between progress calls: 1 << 20 is 1048576.
constexpr qint64 SortCheckEvery = 1 << 20;
// The least qint64, so a null pyKey compares below every stored key, as SQLite orders nulls first.
constexpr qint64 NoKey = std::numeric_limits<qint64>::min(); // a null pyKey: before every number

// Bucket 0 holds the nulls, which SQLite puts before every value.
class IntegerBuckets
{
public:
    using Key = quint16;
    // False for a value counting can't take.
    bool bucket(sqlite3_stmt *st, Key *out)
    {
        switch (sqlite3_column_type(st, 1)) {
        case SQLITE_NULL: *out = 0; return true;
        case SQLITE_INTEGER: {
            const sqlite3_int64 v = sqlite3_column_int64(st, 1);
            // Values 0 to 65534 map to buckets 1 to 65535, leaving 0 for null. A negative or
            // larger value, or a non-integer, declines the in-memory sort.
            if (v < 0 || v >= std::numeric_limits<Key>::max())
                return false;
            *out = Key(v + 1);
            return true;
        }
        default: return false;
        }
    }
    // One bucket per possible Key, 65536 in all. The keys already follow value order, so rank and
    // absorb do nothing.
    [[nodiscard]] size_t count() const { return size_t(std::numeric_limits<Key>::max()) + 1; }
    template<class Parts>
    void rank(Parts &) const
    {
    }
    void absorb(const IntegerBuckets &, std::vector<Key> &) {}
};

// Texts are numbered as they come, then renumbered in SQLite's BINARY order
// (UTF-8 bytes as unsigned numbers, a prefix first), which QByteArray's is.
class TextBuckets
{
public:
    using Key = quint32;
    bool bucket(sqlite3_stmt *st, Key *out)
    {
        switch (sqlite3_column_type(st, 1)) {
        case SQLITE_NULL: *out = 0; return true;
        case SQLITE_TEXT: {
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(st, 1));
            // fromRawData wraps SQLite's buffer without copying, for the lookup only. That buffer
            // lasts only until the next step, so a new text is copied before it is stored.
            const QByteArray probe = QByteArray::fromRawData(text, sqlite3_column_bytes(st, 1));
            auto it = m_index.constFind(probe);
            if (it == m_index.cend()) {
                const QByteArray value(probe.constData(), probe.size());
                m_values.push_back(value);
                // A first-seen text gets its 1-based place in m_values as its key; 0 stays for
                // null.
                it = m_index.insert(value, Key(m_values.size()));
            }
            *out = it.value();
            return true;
        }
        default: return false;
        }
    }
    [[nodiscard]] size_t count() const { return m_values.size() + 1; }
    template<class Parts>
    void rank(Parts &parts) const
    {
        std::vector<Key> byText(m_values.size());
        std::iota(byText.begin(), byText.end(), Key(0));
        // QByteArray's operator< compares bytes as unsigned, as SQLite's BINARY collation does, so
        // ranks follow SQLite's order.
        std::sort(byText.begin(), byText.end(), [this](Key a, Key b) { return m_values[a] < m_values[b]; });
        std::vector<Key> rankOf(m_values.size() + 1, 0);
        for (size_t r = 0; r < byText.size(); ++r)
            rankOf[byText[r] + 1] = Key(r + 1);
        for (auto &p : parts)
            for (Key &k : p.keys)
                k = rankOf[k];
    }

    // Takes another scan's texts into this numbering, renumbering its keys.
    void absorb(const TextBuckets &other, std::vector<Key> &keys)
    {
        // mine maps the other scan's keys to this numbering: a text both scans saw takes this
        // scan's key, and a new one is appended.
        std::vector<Key> mine(other.m_values.size() + 1, 0);
        for (size_t i = 0; i < other.m_values.size(); ++i) {
            auto it = m_index.constFind(other.m_values[i]);
            if (it == m_index.cend()) {
                m_values.push_back(other.m_values[i]);
                it = m_index.insert(other.m_values[i], Key(m_values.size()));
            }
            mine[i + 1] = it.value();
        }
        for (Key &k : keys)
            k = mine[k];
    }

private:
    QHash<QByteArray, Key> m_index;
    std::vector<QByteArray> m_values;
};

// No value: the dictionary orders, and the table's own.
class NoBuckets
{
public:
    using Key = quint8;
    bool bucket(sqlite3_stmt *, Key *out)
    {
        *out = 0;
        return true;
    }
    [[nodiscard]] size_t count() const { return 1; }
    template<class Parts>
    void rank(Parts &) const
    {
    }
    void absorb(const NoBuckets &, std::vector<Key> &) {}
};

// What one scan over a range of ids found.
template<class Buckets>
struct Part
{
    Buckets buckets;
    std::vector<typename Buckets::Key> keys; // one per row, for orders by a value
    // While the ids run without gaps each offset is computed from first, so the vector stays
    // empty.
    std::vector<quint32> offsets;            // id - base, filled once the ids stop being consecutive
    bool consecutive = true;
    // Set when the rows cannot be sorted here (pyKey out of order, a value the buckets cannot
    // take, an id too far from base); the whole sort then returns nothing.
    bool declined = false;
    qint64 first = 0, rows = 0;
    qint64 firstPyKey = NoKey, lastPyKey = NoKey;

    [[nodiscard]] quint32 offset(qint64 i, qint64 base) const
    {
        // With first 105 and base 100, row 3 has offset 8.
        return consecutive ? quint32(first - base + i) : offsets[size_t(i)];
    }
};

// The rows whose ids lie in [from, to], in id order. every(id) is called
// every few thousand rows; false stops the scan (Error "Cancelled").
template<class Buckets>
void scan(Database &db, const CandidateQuery &query, qint64 from, qint64 to, qint64 base, Part<Buckets> &part,
          const std::function<bool(qint64 id)> &every)
{
    using Key = typename Buckets::Key;
    const bool valued = query.byValue();
    // The table order needs nothing of pyKey; the dictionary orders are the
    // id order when pyKey rises strictly; the others need it never to fall.
    const bool table = query.order == CandidateOrder::Table;
    QStringList conditions = query.conditions();
    // Reserves only when no condition filters rows, since then nearly every id in the range is a
    // row.
    if (valued && conditions.isEmpty())
        part.keys.reserve(size_t(to - from + 1)); // every row, unless ids are missing
    // The range is bound as ?2 and ?3 so the search keeps ?1. Without a search ?1 is bound to
    // null, and no condition reads it.
    conditions.prepend(u"id >= ?2 AND id <= ?3"_s);
    // Orders without a value select NULL, keeping pyKey at column 2 in every case.
    Statement st = db.prepare(u"SELECT id, %1, pyKey FROM tName WHERE %2 ORDER BY id"_s.arg(
        valued ? query.valueColumn() : u"NULL"_s, conditions.join(u" AND "_s)));
    const QVariantList params = query.params();
    st.bindAll(QVariantList{params.isEmpty() ? QVariant() : params.first(), from, to});
    sqlite3_stmt *s = st.handle();
    qint64 previousKey = NoKey;
    for (;;) {
        const int rc = sqlite3_step(s);
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW)
            throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(db.handle())), rc);
        const qint64 id = sqlite3_column_int64(s, 0);
        const qint64 n = part.rows;
        if (n == 0)
            part.first = id;
        if (!table) {
            const qint64 pyKey = sqlite3_column_type(s, 2) == SQLITE_NULL ? NoKey : sqlite3_column_int64(s, 2);
            // Dictionary orders take id order as it is, so pyKey must rise strictly and must not
            // be null. Value orders break ties by pyKey then id, so pyKey only must never fall.
            // Any break declines.
            if ((n > 0 && (valued ? pyKey < previousKey : pyKey <= previousKey)) || (!valued && pyKey == NoKey)) {
                part.declined = true;
                return;
            }
            if (n == 0)
                part.firstPyKey = pyKey;
            previousKey = pyKey;
        }
        if (valued) {
            Key k;
            if (!part.buckets.bucket(s, &k)) {
                part.declined = true;
                return;
            }
            part.keys.push_back(k);
        }
        // Offsets are 32-bit, so an id more than 4294967295 above base declines.
        if (id - base > qint64(std::numeric_limits<quint32>::max())) {
            part.declined = true;
            return;
        }
        // At the first gap the offsets so far are filled from first, and each row then appends its
        // own. Ids 10, 11, 13 with base 10 give [0, 1], then 3.
        if (part.consecutive && id != part.first + n) {
            part.consecutive = false;
            part.offsets.resize(size_t(n));
            std::iota(part.offsets.begin(), part.offsets.end(), quint32(part.first - base));
        }
        if (!part.consecutive)
            part.offsets.push_back(quint32(id - base));
        part.rows = n + 1;
        if (part.rows % CheckEvery == 0 && !every(id))
            throw Error(u"Cancelled"_s);
    }
    part.lastPyKey = previousKey;
}

template<class Buckets>
std::optional<PositionMap> listAndSort(Database &db, const CandidateQuery &query,
                                       const std::function<bool(int)> &keepGoing, qint64 splitFrom)
{
    using Key = typename Buckets::Key;
    const IdRange range = candidateIdRange(db);
    const qint64 lo = range.first, hi = range.last;
    if (hi < lo)
        return PositionMap();
    // Maps the ids passed onto 0 to 900: 5000 of 10000 ids gives 450.
    const auto permille = [&](qint64 seen) { return int(seen * 900 / (hi - lo + 1)); };

    // Two threads only for at least splitFrom ids, without the chosen-only filter, outside a
    // transaction (another connection would not see its uncommitted rows), and with a file path a
    // second connection can open.
    const bool split = hi - lo + 1 >= splitFrom && !query.chosenOnly && !db.inTransaction() && !db.path().isEmpty();
    std::vector<Part<Buckets>> parts(split ? 2 : 1);
    if (!split) {
        scan(db, query, lo, hi, lo, parts[0], [&](qint64 id) { return keepGoing(permille(id - lo)); });
    } else {
        // lo 1 and hi 10 give the halves [1, 5] and [6, 10].
        const qint64 middle = lo + (hi - lo) / 2;
        const qint64 bounds[2][2] = {{lo, middle}, {middle + 1, hi}};
        std::atomic<qint64> seen[2] = {0, 0};
        std::atomic<bool> cancel{false};
        std::exception_ptr failure[2];
        std::atomic<int> running{2};
        std::vector<std::thread> workers;
        // On any exit the guard sets cancel, so running scans stop at their next check, then joins
        // the workers. The workers hold locals by reference and must not outlive them.
        const auto join = qScopeGuard([&] {
            cancel = true;
            for (std::thread &w : workers)
                w.join();
        });
        for (int k = 0; k < 2; ++k) {
            workers.emplace_back([&, k] {
                try {
                    // Each worker opens its own read-only connection instead of sharing db across
                    // threads.
                    Database own(db.path(), Database::OpenMode::ReadOnly);
                    scan(own, query, bounds[k][0], bounds[k][1], lo, parts[size_t(k)], [&](qint64 id) {
                        seen[k] = id - bounds[k][0];
                        return !cancel.load();
                    });
                } catch (...) {
                    // Exceptions are caught and carried out through failure, since one escaping a
                    // thread's function ends the program.
                    failure[k] = std::current_exception();
                }
                --running;
            });
        }
        // Only the calling thread calls keepGoing: every 20 ms it reports both workers' summed
        // progress.
        while (running.load() > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (!keepGoing(permille(seen[0].load() + seen[1].load())))
                cancel = true;
        }
        // A cancellation is reported ahead of any worker's own failure.
        if (cancel.load())
            throw Error(u"Cancelled"_s);
        for (const std::exception_ptr &e : failure)
            if (e)
                std::rethrow_exception(e);
    }
    qint64 n = 0, lastPyKey = NoKey;
    for (const Part<Buckets> &p : parts) {
        if (p.declined)
            return std::nullopt;
        if (p.rows == 0)
            continue;
        // Along the ids from one part into the next, as within each.
        const bool table = query.order == CandidateOrder::Table;
        // The second part must continue the first's pyKey order, since the order at the join is
        // checked here and nowhere else.
        if (!table && n > 0 && (query.byValue() ? p.firstPyKey < lastPyKey : p.firstPyKey <= lastPyKey))
            return std::nullopt;
        lastPyKey = p.lastPyKey;
        n += p.rows;
    }
    IdOffsets sorted(static_cast<size_t>(n));
    // Orders without a value are id order, so offsets are laid out part by part.
    if (!query.byValue()) {
        qint64 at = 0;
        for (const Part<Buckets> &p : parts)
            for (qint64 i = 0; i < p.rows; ++i)
                sorted[size_t(at++)] = p.offset(i, lo);
        return PositionMap(lo, std::move(sorted));
    }
    if (!keepGoing(900))
        throw Error(u"Cancelled"_s);
    Buckets &buckets = parts[0].buckets;
    // The second part's texts are taken into the first part's numbering, so ranking covers both
    // parts at once.
    for (size_t k = 1; k < parts.size(); ++k)
        buckets.absorb(parts[k].buckets, parts[k].keys);
    buckets.rank(parts);

    // Counting sort, stable: each bucket's rows keep their id order. Tens of
    // millions of rows take a second or more, so the window hears of it now
    // and then.
    qint64 done = 0;
    // Every SortCheckEvery steps it reports from + share × done / (n + 1): counting covers 900 to
    // 930 and placing 930 to 1000.
    const auto pace = [&](int from, int share) {
        if (++done % SortCheckEvery == 0 && !keepGoing(from + int(done * share / (n + 1))))
            throw Error(u"Cancelled"_s);
    };
    // start first holds each bucket's row count, then place turns each count into that bucket's
    // first position.
    std::vector<qint64> start(buckets.count(), 0);
    for (const Part<Buckets> &p : parts) {
        for (const Key k : p.keys) {
            ++start[k];
            pace(900, 30);
        }
    }
    qint64 at = 0;
    // Counts [2, 0, 3] give starts [0, 2, 2] ascending. Descending walks from the last bucket and
    // gives [3, 3, 0], so nulls in bucket 0 come last.
    const auto place = [&](size_t b) {
        const qint64 size = start[b];
        start[b] = at;
        at += size;
    };
    if (query.descending) {
        for (size_t b = start.size(); b-- > 0;)
            place(b);
    } else {
        for (size_t b = 0; b < start.size(); ++b)
            place(b);
    }
    done = 0;
    for (const Part<Buckets> &p : parts) {
        for (qint64 i = 0; i < p.rows; ++i) {
            // Each row goes to its bucket's next free place, so within a bucket rows keep id
            // order. Because the scan checked that pyKey never falls along the ids, this also
            // gives the pyKey-then-id tie order.
            sorted[size_t(start[p.keys[size_t(i)]]++)] = p.offset(i, lo);
            pace(930, 70);
        }
    }
    return PositionMap(lo, std::move(sorted));
}

} // namespace

std::optional<PositionMap> sortInMemory(Database &db, const CandidateQuery &query,
                                        const PermilleProgress &keepGoing, qint64 splitFrom)
{
    // Orders by a text column use TextBuckets and orders by an integer column use IntegerBuckets;
    // the dictionary and table orders need no value.
    switch (query.order) {
    case CandidateOrder::Py1:
    case CandidateOrder::Wuxing: return listAndSort<TextBuckets>(db, query, keepGoing, splitFrom);
    case CandidateOrder::Strokes:
    case CandidateOrder::Xiong:
    case CandidateOrder::Score: return listAndSort<IntegerBuckets>(db, query, keepGoing, splitFrom);
    default: return listAndSort<NoBuckets>(db, query, keepGoing, splitFrom);
    }
}

} // namespace orv
