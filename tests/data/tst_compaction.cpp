/*
 * Checks that CompactDataFile shrinks a data file in place after a large tName run has been
 * deleted, in rollback-journal and WAL mode, and with or without a second connection still open.
 * makeFileAfterLargeRun builds the file. countRows takes a snapshot of every table's row count
 * before and after. fileSize adds the WAL log, so both journal modes are measured alike. A
 * compaction stopped by another connection's exclusive lock or by a FileSizeLimit must throw
 * DatabaseError with SQLite's text and leave the size, rows and integrity unchanged, and a later
 * call with the cause gone must still compact.
 */
#include "Compaction.h"
#include "Database.h"
#include "Schema.h"
#include "../common/FileSizeLimit.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace Qt::StringLiterals;
using orv::Database;

namespace {

using TableCounts = QMap<QString, qint64>;

// Maps each table listed in sqlite_master to its row count, or -1 if count(*) gives no row. QMap
// keeps the tables sorted by name, so two snapshots compare with a plain ==.
TableCounts countRows(Database &db)
{
    TableCounts counts;
    QStringList tables;
    {
        orv::Statement names = db.prepare(u"SELECT name FROM sqlite_master WHERE type='table'"_s);
        while (names.step())
            tables << names.text(0);
    }
    for (const QString &table : tables) {
        // The name comes from sqlite_master and cannot be bound as a parameter, so it is spliced
        // in as a double-quoted identifier.
        orv::Statement count = db.prepare(u"SELECT count(*) FROM \"%1\""_s.arg(table));
        counts.insert(table, count.step() ? count.int64(0) : -1);
    }
    return counts;
}

qint64 fileSize(const QString &path)
{
    // The log belongs to the file's size in WAL mode: the space lives there too.
    return QFileInfo(path).size() + QFileInfo(path + u"-wal"_s).size();
}

// Opens a separate connection and returns the first row of integrity_check, which is "ok" for a
// sound file, or an empty string if the check returns no row.
QString integrity(const QString &path)
{
    Database db(path);
    orv::Statement check = db.prepare(u"PRAGMA integrity_check"_s);
    return check.step() ? check.text(0) : QString();
}

} // namespace

