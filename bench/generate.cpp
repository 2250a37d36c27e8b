// orvasel-bench-generate: candidate generation in each mode on the shipped
// dictionary (or a synthetic one), beside two plain-SQLite references measured
// in the same run: the floor (one INSERT…SELECT per first character, one
// transaction, no pump) and the single cross-join INSERT…SELECT. Also the
// cost of the score column (mode B with and without it, alternated). The
// runs are the tests' table writer (tests/common/TableGenerator): the way
// candidates were written before the program held them.
// Prints "name: value" lines.
#include "BenchUtil.h"
#include "Database.h"
#include "Generator.h"
#include "TableGenerator.h"
#include "Schema.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFile>
#include <QTextStream>

#include <sqlite3.h>

#include <algorithm>
#include <random>

using namespace Qt::StringLiterals;

namespace {

// Each print ends with Qt::endl, which flushes, so lines appear as they are made.
QTextStream out(stdout);

void print(const QString &name, const QString &value)
{
    out << name << ": " << value << Qt::endl;
}
// Fixed decimals: 1.23456 with 3 gives "1.235".
void print(const QString &name, double value, int decimals = 3)
{
    print(name, QString::number(value, 'f', decimals));
}

// Deletes the database file and its journal, WAL and shared-memory side files, so a new file never
// meets leftovers; missing files are skipped quietly.
void removeDb(const QString &path)
{
    for (const QString &suffix : {u""_s, u"-journal"_s, u"-wal"_s, u"-shm"_s})
        QFile::remove(path + suffix);
}

// About 7,000 rows like the shipped table's: 6,500 characters, some with a
// second reading, 5 % inauspicious, a few surname and sex marks.
void fillSynthetic(orv::Database &db, int rows)
{
    // A fixed seed gives the same synthetic dictionary on every run.
    std::mt19937 rng(20261212);
    // A value in 0..n-1, taken modulo n.
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    static const QStringList initials = {u""_s, u"b"_s, u"p"_s, u"m"_s, u"f"_s, u"d"_s, u"t"_s, u"n"_s, u"l"_s, u"g"_s,
                                         u"k"_s, u"h"_s, u"j"_s, u"q"_s, u"x"_s, u"zh"_s, u"ch"_s, u"sh"_s, u"r"_s,
                                         u"z"_s, u"c"_s, u"s"_s, u"y"_s, u"w"_s};
    static const QStringList finals = {u"a"_s, u"o"_s, u"e"_s, u"i"_s, u"u"_s, u"ai"_s, u"ei"_s, u"ao"_s, u"ou"_s,
                                       u"an"_s, u"en"_s, u"ang"_s, u"eng"_s, u"ong"_s, u"ing"_s, u"ian"_s, u"uan"_s};
    static const QStringList toneMarks = {u""_s, u"\u0304"_s, u"\u0301"_s, u"\u030C"_s, u"\u0300"_s};
    static const QStringList elements = {u"金"_s, u"木"_s, u"水"_s, u"火"_s, u"土"_s};
    orv::Transaction tx(db);
    orv::Statement insert = db.prepare(
        u"INSERT INTO tWord(Word,PY,YD,PY1,strokes,fnORln,sex,xiong,wuxing,remark) VALUES(?,?,?,?,?,?,?,?,?,?)"_s);
    // For 7000 rows, 6500 distinct characters; passes 6500..6999 reuse the first 500 characters
    // with fresh readings, giving them second readings. Characters are three code points apart
    // from U+4E00.
    const int characters = rows * 13 / 14;
    int made = 0;
    for (int i = 0; made < rows; ++i) {
        const QString word = QString(QChar(char16_t(0x4E00 + (i % characters) * 3)));
        const QString py1 = initials[pick(initials.size())] + finals[pick(finals.size())];
        // yd 0..4 picks from toneMarks, where 0 is no mark. NFC composes the combining mark with
        // the letter before it where a precomposed form exists.
        const int yd = pick(5);
        const QString py = (py1 + toneMarks[yd]).normalized(QString::NormalizationForm_C);
        const int sexRoll = pick(10);
        // Strokes 1..30. fnORln and xiong are "1" one time in 20, the 5 % in the comment for
        // xiong. sex is 男 or 女 one time in 10 each, otherwise empty.
        insert.bindAll({word, py, yd, py1, 1 + pick(30), pick(20) == 0 ? u"1"_s : u"0"_s,
                        sexRoll == 0 ? u"男"_s : sexRoll == 1 ? u"女"_s : QString(),
                        pick(20) == 0 ? u"1"_s : u"0"_s, elements[pick(5)], u"synthetic"_s});
        insert.exec();
        ++made;
    }
    tx.commit();
}

// The first column of the first row as a 64-bit integer, or 0 when there is no row.
qint64 scalar(orv::Database &db, const QString &sql)
{
    orv::Statement st = db.prepare(sql);
    return st.step() ? st.int64(0) : 0;
}

// What the reopened view needs for its first page once the rows lie in
// display order: the row count and the first 200 rows by id.
qint64 openFirstPage(orv::Database &db, bool inDisplayOrder)
{
    // In display order, max(id) stands for the count, which holds only while ids run densely from
    // 1, and 200 rows are read by an id range. Otherwise count(*) and an ORDER BY Name,py must
    // cover the whole table before the first 200 rows come; the "unordered" option times that.
    qint64 count = 0;
    if (inDisplayOrder) {
        count = scalar(db, u"SELECT coalesce(max(id),0) FROM tName"_s);
        orv::Statement page = db.prepare(u"SELECT * FROM tName WHERE id BETWEEN 1 AND 200 ORDER BY id"_s);
        // Steps through every row, so the cost of reading them is paid.
        while (page.step()) {
        }
    } else {
        count = scalar(db, u"SELECT count(*) FROM tName"_s);
        orv::Statement page = db.prepare(u"SELECT * FROM tName ORDER BY Name,py LIMIT 200"_s);
        while (page.step()) {
        }
    }
    return count;
}

// Figures of one run; statements and longestGapMs are printed only for runs that pump.
struct Measure
{
    qint64 rows = 0;
    double seconds = 0;
    double peakMb = 0;
    double longestGapMs = 0;
    int statements = 0;
};

void report(const QString &name, const Measure &m, bool withPump)
{
    print(name + u" rows"_s, QString::number(m.rows));
    print(name + u" seconds"_s, m.seconds);
    // Zero seconds reports 0 rows/s rather than dividing by zero.
    print(name + u" rows/s"_s, m.seconds > 0 ? m.rows / m.seconds : 0, 0);
    print(name + u" peak RSS MB"_s, m.peakMb, 1);
    if (withPump) {
        print(name + u" statements"_s, QString::number(m.statements));
        print(name + u" longest gap between pumps ms"_s, m.longestGapMs, 1);
    }
}

// Stands in for name_score: the run writes no score but calls a function all the same.
void noScore(sqlite3_context *ctx, int, sqlite3_value **)
{
    sqlite3_result_null(ctx);
}

// Each run asks for the surname 欧阳 with first tone 2 and second-tone text "1", under the given
// mode and exclusion boxes.
Measure runMode(orv::Database &db, orv::GenerationMode mode, const orv::ExclusionBoxes &ex, bool openView,
                bool withScore = true)
{
    orv::GenerationRequest request;
    request.mode = mode;
    request.surname = u"欧阳"_s;
    request.exclusion = ex;
    request.firstTone = 2;
    request.secondToneText = [] { return u"1"_s; };

    QElapsedTimer clock;
    // lastPump starts at 0, so the first gap is measured from clock.start().
    qint64 lastPump = 0;
    double longest = 0;
    QString label; // the window's Label5
    orv::GenerationCallbacks cb;
    cb.rowStarted = [&](const QString &w) { label = w; };
    int pumps = 0;
    QStringList slowGaps; // where the gaps over 100 ms fell
    // Milliseconds since the previous pump: now = 250,000,000 ns with lastPump = 100,000,000 gives
    // 150 ms, which is over 100 and so is recorded with its place.
    auto gap = [&](qint64 now, const QString &where) {
        const double ms = (now - lastPump) / 1e6;
        longest = std::max(longest, ms);
        if (ms > 100)
            slowGaps << u"%1 ms %2"_s.arg(ms, 0, 'f', 0).arg(where);
        lastPump = now;
    };
    // Without the score, the first pump re-registers name_score under the same name and argument
    // count, which SQLite takes as a replacement by noScore; any failure ends the process through
    // qFatal.
    cb.pump = [&] {
        // The first pump comes after the run has registered its score
        // function and before it prepares a statement that calls it.
        if (!withScore && pumps == 0
            && sqlite3_create_function(db.handle(), "name_score", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                       noScore, nullptr, nullptr)
                != SQLITE_OK)
            qFatal("cannot replace name_score: %s", sqlite3_errmsg(db.handle()));
        // Processes events as the window's pump would, so the gaps include that cost.
        QCoreApplication::processEvents();
        // The first two pumps count as set-up; later ones are labelled with the row last reported
        // by rowStarted.
        gap(clock.nsecsElapsed(), pumps++ < 2 ? u"set-up"_s : u"before the pump after "_s + label);
    };
    cb.statementFailed = [](const QString &m) { QTextStream(stderr) << "statement failed: " << m << Qt::endl; };

    // The peak is reset so that it covers only this run.
    resetPeakRss();
    clock.start();
    const orv::GenerationResult result = orv::Generate(db, request, cb);
    // With openView, the first-page read falls inside the timed span.
    if (openView)
        openFirstPage(db, true);
    const qint64 end = clock.nsecsElapsed();
    // A last gap from the final pump to the end, so the longest gap covers the commit and the view
    // as well.
    gap(end, u"commit and view"_s);
    if (!slowGaps.isEmpty())
        print(u"slow gaps"_s, slowGaps.join(u"; "_s));

    Measure m;
    m.rows = result.rows;
    m.seconds = end / 1e9;
    m.peakMb = peakRssMb();
    m.longestGapMs = longest;
    m.statements = result.statements;
    return m;
}

// Mode B with and without the score column, alternated so that a change in
// the machine's load meets both alike; the best of each and their medians.
void scoreCost(orv::Database &db, const orv::ExclusionBoxes &ex, int repeats)
{
    QList<double> with, without;
    qint64 rows = 0;
    for (int r = 0; r < repeats; ++r) {
        // The order alternates: for repeats = 3 it is with/without, without/with, with/without.
        for (const bool score : {r % 2 == 0, r % 2 != 0}) {
            const Measure m = runMode(db, orv::GenerationMode::TwoByTones, ex, false, score);
            (score ? with : without) << m.seconds;
            rows = m.rows;
        }
    }
    // After sorting, first() is the best and [size/2] the median (the upper middle for even
    // counts); main passes at least 1 repeat, so neither list is empty.
    std::sort(with.begin(), with.end());
    std::sort(without.begin(), without.end());
    print(u"score column rows"_s, QString::number(rows));
    print(u"score column repeats"_s, QString::number(repeats));
    print(u"mode B with score best seconds"_s, with.first());
    print(u"mode B without score best seconds"_s, without.first());
    print(u"mode B with score median seconds"_s, with[with.size() / 2]);
    print(u"mode B without score median seconds"_s, without[without.size() / 2]);
    // Percent over the run without the score: 1.10 s against 1.00 s gives 10.0.
    print(u"score column cost best percent"_s, 100.0 * (with.first() - without.first()) / without.first(), 1);
    print(u"score column cost median percent"_s,
          100.0 * (with[with.size() / 2] - without[without.size() / 2]) / without[without.size() / 2], 1);
}

// Plain SQLite: a fresh file, the dictionary attached, one transaction.
sqlite3 *openFresh(const QString &path, const QString &dictionary)
{
    // The table is declared STRICT. The dictionary path goes into the SQL text, so single quotes
    // are doubled, turning O'Neil into O''Neil.
    removeDb(path);
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                    nullptr);
    const QByteArray sql = u"CREATE TABLE tName(id INTEGER PRIMARY KEY, Name TEXT, PY TEXT, YD TEXT, py1 TEXT,"
                           " wuxing TEXT, strokes INTEGER, fnORln TEXT, sex TEXT, xiong INTEGER,"
                           " Flag INTEGER NOT NULL DEFAULT 0, pyKey INTEGER) STRICT;"
                           "ATTACH '%1' AS d;"_s.arg(QString(dictionary).replace(u'\'', u"''"_s))
                               .toUtf8();
    // Any failure while setting up ends the process.
    if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        qFatal("%s", sqlite3_errmsg(db));
    return db;
}

