// Browsing a large candidate table: opening, paging, jumping, sorting,
// searching, the chosen-only filter and stepping. Prints "name: value" lines.
//
//   orvasel-bench-browse --db FILE --make ROWS   lays down a synthetic tName
//   orvasel-bench-browse --db FILE [--quick]     measures it
#include "CandidateCommands.h"
#include "CandidateModel.h"
#include "CandidateView.h"
#include "Database.h"
#include "Schema.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

using namespace Qt::StringLiterals;

namespace {

// Prints "name: value unit" with three decimals and flushes at once, so each figure is out before
// the next measurement starts and before any early return from main.
void print(const char *name, double value, const char *unit = "ms")
{
    std::printf("%s: %.3f %s\n", name, value, unit);
    std::fflush(stdout);
}

// Nanoseconds to milliseconds: 2,500,000 ns gives 2.5.
double ms(const QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e6; }

// Reads the resident size in kB from the "VmRSS:" line of the Linux status file; std::stol skips
// the spaces after the 6-character prefix and stops at " kB", so "VmRSS:   12345 kB" gives 12345.
// It returns 0 when the file cannot be read or has no such line.
long rssKb()
{
    std::ifstream f("/proc/self/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

// Thirty-three syllables, picked by i % nSyl and j % nSyl, so the pinyin repeats every 33 rows of
// the grid.
const char *const Syllables[] = {"an", "bai", "chen", "ding", "en", "fang", "gao", "hui", "jing", "kai", "lan", "ming",
    "ning", "ou", "ping", "qing", "rui", "shan", "tian", "wen", "xin", "yu", "zhi", "zhong", "xiao", "hong", "li",
    "mei", "jun", "hao", "ya", "xuan", "ze"};
// Five elements, picked by i % 5 and j % 5.
const char *const Elements[] = {"金", "木", "水", "火", "土"};

// side x side two-character names in (Name, py) order with ascending ids.
// Each has a pinyin order key and a score (38–98) made of two per-character
// parts, so many names tie, as generated ones do.
void make(orv::Database &db, qint64 rows)
{
    // The smallest square grid that holds the rows: 1,000,000 rows gives side 1000 and fills it
    // exactly; 10 rows gives side 4, and the loops stop at done == rows, partway through the third
    // row of the grid.
    const int side = int(std::ceil(std::sqrt(double(rows))));
    // Journal and syncing off make the fill fast, at the price that a crash during --make can
    // leave the file unusable.
    db.exec(u"PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF"_s);
    orv::Schema::createMissingTables(db);
    // Clears earlier rows so that a second --make does not add to the first; the tables must exist
    // first, hence createMissingTables just before.
    db.exec(u"DELETE FROM tName"_s);
    QElapsedTimer t;
    t.start();
    // One transaction around every insert, so the rows are committed once rather than one by one.
    db.exec(u"BEGIN"_s);
    // fnORln, sex and Flag are the same for every row; the nine placeholders are bound in column
    // order by bindAll.
    orv::Statement ins = db.prepare(u"INSERT INTO tName(Name,PY,YD,py1,wuxing,strokes,fnORln,sex,xiong,Flag,"
                                    "pyKey,score) VALUES(?,?,?,?,?,?,'00','',?,0,?,?)"_s);
    const int nSyl = int(std::size(Syllables));
    qint64 done = 0;
    for (int i = 0; i < side && done < rows; ++i) {
        for (int j = 0; j < side && done < rows; ++j, ++done) {
            // i is the outer loop and j the inner one, so names are written in ascending
            // code-point order and each later row gets a larger id.
            const QString name = QString(QChar(0x4e00 + i)) + QChar(0x4e00 + j);
            const QString s1 = QString::fromLatin1(Syllables[i % nSyl]), s2 = QString::fromLatin1(Syllables[j % nSyl]);
            // Tones cycle from 1 to 4.
            const int t1 = i % 4 + 1, t2 = j % 4 + 1;
            ins.reset();
            // Worked row i=1, j=2: PY "bai2chen3", YD "23", py1 "baichen", wuxing Elements[1] then
            // Elements[2], strokes 5, xiong 0 (it counts how many of i and j are multiples of 37),
            // pyKey 65538, score 38 + 6 + 12 = 56. Each score part lies in 0..30, which gives the
            // range 38..98.
            ins.bindAll(
                {name, s1 + QString::number(t1) + s2 + QString::number(t2), QString::number(t1) + QString::number(t2),
                    s1 + s2, QString::fromUtf8(Elements[i % 5]) + QString::fromUtf8(Elements[j % 5]),
                    i % 20 + j % 20 + 2, int(i % 37 == 0) + int(j % 37 == 0), qint64(i) * 65536 + j,
                    38 + (i * 37) % 31 + (j * 37) % 31});
            // reset() comes before the binding on each pass, so the one prepared statement can run
            // again.
            ins.exec();
        }
    }
    db.exec(u"COMMIT"_s);
    print("make rows", double(done), "rows");
    print("make time", ms(t) / 1000, "s");
}

// The two figures taken from a list of timings.
struct Figures {
    double median = 0, worst = 0;
};

// Takes the list by value, so sorting leaves the caller's list as it was. The median is the upper
// middle for an even count (1000 samples → index 500), the worst is the last, and an empty list
// gives zeros.
Figures stats(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return {v.isEmpty() ? 0 : v[v.size() / 2], v.isEmpty() ? 0 : v.back()};
}

// Reads every cell the grid would draw.
void readWindow(const orv::CandidateModel &model)
{
    // Calls data() on every cell of the model's current rows and columns, so each timing includes
    // whatever the model does to fill its window.
    for (int r = 0; r < model.rowCount(); ++r)
        for (int c = 0; c < model.columnCount(); ++c)
            (void)model.data(model.index(r, c));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // This is the argument after --db. Without --db, indexOf returns -1 and this reads index 0,
    // but the check below exits before the path is used.
    const QString path = args.value(args.indexOf(u"--db"_s) + 1);
    if (args.indexOf(u"--db"_s) < 0) {
        std::fprintf(stderr, "usage: orvasel-bench-browse --db FILE [--make ROWS] [--quick]\n");
        return 2;
    }
    // Create mode, so that --make can start from a file that does not exist yet.
    orv::Database db(path, orv::Database::OpenMode::Create);
    if (args.contains(u"--make"_s)) {
        // A missing or non-numeric count makes toLongLong return 0, and make then writes no rows.
        make(db, args.value(args.indexOf(u"--make"_s) + 1).toLongLong());
        return 0;
    }
    const bool quick = args.contains(u"--quick"_s);
    // --sort skips every measurement before the sorts.
    const bool sortsOnly = args.contains(u"--sort"_s);

    orv::CandidateView view(&db);
    orv::CandidateModel model(&view);
    // Thirty rows per page.
    model.setPageRows(30);
    double worstGap = 0;
    QElapsedTimer gap;
    // Keeps the longest time between two progress calls, measured on gap, which each measured
    // operation restarts beforehand. It returns true on every call.
    view.progress = [&](int) {
        worstGap = std::max(worstGap, ms(gap));
        gap.restart();
        return true;
    };

    QElapsedTimer t;
    if (!sortsOnly) {
        // Opening runs twice: the first pass meets cold caches, the second shows the steady cost.
        for (const char *name : {"open and first page (first)", "open and first page"}) {
            t.start();
            view.setQuery(orv::CandidateQuery::ordered(orv::CandidateOrder::NamePy));
            view.open();
            readWindow(model);
            print(name, ms(t));
        }
        print("rows", double(view.rowCount()), "rows");
        std::printf("mapping: %s\n", view.mapping() == orv::CandidateView::Mapping::Direct ? "direct" : "mapped");

        t.start();
        // Ctrl+End, the keyboard jump to the last row.
        model.handleKey(Qt::Key_End, Qt::ControlModifier);
        readWindow(model);
        print("jump to last row", ms(t));

        // The baseline is taken before the random fetches, so the memory growth reported later
        // covers both them and the scroll.
        const long rssBefore = rssKb();
        QList<double> fetches;
        auto *rng = QRandomGenerator::global();
        for (int i = 0; i < 1000; ++i) {
            t.start();
            model.setTop(qint64(rng->bounded(quint64(view.rowCount()))));
            readWindow(model);
            fetches << ms(t);
        }
        const Figures f = stats(fetches);
        print("random page fetch median", f.median);
        print("random page fetch worst", f.worst);
        // Scroll end to end by pages: memory stays where it was.
        const qint64 stride = std::max<qint64>(30, view.rowCount() / 20000);
        t.start();
        for (qint64 top = 0; top < view.rowCount(); top += stride) {
            model.setTop(top);
            readWindow(model);
        }
        // Integer division, so the count can be one less than the loop's steps when the stride
        // does not divide the row count.
        print("scroll end to end (pages)", double(view.rowCount() / stride), "pages");
        print("scroll end to end time", ms(t));
        print("memory growth while scrolling", double(rssKb() - rssBefore) / 1024, "MB");

        // Steps from the first row.
        view.first();
        t.start();
        orv::nextCharacter(view);
        print("next character step", ms(t));
        std::printf("next character landed at: %lld\n", view.currentPosition());
        // Makes sure tWord holds 丁 before the sound step, adding it only when it is missing so
        // that reruns add no duplicate.
        db.exec(
            u"INSERT INTO tWord(Word,PY,YD,PY1,strokes,fnORln,sex,xiong,wuxing,remark) "
            "SELECT '丁','bai1',1,'bai',2,'0','','0','火','' WHERE NOT EXISTS (SELECT 1 FROM tWord WHERE Word='丁')"_s);
        view.setCurrentPosition(view.currentPosition());
        t.start();
        // The callback passed to nextSound does nothing here.
        orv::nextSound(view, db, [] {});
        print("next sound step", ms(t));
        std::printf("next sound landed at: %lld\n", view.currentPosition());

        // The chosen-only filter with a few chosen rows.
        for (int i = 0; i < 10; ++i)
            db.exec(u"UPDATE tName SET Flag=1 WHERE id=?"_s, {qint64(1 + rng->bounded(quint64(view.rowCount())))});
        // Ten random ids in 1..rowCount are flagged, which relies on make's dense ids. Repeated
        // picks can leave fewer than ten rows chosen. open() then reruns the query under the
        // filter.
        view.setChosenOnly(true);
        t.start();
        view.open();
        readWindow(model);
        print("chosen-only filter", ms(t));
        print("chosen rows", double(view.rowCount()), "rows");
        view.setChosenOnly(false);
        // Clears every flag, so the searches and sorts that follow, and later runs, see no chosen
        // rows.
        db.exec(u"UPDATE tName SET Flag=0 WHERE Flag=1"_s);

        struct Search {
            const char *name;
            QString text;
        };
        const Search searches[] = {{"search few", u"丁丁"_s}, {"search most", u"n"_s}};
        for (const Search &s : searches) {
            // Resetting worstGap and starting gap right before each search makes its "longest
            // pause" cover only that search.
            worstGap = 0;
            gap.start();
            t.start();
            orv::searchCandidates(view, s.text);
            readWindow(model);
            print(s.name, ms(t));
            print((QByteArray(s.name) + " rows").constData(), double(view.rowCount()), "rows");
            print((QByteArray(s.name) + " longest pause").constData(), worstGap);
        }
        // --quick stops here, before the sorts.
        if (quick)
            return 0;
    }
    // --sort NAME runs that sort alone ("sort py").
    const QString only = args.indexOf(u"--sort"_s) >= 0 ? args.value(args.indexOf(u"--sort"_s) + 1) : QString();

    struct Sort {
        const char *name;
        orv::CandidateOrder key;
    };
    // Seven sorts, each run the same way and labelled by name.
    const Sort sorts[] = {{"sort name", orv::CandidateOrder::Name}, {"sort py", orv::CandidateOrder::Py},
        {"sort py1", orv::CandidateOrder::Py1}, {"sort wuxing", orv::CandidateOrder::Wuxing}, {"sort strokes", orv::CandidateOrder::Strokes},
        {"sort xiong", orv::CandidateOrder::Xiong}, {"sort score", orv::CandidateOrder::Score}};
    for (const Sort &s : sorts) {
        // With --sort the whole label must match, space included, e.g. --sort "sort py" passed as
        // a single argument.
        if (!only.isEmpty() && only != QLatin1StringView(s.name))
            continue;
        worstGap = 0;
        gap.start();
        t.start();
        // An empty text sorts all rows; the final run below sorts while keeping a search.
        orv::sortCandidates(view, s.key, QString());
        readWindow(model);
        print(s.name, ms(t));
        print((QByteArray(s.name) + " longest pause").constData(), worstGap);
        t.start();
        // The page fetch is measured at the middle row, away from the start of the sorted order.
        model.setTop(view.rowCount() / 2);
        readWindow(model);
        print((QByteArray(s.name) + " page fetch").constData(), ms(t));
    }
    // A single chosen sort ends the run here.
    if (!only.isEmpty())
        return 0;
    worstGap = 0;
    gap.start();
    t.start();
    // Strokes order with the search "ming" kept; the row count printed next is the filtered count.
    orv::sortCandidates(view, orv::CandidateOrder::Strokes, u"ming"_s);
    print("sort strokes keeping a search", ms(t));
    print("sort strokes keeping a search rows", double(view.rowCount()), "rows");
    print("sort strokes keeping a search longest pause", worstGap);
    return 0;
}
