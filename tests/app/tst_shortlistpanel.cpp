// The shortlist on its own: loaded into its memo, a chosen name added and an
// un-chosen one removed, the file written whole, and a failed write offered
// again at the close.
#include "TestSupport.h"

#include "Session.h"
#include "Shortlist.h"
#include "ShortlistPanel.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QStringEncoder>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

class TestShortlistPanel : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    void loadsTheFileIntoTheMemo()
    {
        ScriptedDialogs dialogs;
        const QString file = path(u"load.txt"_s);
        // The file exists before the Session is made, and the memo starts as "old", so the
        // comparison shows that load replaced the memo's text instead of adding to it.
        orv::writeShortlist(file, u"张三\n李四"_s);
        orv::Session session(path(u"data.db"_s), file, &dialogs);
        QPlainTextEdit memo(u"old"_s);
        orv::ShortlistPanel panel(session, &memo);
        panel.load();
        QCOMPARE(memo.toPlainText(), u"张三\n李四"_s);

        // No file: the memo keeps what it holds.
        orv::Session none(path(u"data.db"_s), path(u"missing.txt"_s), &dialogs);
        QPlainTextEdit empty;
        // The panel is a temporary that loads and is destroyed within this one statement; a
        // missing file leaves the empty memo empty.
        orv::ShortlistPanel(none, &empty).load();
        QCOMPARE(empty.toPlainText(), QString());
    }

    // Appending keeps whatever ends the list: after a break the name gets its own break, after a
    // bare last line it is joined by one break and gets none after. Removal drops only the last
    // occurrence with the break before it, so "张三\n李四\n张三" becomes "张三\n李四".
    void choosingWritesTheFile_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("chosen");
        QTest::addColumn<QString>("after");
        QTest::newRow("added to an empty list") << QString() << u"张三"_s << true << u"张三\n"_s;
        QTest::newRow("added after a break") << u"李四\n"_s << u"张三"_s << true << u"李四\n张三\n"_s;
        QTest::newRow("added after a last line") << u"李四"_s << u"张三"_s << true << u"李四\n张三"_s;
        QTest::newRow("removed, its last line") << u"张三\n李四\n张三"_s << u"张三"_s << false << u"张三\n李四"_s;
        QTest::newRow("removed when absent changes nothing") << u"李四"_s << u"张三"_s << false << u"李四"_s;
    }
    void choosingWritesTheFile()
    {
        QFETCH(QString, before);
        QFETCH(QString, name);
        QFETCH(bool, chosen);
        QFETCH(QString, after);
        ScriptedDialogs dialogs;
        const QString file = path(u"choose.txt"_s);
        // Removed so that the open below succeeds only if this row wrote the file, even in the row
        // where nothing changes.
        QFile::remove(file);
        orv::Session session(path(u"data.db"_s), file, &dialogs);
        QPlainTextEdit memo(before);
        orv::ShortlistPanel panel(session, &memo);
        panel.setChosen(name, chosen);
        QCOMPARE(memo.toPlainText(), after);
        // The file holds the memo whole, in GB18030 with CR LF breaks.
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Expected bytes: a copy of the memo text with each LF made CR LF, then encoded as
        // GB18030.
        QCOMPARE(f.readAll(), QByteArray(QStringEncoder("GB18030").encode(QString(after).replace(u"\n"_s, u"\r\n"_s))));
        QVERIFY(!panel.isUnsaved());
        // Edited as typing would: one undo brings the list back.
        memo.undo();
        QCOMPARE(memo.toPlainText(), before);
        QCOMPARE(dialogs.shown.size(), 0);
    }

    // Going by the row names, choice 0 tries the write again, 1 saves elsewhere and 2 gives up.
    // Choices are consumed in order, and no choice left acts as a closed dialog. An empty save
    // name is a cancelled Save As, and asked counts the close questions.
    void aFailedWriteIsOfferedAgainAtTheClose_data()
    {
        QTest::addColumn<bool>("folderAtClose"); // the write can succeed by the close
        QTest::addColumn<QList<int>>("choices");
        QTest::addColumn<QStringList>("saveNames");
        QTest::addColumn<int>("asked");
        QTest::addColumn<bool>("inOwnFile");
        QTest::addColumn<bool>("inOther");
        QTest::newRow("written at the close, nothing asked")
            << true << QList<int>{} << QStringList() << 0 << true << false;
        QTest::newRow("not saved") << false << QList<int>{2} << QStringList() << 1 << false << false;
        QTest::newRow("dialog closed, not saved") << false << QList<int>{} << QStringList() << 1 << false << false;
        QTest::newRow("tried again, fails again, not saved")
            << false << QList<int>{0, 2} << QStringList() << 2 << false << false;
        QTest::newRow("saved elsewhere")
            << false << QList<int>{1} << QStringList{u"other.txt"_s} << 1 << false << true;
        QTest::newRow("save as cancelled, asked again")
            << false << QList<int>{1, 2} << QStringList{QString()} << 2 << false << false;
    }
    void aFailedWriteIsOfferedAgainAtTheClose()
    {
        QFETCH(bool, folderAtClose);
        QFETCH(QList<int>, choices);
        QFETCH(QStringList, saveNames);
        QFETCH(int, asked);
        QFETCH(bool, inOwnFile);
        QFETCH(bool, inOther);
        QTemporaryDir dir;
        // The subfolder is not made yet, which is what makes the first write fail.
        const QString folder = dir.filePath(u"later"_s);
        const QString file = folder + u"/orvasel.txt"_s;
        ScriptedDialogs dialogs;
        dialogs.choices.assign(choices.begin(), choices.end());
        for (const QString &name : saveNames)
            dialogs.saveFileNames << (name.isEmpty() ? QString() : dir.filePath(name));
        orv::Session session(dir.filePath(u"data.db"_s), file, &dialogs);
        QPlainTextEdit memo;
        orv::ShortlistPanel panel(session, &memo);

        // The folder is missing: the write fails, the memo keeps the name.
        QVERIFY_THROWS_EXCEPTION(orv::Error, panel.setChosen(u"张三"_s, true));
        QCOMPARE(memo.toPlainText(), u"张三\n"_s);
        QVERIFY(panel.isUnsaved());

        if (folderAtClose)
            QVERIFY(QDir().mkpath(folder));
        panel.saveAtClose();
        const QStringList questions = dialogs.texts(u"choose"_s);
        QCOMPARE(questions.size(), asked);
        for (const QString &q : questions)
            QVERIFY(q.contains(QDir::toNativeSeparators(file)));
        QCOMPARE(QFile::exists(file), inOwnFile);
        QCOMPARE(QFile::exists(dir.filePath(u"other.txt"_s)), inOther);
        if (inOwnFile)
            QCOMPARE(orv::readShortlist(file), (QStringList{u"张三"_s, QString()}));
        if (inOther)
            QCOMPARE(orv::readShortlist(dir.filePath(u"other.txt"_s)), (QStringList{u"张三"_s, QString()}));
    }

    void nothingUnsavedAsksNothing()
    {
        ScriptedDialogs dialogs;
        orv::Session session(path(u"data.db"_s), path(u"quiet.txt"_s), &dialogs);
        QPlainTextEdit memo(u"张三"_s);
        orv::ShortlistPanel panel(session, &memo);
        // The memo holds text, but it was never changed through the panel, so the close neither
        // asks nor creates the file.
        panel.saveAtClose();
        QCOMPARE(dialogs.shown.size(), 0);
        QVERIFY(!QFile::exists(path(u"quiet.txt"_s)));
    }
};

QTEST_MAIN(TestShortlistPanel)
#include "tst_shortlistpanel.moc"