// OK, DONE and ROW all count as success; anything else ends the process with SQLite's message.
void check(sqlite3 *db, int rc)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        qFatal("%s", sqlite3_errmsg(db));
}

// Ends a reference run: commit, close, take the figures and delete its file.
Measure commitAndMeasure(sqlite3 *db, Measure m, const QElapsedTimer &clock, const QString &path)
{
    // The clock is read after commit and close, so both are included; the peak RSS is read before
    // the file is removed.
    check(db, sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr));
    sqlite3_close(db);
    m.seconds = clock.nsecsElapsed() / 1e9;
    m.peakMb = peakRssMb();
    removeDb(path);
    return m;
}

Measure floorRun(const QString &path, const QString &dictionary)
{
    resetPeakRss();
    QElapsedTimer clock;
    clock.start();
    sqlite3 *db = openFresh(path, dictionary);
    check(db, sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr));
    sqlite3_stmt *firsts = nullptr, *insert = nullptr;
    // Each non-inauspicious first character, with the ten values the insert adds to the second
    // character's. ID*65536 makes pyKey first-ID * 65536 + second-ID.
    check(db, sqlite3_prepare_v2(db,
                                 "SELECT Word, PY, CAST(YD AS TEXT), PY1, wuxing, strokes, fnORln, sex, xiong,"
                                 " ID*65536 FROM d.tWord WHERE 1=1  and  xiong='0'",
                                 -1, &firsts, nullptr));
    check(db, sqlite3_prepare_v2(db,
                                 "INSERT INTO tName(Name,PY,YD,py1,wuxing,strokes,fnORln,sex,xiong,pyKey)"
                                 " SELECT ?1||Word, ?2||PY, ?3||CAST(YD AS TEXT), ?4||PY1, ?5||wuxing, ?6+strokes,"
                                 " ?7||fnORln, ?8||sex, ?9+xiong, ?10+ID FROM d.tWord WHERE 1=1  and  xiong='0'",
                                 -1, &insert, nullptr));
    Measure m;
    // The ten columns are bound as ?1..?10 and the insert is stepped once per first character: n
    // such characters give n statements and n × n rows.
    while (sqlite3_step(firsts) == SQLITE_ROW) {
        for (int i = 0; i < 10; ++i)
            sqlite3_bind_value(insert, i + 1, sqlite3_column_value(firsts, i));
        check(db, sqlite3_step(insert));
        // Counts the rows this single INSERT wrote.
        m.rows += sqlite3_changes64(db);
        sqlite3_reset(insert);
        ++m.statements;
    }
    sqlite3_finalize(firsts);
    sqlite3_finalize(insert);
    return commitAndMeasure(db, m, clock, path);
}

