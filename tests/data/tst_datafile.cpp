// Faults of the data file told by SQLite's result code, the lock of each
// running copy, and a damaged file moved aside and repaired.
#include "../common/DamagedFile.h"

#include "CopyLock.h"
#include "DataFileCheck.h"
#include "Database.h"
#include "Error.h"
#include "Repair.h"
#include "Schema.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

using namespace Qt::StringLiterals;
using orv::Database;
using orv::DataFileFault;

class TestDataFile : public QObject
{
    Q_OBJECT

    std::optional<QTemporaryDir> m_dir;
    QString path() const { return m_dir->filePath(u"data.db"_s); }
    void make()
    {
        Database db(path(), Database::OpenMode::Create);
        orv::Schema::createMissingTables(db);
        db.exec(u"INSERT INTO TXing(word) VALUES('欧阳')"_s);
    }
    QStringList files() const { return QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden); }

private slots:
    void init()
    {
        m_dir.emplace();
        QVERIFY(m_dir->isValid());
    }

    // Each fault by its code, whatever SQLite's text says.
    void faultsByCode_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("kind");
        QTest::newRow("busy") << u"busy"_s << SQLITE_BUSY << int(DataFileFault::Busy);
        QTest::newRow("read-only") << u"read-only"_s << SQLITE_READONLY << int(DataFileFault::ReadOnly);
        QTest::newRow("not a database") << u"junk"_s << SQLITE_NOTADB << int(DataFileFault::Damaged);
        QTest::newRow("missing") << u"missing"_s << SQLITE_CANTOPEN << int(DataFileFault::CannotOpen);
        QTest::newRow("no such table") << u"sql"_s << SQLITE_ERROR << int(DataFileFault::Other);
    }
    void faultsByCode()
    {
        QFETCH(QString, fault);
        QFETCH(int, code);
        QFETCH(int, kind);
        make();
        Database other(path());
        if (fault == u"busy"_s)
            other.exec(u"BEGIN EXCLUSIVE"_s);
        if (fault == u"junk"_s) {
            QFile junk(path());
            QVERIFY(junk.open(QIODevice::WriteOnly));
            junk.write(QByteArray(4096, 'x'));
        }
        try {
            Database db;
            if (fault == u"missing"_s)
                db.open(m_dir->filePath(u"none.db"_s));
            else
                db.open(path(), fault == u"read-only"_s ? Database::OpenMode::ReadOnly : Database::OpenMode::ReadWrite);
            QCOMPARE(db.isReadOnly(), fault == u"read-only"_s);
            db.exec(fault == u"sql"_s ? u"DELETE FROM noSuchTable"_s : u"DELETE FROM TXing"_s);
            QFAIL("no error");
        } catch (const orv::DatabaseError &e) {
            QCOMPARE(e.code(), code);
            QCOMPARE(e.extendedCode() & 0xff, code);
            QCOMPARE(int(orv::classifyDataFileError(e)), kind);
            const QString message = orv::dataFileMessage(e, path());
            QVERIFY(message.contains(QDir::toNativeSeparators(path())));
            QVERIFY(message.contains(u"请"_s)); // says what to do
        }
    }

    // The probe before anything is written: a read-only connection fails it,
    // another copy's lock does not, and it changes nothing.
    void checkWritable()
    {
        make();
        Database db(path());
        db.checkWritable();
        Database other(path());
        other.exec(u"BEGIN EXCLUSIVE"_s);
        db.checkWritable(); // busy is no sign of a read-only file
        other.exec(u"ROLLBACK"_s);
        Database readOnly(path(), Database::OpenMode::ReadOnly);
        try {
            readOnly.checkWritable();
            QFAIL("a read-only connection passed");
        } catch (const orv::DatabaseError &e) {
            QCOMPARE(orv::classifyDataFileError(e), DataFileFault::ReadOnly);
        }
        QVERIFY(!QFile::exists(path() + u"-journal"_s));
        orv::Statement st = db.prepare(u"SELECT word FROM TXing"_s);
        QVERIFY(st.step());
        QCOMPARE(st.text(0), u"欧阳"_s);
    }

    void copiesSeeEachOther()
    {
        make();
        auto first = std::make_unique<orv::CopyLock>(path());
        QVERIFY(first->isHeld());
        QCOMPARE(first->otherCopies(), 0);
        {
            orv::CopyLock second(path());
            QVERIFY(second.isHeld());
            QCOMPARE(first->otherCopies(), 1);
            QCOMPARE(second.otherCopies(), 1);
            QVERIFY(!first->leftByEndedCopy() && !second.leftByEndedCopy());
        }
        QCOMPARE(first->otherCopies(), 0); // the second closed: its lock is gone
        QVERIFY(!first->leftByEndedCopy());
        first.reset();
        QCOMPARE(files(), QStringList{u"data.db"_s});
    }

    // A lock file nobody holds is a copy that ended without closing, whatever
    // pid it names (a crashed copy's pid may belong to a running program now).
    void endedCopiesAreNotRunning()
    {
        make();
        const QString pid = QString::number(QCoreApplication::applicationPid());
        for (const QString &name : {u"data.db.1-0.lock"_s, u"data.db.%1-99.lock"_s.arg(pid)}) {
            QFile stale(m_dir->filePath(name));
            QVERIFY(stale.open(QIODevice::WriteOnly));
        }
        {
            orv::CopyLock lock(path());
            QCOMPARE(lock.otherCopies(), 0);
            QVERIFY(lock.leftByEndedCopy());
            QCOMPARE(files().size(), 2); // data.db and its own lock
            // A close that could not empty the candidates leaves its file.
            lock.releaseAsUnfinished();
        }
        orv::CopyLock next(path());
        QCOMPARE(next.otherCopies(), 0);
        QVERIFY(next.leftByEndedCopy());
    }

    void damagedFileIsMovedAside()
    {
        make();
        QVERIFY(orv::moveDamagedDataFileAside(path()).isEmpty()); // whole: stays
        QVERIFY(orv::moveDamagedDataFileAside(m_dir->filePath(u"none.db"_s)).isEmpty());
        QFile file(path());
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.resize(1000));
        file.close();
        QFile log(path() + u"-wal"_s); // nothing of the old file may stay beside the fresh one
        QVERIFY(log.open(QIODevice::WriteOnly));
        log.write("log");
        log.close();
        const QString aside = orv::moveDamagedDataFileAside(path());
        QVERIFY2(aside.startsWith(path() + u".damaged-"_s), qPrintable(aside));
        QCOMPARE(QFileInfo(aside).size(), 1000);
        QVERIFY(!QFile::exists(path()) && !QFile::exists(path() + u"-wal"_s));
        make(); // a fresh file in its place
        Database db(path());
        orv::Statement check = db.prepare(u"PRAGMA integrity_check"_s);
        QVERIFY(check.step());
        QCOMPARE(check.text(0), u"ok"_s);
    }

    // A damaged file's own tables are copied out as far as they read; the
    // report says what was kept and what was lost.
    void repairKeepsWhatReads()
    {
        make();
        {
            Database db(path());
            db.exec(u"INSERT INTO TFilter(commonOnly, elements) VALUES(1, '木')"_s);
            db.exec(u"INSERT INTO tName(Name,PY,YD,py1,wuxing,strokes,fnORln,sex,xiong,Flag) VALUES"
                    "('明安','míngān','21','mingan','火土',14,'00','',0,1),('华安','huáān','21','huaan','水土',12,'10','',0,0)"_s);
        }
        fixture::fillWordList(path(), 2000); // last, so that its rows fill the file's last pages
        QVERIFY(fixture::damageLastPage(path()));
        QVERIFY(!orv::dataFileIsWhole(path()));

        const orv::RepairReport report = orv::repairDamagedDataFile(path());
        QVERIFY(report.aside.startsWith(path() + u".damaged-"_s));
        QVERIFY(orv::dataFileIsWhole(path()));
        Database db(path());
        const auto count = [&db](const QString &sql) {
            orv::Statement st = db.prepare(sql);
            return st.step() ? st.int64(0) : -1;
        };
        QCOMPARE(count(u"SELECT count(*) FROM TXing WHERE word='欧阳'"_s), 1);
        QCOMPARE(count(u"SELECT count(*) FROM TFilter WHERE elements='木'"_s), 1);
        QCOMPARE(count(u"SELECT count(*) FROM tName WHERE Name='明安' AND Flag"_s), 1);
        QCOMPARE(count(u"SELECT count(*) FROM tName"_s), 1); // the chosen names only
        const qint64 words = count(u"SELECT count(*) FROM TWordDesc"_s);
        QVERIFY2(words > 0 && words < 2000, qPrintable(QString::number(words)));

        const QString text = orv::repairReportText(report);
        QVERIFY2(text.contains(u"姓氏记录 1 行"_s) && text.contains(u"选中的名字 1 行"_s), qPrintable(text));
        QVERIFY2(text.contains(u"丢失部分内容的有：词表（字义）"_s), qPrintable(text));
        QVERIFY(text.contains(QDir::toNativeSeparators(report.aside)));
        QVERIFY(orv::repairDamagedDataFile(path()).aside.isEmpty()); // whole now: left alone
    }

    // A copy that still has the file open would lose its writes: refused.
    void repairWaitsForRunningCopies()
    {
        make();
        QFile file(path());
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.resize(1000));
        file.close();
        {
            orv::CopyLock running(path());
            QVERIFY(running.isHeld());
            try {
                (void)orv::repairDamagedDataFile(path());
                QFAIL("repaired under a running copy");
            } catch (const orv::Error &e) {
                QVERIFY2(e.message().contains(u"关闭"_s), qPrintable(e.message()));
            }
            QCOMPARE(QFileInfo(path()).size(), 1000); // not moved
        }
        const orv::RepairReport report = orv::repairDamagedDataFile(path());
        QVERIFY(report.unreadable);
        QVERIFY(orv::repairReportText(report).contains(u"没能保留"_s));
        QVERIFY(orv::dataFileIsWhole(path())); // a fresh file with every table
    }
};

QTEST_GUILESS_MAIN(TestDataFile)
#include "tst_datafile.moc"
