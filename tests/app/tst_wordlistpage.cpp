// The word-list page on its own: the memo's lines go into their table, the
// lines not stored stay in the memo, and failures are told as each format says.
#include "TestSupport.h"

#include "Session.h"
#include "WordListImport.h"
#include "WordListPage.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using orv::WordListFormat;

// Each test builds a session and a word-list page by hand on a fresh data file, with no window.
class TestWordListPage : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;

    // Only valid after init has created m_dir.
    QString dataPath() const { return m_dir->filePath(u"data.db"_s); }

    // Reads through its own connection, so a test must close the session's connection first.
    QStringList stored(const QString &sql) const { return firstColumn(dataPath(), sql); }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        // A fresh data file with its tables for every test.
        makeDataFile(dataPath());
    }

    void importsTheLines_data()
    {
        // kept is what the memo should hold afterwards; errors are what import throws; informed
        // are the inform dialogs, one per failed line.
        QTest::addColumn<WordListFormat>("format");
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QString>("flag");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QStringList>("errors");
        QTest::addColumn<QStringList>("informed");
        QTest::newRow("new words with the flag")
            << WordListFormat::NewWord << u"张(火\n李(木"_s << u"3"_s
            << u"select Word || WuXing || BF from TnewWord order by rowid"_s
            << QStringList{u"张火3"_s, u"李木3"_s} << QString() << QStringList() << QStringList();
        QTest::newRow("descriptions take the element box")
            << WordListFormat::WordDesc << u"张：姓"_s << u"1"_s
            << u"select Word || WuXing || Remark from TWordDesc"_s << QStringList{u"张土张：姓"_s} << QString()
            << QStringList() << QStringList();
        QTest::newRow("a bad flag stops at the first line, thrown")
            << WordListFormat::NewWord << u"张(火\n李(木"_s << u"x"_s << u"select Word from TnewWord"_s
            << QStringList() << u"张(火\n李(木"_s
            << QStringList{u"第 1 行“张(火”：笔画数（BF）“x”不是整数"_s} << QStringList();
        QTest::newRow("strokes: each failure told, the rest stored")
            << WordListFormat::WordDesc2 << u"张（11划）\n李（木）\n钱（10划）"_s << u"1"_s
            << u"select Word || BF from TWordDesc2 order by rowid"_s << QStringList{u"张11"_s, u"钱10"_s}
            << u"李（木）"_s << QStringList() << QStringList{u"第 2 行“李（木）”：笔画数（BF）是空的"_s};
    }
    void importsTheLines()
    {
        QFETCH(WordListFormat, format);
        QFETCH(QString, lines);
        QFETCH(QString, flag);
        QFETCH(QString, sql);
        QFETCH(QStringList, rows);
        QFETCH(QString, kept);
        QFETCH(QStringList, errors);
        QFETCH(QStringList, informed);
        ScriptedDialogs dialogs;
        // The session opens the data file with the scripted dialogs; the memo, flag box and
        // element box are the page's inputs.
        orv::Session session(dataPath(), m_dir->filePath(u"orvasel.txt"_s), &dialogs);
        QPlainTextEdit memo(lines);
        QLineEdit flagEdit(flag), elementEdit(u"土"_s);
        orv::WordListPage page(session, {&memo, &flagEdit, &elementEdit});

        // Collects an error thrown out of import, so cases that fail and cases that don't are
        // compared the same way.
        QStringList thrown;
        try {
            page.import(format);
        } catch (const orv::Error &e) {
            thrown << e.message();
        }
        QCOMPARE(thrown, errors);
        QCOMPARE(dialogs.texts(u"inform"_s), informed);
        QCOMPARE(memo.toPlainText(), kept);
        // Closes the session's connection before stored opens a second one on the same file.
        session.db.close();
        QCOMPARE(stored(sql), rows);
    }

    void aMissingDataFileNamesIt()
    {
        ScriptedDialogs dialogs;
        const QString missing = m_dir->filePath(u"none.db"_s);
        // A path to a file that was never made.
        orv::Session session(missing, m_dir->filePath(u"orvasel.txt"_s), &dialogs);
        QPlainTextEdit memo(u"张(火"_s);
        QLineEdit flag(u"1"_s), element;
        orv::WordListPage page(session, {&memo, &flag, &element});
        try {
            page.import(WordListFormat::NewWord);
            QFAIL("a missing data file must be told");
        } catch (const orv::Error &e) {
            // The error names the file in the platform's native path form.
            QVERIFY(e.message().contains(QDir::toNativeSeparators(missing)));
        }
        QCOMPARE(memo.toPlainText(), u"张(火"_s);
        // The failed import leaves the memo as it was and does not create the missing file.
        QVERIFY(!QFile::exists(missing));
    }
};

QTEST_MAIN(TestWordListPage)
#include "tst_wordlistpage.moc"