Measure crossJoinRun(const QString &path, const QString &dictionary)
{
    resetPeakRss();
    QElapsedTimer clock;
    clock.start();
    sqlite3 *db = openFresh(path, dictionary);
    // BEGIN and the whole cross join run in one sqlite3_exec; sqlite3_changes64 then reports the
    // rows of that INSERT.
    check(db, sqlite3_exec(db,
                           "BEGIN;"
                           "INSERT INTO tName(Name,PY,YD,py1,wuxing,strokes,fnORln,sex,xiong,pyKey)"
                           " SELECT f.Word||s.Word, f.PY||s.PY, CAST(f.YD AS TEXT)||CAST(s.YD AS TEXT), f.PY1||s.PY1,"
                           " f.wuxing||s.wuxing, f.strokes+s.strokes, f.fnORln||s.fnORln, f.sex||s.sex,"
                           " f.xiong+s.xiong, f.ID*65536+s.ID FROM d.tWord AS f, d.tWord AS s"
                           " WHERE f.xiong='0' AND s.xiong='0';",
                           nullptr, nullptr, nullptr));
    Measure m;
    m.rows = sqlite3_changes64(db);
    m.statements = 1;
    return commitAndMeasure(db, m, clock, path);
}

} // namespace

int main(int argc, char **argv)
{
    // Memory statistics off before the first connection, as the program does.
    orv::Database::configureLibrary();
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(u"Benchmarks candidate generation."_s);
    parser.addHelpOption();
    QCommandLineOption dataOpt(u"data"_s, u"Dictionary file (default: data.db beside this program)."_s, u"file"_s);
    QCommandLineOption syntheticOpt(u"synthetic"_s, u"Use a synthetic dictionary of this many rows instead."_s,
                                    u"rows"_s);
    QCommandLineOption workOpt(u"work"_s, u"Folder for the benchmark's files (default: the system temp folder)."_s,
                               u"dir"_s);
    QCommandLineOption onlyOpt(
        u"only"_s, u"Comma-separated subset of: a,b,c,floor,cross,replace,unordered,score."_s, u"list"_s,
        u"a,b,c,floor,cross,score"_s);
    QCommandLineOption repeatsOpt(u"repeats"_s, u"Runs with and without the score column (default 3)."_s,
                                  u"count"_s, u"3"_s);
    parser.addOptions({dataOpt, syntheticOpt, workOpt, onlyOpt, repeatsOpt});
    parser.process(app);

    // Names must match exactly: "--only b, c" yields " c", which selects nothing.
    const QStringList only = parser.value(onlyOpt).split(u',');
    QDir work(parser.isSet(workOpt) ? parser.value(workOpt) : QDir::tempPath());
    // Creates the folder and any missing parents; an existing one is fine.
    if (!work.mkpath(u"."_s))
        qFatal("cannot make the work folder");
    const QString dictPath = work.filePath(u"orvasel-bench-dict.db"_s);
    const QString runPath = work.filePath(u"orvasel-bench-run.db"_s);
    const QString refPath = work.filePath(u"orvasel-bench-ref.db"_s);

    try {
        // The dictionary, copied to a file of its own.
        removeDb(dictPath);
        {
            orv::Database dict(dictPath, orv::Database::OpenMode::Create);
            orv::Schema::createMissingTables(dict);
            QString source = parser.value(dataOpt);
            if (source.isEmpty())
                source = QCoreApplication::applicationDirPath() + u"/data.db"_s;
            qint64 shipped = 0;
            // --synthetic, a missing source file or an empty tWord in the source all leave shipped
            // at 0 and lead to the synthetic dictionary.
            if (!parser.isSet(syntheticOpt) && QFile::exists(source)) {
                dict.exec(u"ATTACH ? AS s"_s, {source});
                shipped = scalar(dict, u"SELECT count(*) FROM s.tWord"_s);
                if (shipped > 0)
                    dict.exec(u"INSERT INTO tWord SELECT * FROM s.tWord"_s);
                dict.exec(u"DETACH s"_s);
            }
            if (shipped > 0) {
                print(u"dictionary"_s, source);
            } else {
                // 7000 rows by default; a non-numeric --synthetic value gives 0 rows.
                const int rows = parser.isSet(syntheticOpt) ? parser.value(syntheticOpt).toInt() : 7000;
                fillSynthetic(dict, rows);
                print(u"dictionary"_s, u"synthetic"_s);
            }
            print(u"dictionary rows"_s, QString::number(scalar(dict, u"SELECT count(*) FROM tWord"_s)));
            print(u"sqlite version"_s, QString::fromUtf8(sqlite3_libversion()));
        }

        // The program's file: the dictionary and empty tables, runs one after another.
        removeDb(runPath);
        // Declared outside the block so that the ratio at the end can use it; zero seconds means
        // mode C did not run.
        Measure modeC;
        {
            // A fresh run file that holds its own copy of the dictionary in tWord.
            orv::Database db(runPath, orv::Database::OpenMode::Create);
            orv::Schema::createMissingTables(db);
            db.exec(u"ATTACH ? AS s"_s, {dictPath});
            db.exec(u"INSERT INTO tWord SELECT * FROM s.tWord"_s);
            db.exec(u"DETACH s"_s);
            orv::ExclusionBoxes defaults{};
            defaults[0] = true; // 去凶
            if (only.contains(u"a"_s))
                report(u"mode A"_s, runMode(db, orv::GenerationMode::OneByTone, defaults, true), true);
            if (only.contains(u"score"_s))
                scoreCost(db, defaults, std::max(1, parser.value(repeatsOpt).toInt()));
            if (only.contains(u"b"_s))
                report(u"mode B"_s, runMode(db, orv::GenerationMode::TwoByTones, defaults, true), true);
            if (only.contains(u"c"_s)) {
                modeC = runMode(db, orv::GenerationMode::AnyCombination, defaults, true);
                report(u"mode C"_s, modeC, true);
                // The whole file, dictionary included, divided by the rows, with at least 1 row so
                // there is no division by zero.
                print(u"mode C bytes per row"_s,
                      double(QFileInfo(runPath).size()) / double(std::max<qint64>(1, modeC.rows)), 1);
            }
            if (only.contains(u"replace"_s)) // a second run that first empties the 44 M rows
                report(u"mode C again"_s, runMode(db, orv::GenerationMode::AnyCombination, defaults, true), true);
            if (only.contains(u"unordered"_s)) { // what the view pays without the row-order hint
                QElapsedTimer t;
                t.start();
                openFirstPage(db, false);
                print(u"first page by sorting seconds"_s, t.nsecsElapsed() / 1e9);
            }
        }
        // Removes the run file before the reference runs so that disk space is freed.
        removeDb(runPath);

        // The ratio prints only when both mode C and the floor ran, since each leaves its seconds
        // at 0 when skipped.
        Measure floor;
        if (only.contains(u"floor"_s)) {
            floor = floorRun(refPath, dictPath);
            report(u"floor"_s, floor, false);
            print(u"floor statements"_s, QString::number(floor.statements));
        }
        if (only.contains(u"cross"_s))
            report(u"cross join"_s, crossJoinRun(refPath, dictPath), false);
        if (modeC.seconds > 0 && floor.seconds > 0)
            print(u"mode C / floor"_s, modeC.seconds / floor.seconds);
    } catch (const orv::Error &e) {
        // Errors thrown by the orv calls end here; the plain-SQLite runs stop through qFatal
        // instead. Every file is removed on the way out.
        QTextStream(stderr) << "orvasel-bench-generate: " << e.message() << Qt::endl;
        removeDb(runPath);
        removeDb(refPath);
        removeDb(dictPath);
        return 1;
    }
    // Only the dictionary is left at this point: the run file went earlier and each reference run
    // deletes its own.
    removeDb(dictPath);
    return 0;
}
