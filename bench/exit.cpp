// The exit after a large run: emptying tName and compacting data.db, against a
// plain SQLite routine doing the same on an identical copy of the file.
//   orvasel-bench-exit [--rows 44000000] [--dir <folder for the ~2.4 GB files>]
#include "BenchUtil.h"

#include "Compaction.h"
#include "Database.h"
#include "Schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {

// Builds a data file in the state that follows a generation run: one dictionary row, one surname
// row and `rows` candidate rows.
void makeFileAfterRun(const QString &path, qint64 rows)
{
    orv::Database db(path, orv::Database::OpenMode::Create);
    orv::Schema::createMissingTables(db);
    db.exec(u"INSERT INTO tWord(Word,PY,YD,PY1,strokes,fnORln,sex,xiong,wuxing,remark) "
            "VALUES('张','zhāng',1,'zhang',7,'1','','0','火','stretch')"_s);
    db.exec(u"INSERT INTO TXing(word,xing,Dao,strokes,wuxing,xiong) VALUES('张','zhāng','1','7','火','0')"_s);
    // The recursive counter runs from 0 while i+1 < rows, so rows ≤ 1 still inserts the seed row
    // 0. The first character cycles fastest: i = 6501 gives code points 19969 and 19969. strokes
    // run 10..39 and xiong alternates 0 and 1. One transaction, committed at tx.commit().
    orv::Transaction tx(db);
    // Rows shaped like candidates: two characters, joined pinyin and tones,
    // elements, summed strokes, marks.
    db.exec(u"WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i+1 < ?) "
            "INSERT INTO tName(Name,PY,YD,py1,wuxing,strokes,fnORln,sex,xiong,Flag) "
            "SELECT char(19968 + i % 6500, 19968 + (i / 6500) % 6500), 'zhāng wěi', "
            "'1' || (i % 5), 'zhang wei', '火土', 10 + i % 30, '00', '', i % 2, 0 FROM n"_s,
            {rows});
    tx.commit();
}

// Runs SQL text and exits the process with status 1 after printing SQLite's message, so a failed
// reference step never yields a timing.
void plainExec(sqlite3 *db, const char *sql)
{
    char *err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", err);
        std::exit(1);
    }
}

// File size in MiB; a missing file gives 0.
double megabytes(const QString &path)
{
    return double(QFileInfo(path).size()) / (1024.0 * 1024.0);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // 44,000,000 rows unless --rows says otherwise.
    const qint64 rows = option(args, u"--rows"_s, u"44000000"_s).toLongLong();
    // XXXXXX becomes a unique suffix; the folder and both files inside it are deleted when dir is
    // destroyed at the end of main.
    QTemporaryDir dir(QDir(option(args, u"--dir"_s, QDir::tempPath())).filePath(u"orvasel-bench-XXXXXX"_s));
    if (!dir.isValid())
        return 1;
    const QString path = dir.filePath(u"data.db"_s);
    const QString reference = dir.filePath(u"reference.db"_s);

    QElapsedTimer timer;
    timer.start();
    makeFileAfterRun(path, rows);
    report("exit_rows", double(rows), 0);
    report("exit_make_file_s", seconds(timer));
    report("exit_file_mb_before", megabytes(path), 1);
    // The copy is made straight after the build, so both routines start from byte-identical files.
    if (!QFile::copy(path, reference))
        return 1;

    // What the window does at exit: empty tName, close, compact.
    timer.restart();
    {
        // The block closes this connection before compaction, which takes only the path.
        orv::Database db(path);
        db.exec(u"DELETE FROM tName"_s);
    }
    const double deleteSeconds = seconds(timer);
    timer.restart();
    orv::CompactDataFile(path);
    const double compactSeconds = seconds(timer);
    report("exit_delete_s", deleteSeconds);
    report("exit_compact_s", compactSeconds);
    report("exit_total_s", deleteSeconds + compactSeconds);
    report("exit_file_mb_after", megabytes(path), 3);
    // Removed before the reference run, so that both large files are not on disk at once.
    QFile::remove(path);

    // Plain SQLite, the same work on the copy.
    timer.restart();
    sqlite3 *db = nullptr;
    sqlite3_open(reference.toUtf8().constData(), &db);
    // secure_delete off, so the delete does not overwrite freed pages with zeros. Close and reopen
    // between the steps, as the program's exit does.
    plainExec(db, "PRAGMA secure_delete=OFF; DELETE FROM tName");
    sqlite3_close(db);
    const double refDelete = seconds(timer);
    timer.restart();
    sqlite3_open(reference.toUtf8().constData(), &db);
    plainExec(db, "VACUUM");
    sqlite3_close(db);
    const double refCompact = seconds(timer);
    report("exit_plain_sqlite_delete_s", refDelete);
    report("exit_plain_sqlite_compact_s", refCompact);
    report("exit_plain_sqlite_total_s", refDelete + refCompact);
    // Above 1 means the program's exit is slower than plain SQLite: 3.0 s against 2.0 s gives
    // 1.50.
    report("exit_ratio_to_plain_sqlite", (deleteSeconds + compactSeconds) / (refDelete + refCompact), 2);
    QFile::remove(reference);
    return 0;
}
