// orvasel-bench-store: the compact candidate store on the shipped dictionary,
// "any combination" (≈44 M candidates) and two characters of tones 3 and 4
// (≈3 M), beside what today's design does with SQLite in the same run:
// the generation run into tName, first page, last row, random rows, each
// order, the search and the chosen-only filter; the longest wait between two
// progress reports of the build and of each order, and the peak memory while
// an order is the only one built. Prints "name: value" lines.
//
//   orvasel-bench-store [--data FILE] [--surname 欧阳] [--skip-sqlite]
//
// --skip-sqlite leaves out the SQLite figures (the fill of 44 M rows and each
// ORDER BY over them take half a minute apiece). The file is copied first:
// nothing is written to it.
#include "../BenchUtil.h"

#include "CandidateStore.h"
#include "Database.h"
#include "Generator.h"
#include "TableGenerator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <random>

using namespace Qt::StringLiterals;
using orv::CandidateStore;
using Order = orv::CandidateOrder;

namespace {

// A progress callback that keeps the longest wait between two reports (the
// start and the end count as reports).
class ProgressGaps
{
public:
    ProgressGaps() { m_last.start(); }
    [[nodiscard]] CandidateStore::Progress progress()
    {
        return [this](int) {
            note();
            return true;
        };
    }
    // The longest gap in milliseconds, the end of the work included.
    [[nodiscard]] double longestMs()
    {
        note();
        return m_longest;
    }

private:
    void note()
    {
        m_longest = std::max(m_longest, double(m_last.nsecsElapsed()) / 1e6);
        m_last.restart();
    }
    QElapsedTimer m_last;
    double m_longest = 0;
};

struct OrderInfo
{
    Order order;
    const char *name;
    QString sql; // the grid's ORDER BY on tName
};

const OrderInfo Orders[] = {
    {Order::Py1, "toneless_pinyin", u"py1"_s}, {Order::Xiong, "mark", u"xiong"_s},
    {Order::Wuxing, "elements", u"wuxing"_s},  {Order::Strokes, "strokes", u"strokes"_s},
    {Order::Score, "score", u"score desc"_s},
};

const QString SearchText = u"n"_s;
const QString SearchCondition = u"Name LIKE ?1 ESCAPE '\\' OR py LIKE ?1 ESCAPE '\\' OR wuxing LIKE ?1 ESCAPE '\\'"
                                " OR py1 LIKE ?1 ESCAPE '\\'"_s;

void figure(const QString &prefix, const char *name, double value, int decimals = 3)
{
    report(qPrintable(prefix + u"_"_s + QLatin1StringView(name)), value, decimals);
}

// Reads a whole row, as the grid would, so nothing is left undone.
qint64 touch(const orv::StoreRow &r)
{
    return r.name.toString().size() + r.py.toString().size() + r.score.toLongLong() + r.strokes.toLongLong();
}

void benchStore(const QString &prefix, orv::Database &db, const orv::GenerationRequest &request, bool rssGoal)
{
    QElapsedTimer t;
    t.start();
    ProgressGaps buildGaps;
    CandidateStore store = CandidateStore::build(db, request, buildGaps.progress());
    figure(prefix, "store_build_s", seconds(t));
    figure(prefix, "store_build_longest_progress_gap_ms", buildGaps.longestMs(), 1);
    figure(prefix, "rows", double(store.size()), 0);
    figure(prefix, "store_peak_rss_after_build_mb", peakRssMb(), 0);
    if (store.size() == 0)
        return;
    qint64 sink = 0;
    t.restart();
    for (qint64 i = 0; i < std::min<qint64>(64, store.size()); ++i)
        sink += touch(store.row(i));
    figure(prefix, "store_first_page_ms", seconds(t) * 1000);
    t.restart();
    sink += touch(store.row(store.size() - 1));
    figure(prefix, "store_last_row_ms", seconds(t) * 1000);
    std::mt19937_64 rng(18);
    t.restart();
    for (int i = 0; i < 1000; ++i)
        sink += touch(store.row(qint64(rng() % quint64(store.size()))));
    figure(prefix, "store_1000_random_rows_ms", seconds(t) * 1000);

    t.restart();
    for (int i = 0; i < 100; ++i) {
        const orv::StoreRow r = store.row(qint64(rng() % quint64(store.size())));
        sink += store.find(r.name.toString(), r.py.toString()).value_or(0);
    }
    figure(prefix, "store_find_100_ms", seconds(t) * 1000);

    for (const OrderInfo &o : Orders) {
        const QString name = QLatin1StringView(o.name);
        resetPeakRss(); // every other order is let go by now
        t.restart();
        ProgressGaps gaps;
        store.prepareOrder(o.order, gaps.progress()); // with progress, as the window asks
        figure(prefix, (u"store_order_"_s + name + u"_s"_s).toLatin1().constData(), seconds(t));
        figure(prefix, (u"store_order_"_s + name + u"_longest_progress_gap_ms"_s).toLatin1().constData(),
               gaps.longestMs(), 1);
        if (rssGoal) {
            figure(prefix, (u"store_peak_rss_after_"_s + name + u"_mb"_s).toLatin1().constData(), peakRssMb(), 0);
            figure(prefix, (u"store_peak_rss_with_only_"_s + name + u"_mb"_s).toLatin1().constData(),
                   peakRssMb(), 0);
        }
        t.restart();
        for (int i = 0; i < 1000; ++i)
            sink += touch(store.row(store.candidateAt(o.order, qint64(rng() % quint64(store.size())))));
        if (o.order == Order::Score)
            figure(prefix, "store_1000_random_rows_by_score_ms", seconds(t) * 1000);
        if (o.order != Order::Score)
            store.releaseOrder(o.order); // one order held at a time, as the grid needs
    }

    t.restart();
    const orv::CandidateSet found = store.search(SearchText);
    const std::vector<quint32> hits = store.select(Order::Table, found);
    figure(prefix, "store_search_s", seconds(t));
    figure(prefix, "store_search_rows", double(hits.size()), 0);
    t.restart();
    const std::vector<quint32> byScore = store.select(Order::Score, found);
    figure(prefix, "store_search_by_score_s", seconds(t));

    for (int i = 0; i < 1000; ++i)
        store.setChosen(qint64(rng() % quint64(store.size())), true);
    t.restart();
    const std::vector<quint32> chosen = store.select(Order::Table, store.chosen());
    figure(prefix, "store_chosen_only_s", seconds(t));
    figure(prefix, "store_peak_rss_mb", peakRssMb(), 0);
    if (sink == 42) // keeps the reads from being optimised away
        std::puts("");
}

// Steps through every row a statement gives.
qint64 drain(orv::Database &db, const QString &sql, const QVariantList &params = {})
{
    orv::Statement st = db.prepare(sql);
    st.bindAll(params);
    qint64 n = 0;
    while (st.step())
        n += st.int64(0) != 0;
    return n;
}

void benchSqlite(const QString &prefix, orv::Database &db, const orv::GenerationRequest &request, bool large)
{
    QElapsedTimer t;
    t.start();
    const orv::GenerationResult result = orv::Generate(db, request);
    figure(prefix, "sqlite_generate_s", seconds(t));
    figure(prefix, "sqlite_rows", double(result.rows), 0);
    t.restart();
    drain(db, u"SELECT id FROM tName ORDER BY id LIMIT 64"_s);
    figure(prefix, "sqlite_first_page_ms", seconds(t) * 1000);
    t.restart();
    drain(db, u"SELECT id FROM tName ORDER BY id DESC LIMIT 1"_s);
    figure(prefix, "sqlite_last_row_ms", seconds(t) * 1000);
    std::mt19937_64 rng(18);
    orv::Statement one = db.prepare(u"SELECT * FROM tName WHERE id=?"_s);
    t.restart();
    for (int i = 0; i < 1000; ++i) {
        one.reset();
        one.bindAll({qint64(1 + rng() % quint64(result.rows))});
        (void)one.step();
    }
    figure(prefix, "sqlite_1000_random_rows_ms", seconds(t) * 1000);
    // Every ORDER BY at 3 M; at 44 M the two costliest only (half a minute each).
    for (const OrderInfo &o : Orders) {
        if (large && o.order != Order::Strokes && o.order != Order::Score)
            continue;
        t.restart();
        drain(db, u"SELECT id FROM tName ORDER BY %1, id"_s.arg(o.sql));
        figure(prefix, (u"sqlite_order_"_s + QLatin1StringView(o.name) + u"_s"_s).toLatin1().constData(), seconds(t));
    }
    t.restart();
    const qint64 hits = drain(db, u"SELECT id FROM tName WHERE "_s + SearchCondition, {u"%"_s + SearchText + u"%"_s});
    figure(prefix, "sqlite_search_s", seconds(t));
    figure(prefix, "sqlite_search_rows", double(hits), 0);
    {
        orv::Transaction tx(db);
        orv::Statement mark = db.prepare(u"UPDATE tName SET Flag=1 WHERE id=?"_s);
        for (int i = 0; i < 1000; ++i) {
            mark.reset();
            mark.bindAll({qint64(1 + rng() % quint64(result.rows))});
            mark.exec();
        }
        tx.commit();
    }
    t.restart();
    drain(db, u"SELECT id FROM tName WHERE Flag=1 ORDER BY id"_s);
    figure(prefix, "sqlite_chosen_only_s", seconds(t));
    db.exec(u"DELETE FROM tName"_s);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString source = option(args, u"--data"_s, QDir(app.applicationDirPath()).filePath(u"data.db"_s));
    const QString surname = option(args, u"--surname"_s, u"欧阳"_s);
    const bool sqlite = !args.contains(u"--skip-sqlite"_s);

    QTemporaryDir dir;
    const QString path = dir.filePath(u"data.db"_s);
    if (!QFile::copy(source, path)) {
        std::fprintf(stderr, "cannot copy %s\n", qPrintable(source));
        return 1;
    }
    orv::Database::configureLibrary();
    orv::Database db(path);
    db.exec(u"DELETE FROM tName; PRAGMA secure_delete=OFF"_s);

    orv::GenerationRequest two;
    two.mode = orv::GenerationMode::TwoByTones;
    two.surname = surname;
    two.exclusion[0] = true; // 去凶, ticked by default
    two.firstTone = 3;
    two.secondToneText = [] { return u"4"_s; };
    orv::GenerationRequest any = two;
    any.mode = orv::GenerationMode::AnyCombination;

    // The smaller first: the peak RSS figures then belong to the larger store.
    benchStore(u"two"_s, db, two, false);
    benchStore(u"any"_s, db, any, true);
    if (sqlite) {
        benchSqlite(u"two"_s, db, two, false);
        benchSqlite(u"any"_s, db, any, true);
    }
    return 0;
}
