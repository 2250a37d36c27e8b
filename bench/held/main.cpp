// orvasel-bench-held: a run (any combination, or one or two characters by
// tones) the way the window makes and browses it, with the candidates held in memory, beside today's design of
// the same run written into tName and browsed through the same candidate
// view, in the same process on identical copies of the shipped data file:
// the run to its first page, the last row, 1,000 random rows, each grid
// order's first build, a search, the chosen-only filter and the exit
// (emptying and compaction), the longest gap between progress calls (the
// window repaints at each), and the peak memory. Prints "name: value" lines.
//
//   orvasel-bench-held [--data FILE] [--surname 欧阳] [--mode any|one|two] [--skip-sqlite]
//
// --mode one and two take tone 2 for the first character, 1 for the second,
// as the window's boxes start.
// --skip-sqlite leaves out the written run (its fill and orders over 44 M
// rows take minutes). The peak memory of the held run is printed before the
// written run starts.
#include "../BenchUtil.h"
#include "TableGenerator.h"

#include "CandidateView.h"
#include "Compaction.h"
#include "Database.h"
#include "DictionaryFacts.h"
#include "HeldRun.h"
#include "Schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <random>

using namespace Qt::StringLiterals;
using orv::CandidateOrder;
using orv::CandidateQuery;
using orv::CandidateView;

