/*
 * Tests the shortlist file helpers. The file is read as GB18030, with CR LF, a lone CR or a lone
 * LF each ending a line. A name can be added to or removed from the memo text, and the memo is
 * written back as GB18030 with CR LF breaks. Each test works on one file in a temporary folder,
 * which init deletes first so no test sees another's file. The write tests also check that only
 * that file remains in the folder, and one lowers the process's file size limit to force a failed
 * write.
 */
#include "Error.h"
#include "Shortlist.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

using namespace Qt::StringLiterals;

class TestShortlist : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QString path() const { return m_dir.filePath(u"orvasel.txt"_s); }
    void put(const QByteArray &bytes)
    {
        QFile f(path());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    QByteArray bytes() const
    {
        QFile f(path());
        // A missing or unreadable file reads as "<missing>", so it never equals an expected
        // content, not even an empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        QFile::remove(path());
    }

    void reading_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("memo");
        // 张伟 and 李 in GB18030 (the same bytes as GBK).
        QTest::newRow("crlf") << QByteArray("\xd5\xc5\xce\xb0\r\n\xc0\xee\r\n") << u"张伟\n李\n"_s;
        // A lone CR and a lone LF each end a line, and the memo joins the lines with LF.
        QTest::newRow("lone cr and lf") << QByteArray("A\rB\nC") << u"A\nB\nC"_s;
        // CR LF followed by a bare LF gives two empty lines, not one.
        QTest::newRow("empty lines kept") << QByteArray("A\r\n\r\n\nB") << u"A\n\n\nB"_s;
        QTest::newRow("beyond gbk") << QByteArray("\x95\x32\x82\x36\r\n") << u"𠀀\n"_s;
        // An empty file yields no lines at all.
        QTest::newRow("empty file") << QByteArray() << QString();
    }
    void reading()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, memo);
        put(file);
        QCOMPARE(orv::readShortlist(path()).join(u'\n'), memo);
    }

    // Un-choosing takes away the last line that holds exactly the name.
    void removingALine_data()
    {
        QTest::addColumn<QString>("memo");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("left"); // "<none>": nothing to remove
        QTest::newRow("last of two equal") << u"张丁\n李\n张丁\n"_s << u"张丁"_s << u"张丁\n李\n"_s;
        QTest::newRow("in the middle") << u"A\n张丁\nB"_s << u"张丁"_s << u"A\nB"_s;
        // When the name is the last line, the break before it is removed too.
        QTest::newRow("last line without a break") << u"A\nxy\n张丁"_s << u"张丁"_s << u"A\nxy"_s;
        // Removing the only line gives an empty string, which is not the same as finding no match.
        QTest::newRow("the only line") << u"张丁\n"_s << u"张丁"_s << QString();
        // Only whole lines match, so a name that merely begins with the given one stays.
        QTest::newRow("a longer name stays") << u"张丁一\n"_s << u"张丁"_s << u"<none>"_s;
        // After a removal, breaks come back as LF.
        QTest::newRow("crlf and lone cr") << u"张丁\r\nA\rB"_s << u"张丁"_s << u"A\nB"_s;
    }
    void removingALine()
    {
        QFETCH(QString, memo);
        QFETCH(QString, line);
        QFETCH(QString, left);
        const std::optional<QString> result = orv::removeLastShortlistLine(memo, line);
        QCOMPARE(result.value_or(u"<none>"_s), left);
    }

    void missingFileIsEmpty()
    {
        QVERIFY(orv::readShortlist(path()).isEmpty());
    }

    void appending_data()
    {
        QTest::addColumn<QString>("memo");
        QTest::addColumn<QString>("expected");
        // C is followed by a break when the memo was empty or ended with one. It is preceded by a
        // break when the memo's last line has none, so a line typed without a break keeps its
        // shape.
        QTest::newRow("empty") << QString() << u"C\n"_s;
        QTest::newRow("ends with a break") << u"A\nB\n"_s << u"A\nB\nC\n"_s;
        QTest::newRow("typed without a break") << u"A\nxy"_s << u"A\nxy\nC"_s;
    }
    void appending()
    {
        QFETCH(QString, memo);
        QFETCH(QString, expected);
        QCOMPARE(orv::appendShortlistLine(memo, u"C"_s), expected);
    }

    // The file holds the memo's text in GB18030 with every break as CR LF,
    // replacing what was there.
    void writing_data()
    {
        QTest::addColumn<QString>("memo");
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("two names")
            << u"张伟\n李\n"_s << QByteArray("\xd5\xc5\xce\xb0\r\n\xc0\xee\r\n");
        QTest::newRow("no final break") << u"A\nxy\nC"_s << QByteArray("A\r\nxy\r\nC");
        QTest::newRow("mixed breaks") << u"A\r\nB\rC\n"_s << QByteArray("A\r\nB\r\nC\r\n");
        QTest::newRow("empty") << QString() << QByteArray();
    }
    void writing()
    {
        QFETCH(QString, memo);
        QFETCH(QByteArray, file);
        // The old content is longer than any new one, so a write that overwrote only its start
        // would leave a tail and fail the comparison.
        put("old content that is longer than the new one\r\n");
        orv::writeShortlist(path(), memo);
        QCOMPARE(bytes(), file);
        // Nothing else is left beside it.
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), QStringList{u"orvasel.txt"_s});
    }

    // A full disk: the write fails and the names already there stay whole.
    void fullDiskKeepsTheOldFile()
    {
        put("A\r\nB\r\n");
        {
            // With SIGXFSZ ignored, going past the file size limit makes the write return an error
            // instead of a signal ending the process.
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit saved{};
            getrlimit(RLIMIT_FSIZE, &saved);
            rlimit limit = saved;
            // Eight bytes hold the old six-byte file but not the new content, which is twelve
            // bytes.
            limit.rlim_cur = 8;
            setrlimit(RLIMIT_FSIZE, &limit);
            // The guard restores the saved limit even if the check below returns early from the
            // test.
            const auto restore = qScopeGuard([&] { setrlimit(RLIMIT_FSIZE, &saved); });
            QVERIFY_THROWS_EXCEPTION(orv::Error, orv::writeShortlist(path(), u"A\nB\n张伟\n"_s));
        }
        // The old names stay intact, and no partial or extra file is left.
        QCOMPARE(bytes(), QByteArray("A\r\nB\r\n"));
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), QStringList{u"orvasel.txt"_s});
    }

    void writeFailureThrows()
    {
        // This path lies under folders that do not exist, so it cannot be written, and no file
        // appears there.
        const QString bad = m_dir.filePath(u"no/such/folder/orvasel.txt"_s);
        QVERIFY_THROWS_EXCEPTION(orv::Error, orv::writeShortlist(bad, u"A\n"_s));
        QVERIFY(!QFile::exists(bad));
    }
};

QTEST_GUILESS_MAIN(TestShortlist)
#include "tst_shortlist.moc"