class TestCompaction : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // emplace destroys the previous QTemporaryDir, which removes its folder, so each test
        // starts in a new, empty folder.
        m_dir.emplace();
        QVERIFY(m_dir->isValid());
        m_path = m_dir->filePath(u"data.db"_s);
    }

    void compactsInPlace_data()
    {
        QTest::addColumn<bool>("wal");
        QTest::addColumn<bool>("secondCopyOpen");
        QTest::newRow("rollback journal") << false << false;
        QTest::newRow("rollback journal, second copy open") << false << true;
        QTest::newRow("wal") << true << false;
        QTest::newRow("wal, second copy open") << true << true;
    }
    void compactsInPlace()
    {
        QFETCH(bool, wal);
        QFETCH(bool, secondCopyOpen);
        makeFileAfterLargeRun(wal);
        // Measured after the DELETE in makeFileAfterLargeRun, so the emptied tName pages still
        // count in the size.
        const qint64 sizeBefore = fileSize(m_path);
        Database first(m_path);
        const TableCounts before = countRows(first);
        // first is closed before compacting; only the optional second connection stays open across
        // the call.
        first.close();

        Database second;
        if (secondCopyOpen) {
            second.open(m_path);
            QCOMPARE(countRows(second), before);
        }

        orv::CompactDataFile(m_path);

        // Compaction must reach below a quarter of the old size. The 40000 deleted tName rows make
        // up most of the file, so only space actually reclaimed can pass this.
        QVERIFY2(fileSize(m_path) < sizeBefore / 4,
                 qPrintable(u"%1 -> %2"_s.arg(sizeBefore).arg(fileSize(m_path))));
        QVERIFY(!QFileInfo::exists(m_path + u"1"_s));
        QCOMPARE(integrity(m_path), u"ok"_s);
        Database after(m_path);
        QCOMPARE(countRows(after), before);
        if (secondCopyOpen) {
            // The other copy still has the file: it reads every row, and what
            // it writes lands in the same file.
            QCOMPARE(countRows(second), before);
            // This write goes through the connection opened before compaction. The next line reads
            // it through after, a different connection, which shows that both connections still
            // use the same file.
            second.exec(u"INSERT INTO TXing(word) VALUES('王')"_s);
            QCOMPARE(countRows(after).value(u"TXing"_s), before.value(u"TXing"_s) + 1);
        }
    }

    void failureLeavesFileComplete_data()
    {
        QTest::addColumn<QString>("cause");
        QTest::addColumn<QString>("message");
        QTest::newRow("lock beyond the busy timeout") << u"lock"_s << u"database is locked"_s;
        QTest::newRow("write refused") << u"write"_s << u"disk I/O error"_s;
    }
    void failureLeavesFileComplete()
    {
        QFETCH(QString, cause);
        QFETCH(QString, message);
        makeFileAfterLargeRun(false);
        const qint64 sizeBefore = fileSize(m_path);
        TableCounts before;
        {
            Database db(m_path);
            before = countRows(db);
        }

        {
            Database holder;
            // optional, so the limit exists only in the write case, and its destructor runs at the
            // end of this block before the file is checked.
            std::optional<FileSizeLimit> limit;
            if (cause == u"lock"_s) {
                holder.open(m_path);
                // holder keeps an exclusive transaction open for the whole attempt, so compaction
                // cannot get its lock within the busy timeout.
                holder.exec(u"BEGIN EXCLUSIVE"_s);
            } else {
                // With the limit in place the compaction's writes are refused; the data row
                // expects this to surface as "disk I/O error".
                limit.emplace(4096);
            }
            try {
                orv::CompactDataFile(m_path);
                QFAIL("the compaction did not fail");
            } catch (const orv::DatabaseError &e) {
                QCOMPARE(e.message(), message);
            }
        }

        // holder is closed and the limit is gone by this point, so the checks see the file exactly
        // as the failed attempt left it.
        QCOMPARE(fileSize(m_path), sizeBefore);
        QVERIFY(!QFileInfo::exists(m_path + u"1"_s));
        QCOMPARE(integrity(m_path), u"ok"_s);
        {
            Database db(m_path);
            QCOMPARE(countRows(db), before);
        }
        // Once the cause is gone, the next attempt compacts.
        orv::CompactDataFile(m_path);
        QVERIFY(fileSize(m_path) < sizeBefore / 4);
    }

    void missingFileIsAnError()
    {
        // A data file that is not there makes compaction throw, and the attempt must not leave a
        // new file behind.
        QVERIFY_THROWS_EXCEPTION(orv::DatabaseError, orv::CompactDataFile(m_path));
        QVERIFY(!QFileInfo::exists(m_path));
    }

private:
    // Every table with rows, and the space of a large candidate table that the
    // exit has just emptied.
    void makeFileAfterLargeRun(bool wal)
    {
        // Create mode lets the connection make the file; the other opens in these tests expect an
        // existing file.
        Database db(m_path, Database::OpenMode::Create);
        // WAL is switched on before any table exists, so every page of the run passes through the
        // log.
        if (wal)
            db.exec(u"PRAGMA journal_mode=WAL"_s);
        orv::Schema::createMissingTables(db);
        orv::Transaction tx(db);
        db.exec(u"INSERT INTO tWord(Word,PY,YD,PY1,strokes,fnORln,sex,xiong,wuxing,remark) "
                "VALUES('张','zhāng',1,'zhang',7,'1','','0','火','stretch'),"
                "('伟','wěi',3,'wei',6,'0','男','0','土','great')"_s);
        db.exec(u"INSERT INTO TXing(word,xing,Dao,strokes,wuxing,xiong) VALUES('张','zhāng','1','7','火','0')"_s);
        db.exec(u"INSERT INTO TnewWord(Word,WuXing,BF) VALUES('a','金',1)"_s);
        db.exec(u"INSERT INTO TwordDiao(Word,PY) VALUES('张',' zhang')"_s);
        // The recursive CTE counts i from 1 to 40000. The pair (i % 6000, i / 6000) differs for
        // each i, so every row gets a different two-character Name.
        db.exec(u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i < 40000) "
                "INSERT INTO tName(Name,PY,YD,py1,wuxing,strokes,fnORln,sex,xiong) "
                "SELECT char(19968 + i % 6000, 19968 + i / 6000), 'zhāng wěi', '13', 'zhang wei', "
                "'火土', 13, '00', '', 0 FROM n"_s);
        tx.commit();
        // The DELETE runs after the commit, on its own, leaving the freed tName pages inside the
        // file for compaction to reclaim.
        db.exec(u"DELETE FROM tName"_s);
    }

    std::optional<QTemporaryDir> m_dir;
    QString m_path;
};

QTEST_GUILESS_MAIN(TestCompaction)
#include "tst_compaction.moc"