namespace {

// The longest time between two progress calls (or pumps) of one step.
class Gaps
{
public:
    void start() { m_clock.start(), m_longest = 0; }
    void tick()
    {
        m_longest = std::max(m_longest, m_clock.nsecsElapsed());
        m_clock.restart();
    }
    [[nodiscard]] double longestMs()
    {
        tick();
        return double(m_longest) / 1e6;
    }

private:
    QElapsedTimer m_clock;
    qint64 m_longest = 0;
};

struct Step
{
    const char *name;
    CandidateOrder order;
    bool descending;
};

const Step Orders[] = {
    {"name", CandidateOrder::Name, false},       {"py", CandidateOrder::Py, false},
    {"py1", CandidateOrder::Py1, false},         {"wuxing", CandidateOrder::Wuxing, false},
    {"strokes", CandidateOrder::Strokes, false}, {"xiong", CandidateOrder::Xiong, false},
    {"score", CandidateOrder::Score, true},
};

qint64 touch(const orv::CandidateRow &r)
{
    return r.name.size() + r.py.size() + r.score.toLongLong();
}

// One run's figures, the prefix naming the design.
void browse(const char *prefix, CandidateView &view, Gaps &gaps)
{
    const auto figure = [prefix](const char *name, double value, int decimals = 3) {
        report(qPrintable(QLatin1StringView(prefix) + u'_' + QLatin1StringView(name)), value, decimals);
    };
    view.progress = [&gaps](int) {
        gaps.tick();
        return true;
    };
    QElapsedTimer t;
    t.start();
    view.last();
    touch(view.currentRow());
    figure("last_row_ms", seconds(t) * 1000);

    std::mt19937_64 random(18);
    qint64 sum = 0;
    t.restart();
    for (int i = 0; i < 1000; ++i)
        sum += touch(view.row(qint64(random() % quint64(view.rowCount()))));
    figure("random_1000_rows_ms", seconds(t) * 1000);

    for (const Step &s : Orders) {
        CandidateQuery q;
        q.order = s.order;
        q.descending = s.descending;
        view.setQuery(q);
        gaps.start();
        t.restart();
        view.open();
        for (qint64 p = 0; p < 30; ++p)
            sum += touch(view.row(p));
        figure(qPrintable(u"order_%1_s"_s.arg(QLatin1StringView(s.name))), seconds(t));
        figure(qPrintable(u"order_%1_longest_pause_ms"_s.arg(QLatin1StringView(s.name))), gaps.longestMs(), 0);
    }
    figure("peak_rss_after_orders_mb", peakRssMb(), 0);

    // Ten names chosen along the way, then the filters.
    for (qint64 p = 0; p < view.rowCount(); p += view.rowCount() / 10 + 1)
        view.setFlag(p, true);
    CandidateQuery search;
    search.search = u"n"_s;
    view.setQuery(search);
    gaps.start();
    t.restart();
    view.open();
    figure("search_n_s", seconds(t));
    figure("search_n_rows", double(view.rowCount()), 0);
    figure("search_longest_pause_ms", gaps.longestMs(), 0);
    CandidateQuery chosen;
    chosen.chosenOnly = true;
    view.setQuery(chosen);
    t.restart();
    view.open();
    figure("chosen_only_s", seconds(t));
    figure("chosen_only_rows", double(view.rowCount()), 0);
    if (sum == 42)
        std::printf("\n");
}

void exitFigure(const char *prefix, orv::Database &db, CandidateView &view)
{
    QElapsedTimer t;
    t.start();
    view.close();
    orv::Schema::emptyCandidates(db);
    const QString path = db.path();
    db.close();
    orv::CompactDataFile(path);
    report(qPrintable(QLatin1StringView(prefix) + u"_exit_s"_s), seconds(t));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString source =
        option(args, u"--data"_s, QDir(QCoreApplication::applicationDirPath()).filePath(u"data.db"_s));
    QTemporaryDir dir;
    const QString held = dir.filePath(u"held.db"_s), table = dir.filePath(u"table.db"_s);
    if (!QFile::copy(source, held) || !QFile::copy(source, table)) {
        std::fprintf(stderr, "cannot copy %s\n", qPrintable(source));
        return 1;
    }
    orv::GenerationRequest request;
    const QString mode = option(args, u"--mode"_s, u"any"_s);
    request.mode = mode == u"one"_s   ? orv::GenerationMode::OneByTone
                   : mode == u"two"_s ? orv::GenerationMode::TwoByTones
                                      : orv::GenerationMode::AnyCombination;
    request.firstTone = 2;
    request.secondToneText = [] { return u"1"_s; };
    request.surname = option(args, u"--surname"_s, u"欧阳"_s);
    Gaps gaps;
    orv::GenerationCallbacks callbacks;
    callbacks.pump = [&gaps] { gaps.tick(); };
    const auto firstPage = [](CandidateView &view) {
        view.setQuery(orv::CandidateQuery::ordered(orv::CandidateOrder::NamePy));
        view.open();
        qint64 sum = 0;
        for (qint64 p = 0; p < 30; ++p)
            sum += touch(view.row(p));
        return sum;
    };

    {
        orv::Database db(held);
        CandidateView view(&db);
        // The window begins reading the dictionary's facts as it opens and
        // keeps them (and the tables made of them) for every run: a run
        // asked for at once waits for the rest of that reading.
        orv::DictionaryFactsCache facts;
        facts.prefetch(db.path());
        gaps.start();
        QElapsedTimer t;
        t.start();
        // (pumping meanwhile, as the window does).
        orv::HeldRun first = orv::HoldCandidates(db, request, callbacks, &facts.facts(db, callbacks.pump));
        view.setHeld(first.candidates);
        firstPage(view);
        report("held_run_at_open_to_first_page_s", seconds(t));
        report("held_run_at_open_longest_pause_ms", gaps.longestMs(), 0);
        view.setHeld(nullptr);
        first.candidates.reset();
        gaps.start();
        t.restart();
        orv::HeldRun run = orv::HoldCandidates(db, request, callbacks, &facts.facts(db));
        view.setHeld(run.candidates);
        firstPage(view);
        report("held_run_to_first_page_s", seconds(t));
        report("held_run_longest_pause_ms", gaps.longestMs(), 0);
        report("held_rows", double(view.rowCount()), 0);
        report("held_peak_rss_after_run_mb", peakRssMb(), 0);
        browse("held", view, gaps);
        run.candidates.reset();
        exitFigure("held", db, view);
    }
    {
        // Made again from its record, as a copy starting meanwhile does.
        orv::Database db(held);
        orv::HeldRun run = orv::HoldCandidates(db, request);
        run.candidates.reset();
        QElapsedTimer t;
        t.start();
        const std::shared_ptr<orv::StoreCandidates> again = orv::RestoreHeldRun(db);
        report("held_restore_from_record_s", seconds(t));
    }
    if (args.contains(u"--skip-sqlite"_s))
        return 0;
    {
        orv::Database db(table);
        CandidateView view(&db);
        callbacks.progress = {};
        gaps.start();
        QElapsedTimer t;
        t.start();
        orv::Generate(db, request, callbacks);
        firstPage(view);
        report("sqlite_run_to_first_page_s", seconds(t));
        report("sqlite_run_longest_pause_ms", gaps.longestMs(), 0);
        report("sqlite_rows", double(view.rowCount()), 0);
        browse("sqlite", view, gaps);
        report("sqlite_peak_rss_mb", peakRssMb(), 0);
        exitFigure("sqlite", db, view);
    }
    return 0;
}
