#include "CandidateSort.h"

#include "Database.h"

#include <QByteArray>
#include <QHash>

#include <algorithm>
#include <limits>
#include <numeric>
#include <vector>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace orv {

namespace {

constexpr qint64 CheckEvery = 16384;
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
            if (v < 0 || v >= std::numeric_limits<Key>::max())
                return false;
            *out = Key(v + 1);
            return true;
        }
        default: return false;
        }
    }
    [[nodiscard]] size_t count() const { return size_t(std::numeric_limits<Key>::max()) + 1; }
    void rank(std::vector<Key> &) const {}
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
            const QByteArray probe = QByteArray::fromRawData(text, sqlite3_column_bytes(st, 1));
            auto it = m_index.constFind(probe);
            if (it == m_index.cend()) {
                const QByteArray value(probe.constData(), probe.size());
                m_values.push_back(value);
                it = m_index.insert(value, Key(m_values.size()));
            }
            *out = it.value();
            return true;
        }
        default: return false;
        }
    }
    [[nodiscard]] size_t count() const { return m_values.size() + 1; }
    void rank(std::vector<Key> &keys) const
    {
        std::vector<Key> byText(m_values.size());
        std::iota(byText.begin(), byText.end(), Key(0));
        std::sort(byText.begin(), byText.end(), [this](Key a, Key b) { return m_values[a] < m_values[b]; });
        std::vector<Key> rankOf(m_values.size() + 1, 0);
        for (size_t r = 0; r < byText.size(); ++r)
            rankOf[byText[r] + 1] = Key(r + 1);
        for (Key &k : keys)
            k = rankOf[k];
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
    void rank(std::vector<Key> &) const {}
};

template<class Buckets>
std::optional<PositionMap> listAndSort(Database &db, const CandidateQuery &query, Buckets buckets,
                                       const std::function<bool(int)> &keepGoing)
{
    using Key = typename Buckets::Key;
    qint64 lo = 0, hi = -1;
    {
        Statement range = db.prepare(u"SELECT min(id), max(id) FROM tName"_s);
        if (range.step() && !range.value(0).isNull()) {
            lo = range.int64(0);
            hi = range.int64(1);
        }
    }
    if (hi < lo)
        return PositionMap();
    const bool valued = query.byValue();
    // The table order needs nothing of pyKey; the dictionary orders are the
    // id order when pyKey rises strictly; the others need it never to fall.
    const bool table = query.order == CandidateOrder::Table;
    Statement st = db.prepare(u"SELECT id, %1, pyKey FROM tName%2 ORDER BY id"_s.arg(
        valued ? query.valueColumn() : u"NULL"_s, query.whereSql()));
    st.bindAll(query.params());
    sqlite3_stmt *s = st.handle();

    std::vector<Key> keys;
    std::vector<quint32> offsets; // filled only once the ids stop being consecutive
    bool consecutive = true;
    qint64 first = 0, n = 0, previousKey = NoKey;
    for (;;) {
        const int rc = sqlite3_step(s);
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW)
            throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(db.handle())), rc);
        const qint64 id = sqlite3_column_int64(s, 0);
        if (n == 0)
            first = id;
        if (!table) {
            const qint64 pyKey = sqlite3_column_type(s, 2) == SQLITE_NULL ? NoKey : sqlite3_column_int64(s, 2);
            if (n > 0 && (valued ? pyKey < previousKey : pyKey <= previousKey))
                return std::nullopt;
            if (!valued && pyKey == NoKey)
                return std::nullopt;
            previousKey = pyKey;
        }
        if (valued) {
            Key k;
            if (!buckets.bucket(s, &k))
                return std::nullopt;
            keys.push_back(k);
        }
        const qint64 offset = id - first;
        if (offset > qint64(std::numeric_limits<quint32>::max()))
            return std::nullopt;
        if (consecutive && offset != n) {
            consecutive = false;
            offsets.resize(size_t(n));
            std::iota(offsets.begin(), offsets.end(), quint32(0));
        }
        if (!consecutive)
            offsets.push_back(quint32(offset));
        ++n;
        if (n % CheckEvery == 0 && !keepGoing(int((id - lo) * 900 / (hi - lo + 1))))
            throw Error(u"Cancelled"_s);
    }
    const auto offsetAt = [&](qint64 i) { return consecutive ? quint32(i) : offsets[size_t(i)]; };
    if (!valued) {
        if (consecutive) {
            offsets.resize(size_t(n));
            std::iota(offsets.begin(), offsets.end(), quint32(0));
        }
        return PositionMap(first, std::move(offsets));
    }
    if (!keepGoing(900))
        throw Error(u"Cancelled"_s);
    buckets.rank(keys);

    // Counting sort, stable: each bucket's rows keep their id order.
    std::vector<qint64> start(buckets.count(), 0);
    for (const Key k : keys)
        ++start[k];
    qint64 at = 0;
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
    if (!keepGoing(950))
        throw Error(u"Cancelled"_s);
    std::vector<quint32> sorted(static_cast<size_t>(n));
    for (qint64 i = 0; i < n; ++i)
        sorted[size_t(start[keys[size_t(i)]]++)] = offsetAt(i);
    return PositionMap(first, std::move(sorted));
}

} // namespace

std::optional<PositionMap> sortInMemory(Database &db, const CandidateQuery &query,
                                        const std::function<bool(int permille)> &keepGoing)
{
    switch (query.order) {
    case CandidateOrder::Py1:
    case CandidateOrder::Wuxing: return listAndSort(db, query, TextBuckets(), keepGoing);
    case CandidateOrder::Strokes:
    case CandidateOrder::Xiong:
    case CandidateOrder::Score: return listAndSort(db, query, IntegerBuckets(), keepGoing);
    default: return listAndSort(db, query, NoBuckets(), keepGoing);
    }
}

} // namespace orv
