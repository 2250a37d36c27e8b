// The word-list importers and the compaction at close, through the window.
#include "../app/TestSupport.h"
#include "../common/FileSizeLimit.h"

#include "Skin.h"
#include "UName.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextCursor>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

qint64 count(const QString &path, const QString &table)
{
    orv::Database db(path);
    orv::Statement s = db.prepare(u"SELECT count(*) FROM "_s + table);
    return s.step() ? s.int64(0) : -1;
}

} // namespace

class TestToolsWindow : public QObject
{
    Q_OBJECT

    QString dataPath() const { return m_dir->filePath(u"data.db"_s); }
    std::unique_ptr<TFName> start()
    {
        auto w = std::make_unique<TFName>(dataPath(), m_dir->filePath(u"orvasel.txt"_s), &m_dialogs);
        w->show();
        return w;
    }

    // A file after a large run whose candidates an earlier exit emptied
    // without compacting.
    void makeGrownFile()
    {
        makeDataFile(dataPath());
        orv::Database db(dataPath());
        db.exec(u"INSERT INTO TXing(word,xing,Dao,strokes,wuxing,xiong) VALUES('张','zhāng','1','7','火','0')"_s);
        db.exec(u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i < 20000) "
                "INSERT INTO tName(Name,PY,YD,py1) SELECT char(19968 + i % 5000), 'míng', '2', 'ming' FROM n"_s);
        db.exec(u"DELETE FROM tName"_s);
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    ScriptedDialogs m_dialogs;

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_dialogs = ScriptedDialogs();
    }

    void closeCompactsTheFile()
    {
        makeGrownFile();
        const qint64 sizeBefore = QFileInfo(dataPath()).size();
        auto w = start();

        QVERIFY(w->close());

        QVERIFY(m_dialogs.shown.isEmpty());
        QVERIFY(QFileInfo(dataPath()).size() < sizeBefore / 4);
        QVERIFY(!QFileInfo::exists(dataPath() + u"1"_s));
        QCOMPARE(count(dataPath(), u"TXing"_s), 1);
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    // A compaction that fails (here a full disk) is said, with the path and
    // SQLite's text as detail, and the window closes with the file complete;
    // the next close compacts it.
    void failedCompactionStillCloses()
    {
        makeGrownFile();
        const qint64 sizeBefore = QFileInfo(dataPath()).size();
        auto w = start();

        {
            // Room for emptying the empty candidate table, not for the compaction.
            FileSizeLimit limit(16 * 1024);
            QVERIFY(w->close());
        }

        QVERIFY(!w->isVisible());
        QVERIFY(!QGuiApplication::overrideCursor());
        const QStringList errors = m_dialogs.texts(u"error"_s);
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.at(0).contains(dataPath()) && errors.at(0).contains(u"压缩"_s), qPrintable(errors.at(0)));
        QVERIFY(!m_dialogs.details(u"error"_s).at(0).isEmpty());
        QCOMPARE(QFileInfo(dataPath()).size(), sizeBefore);
        QCOMPARE(count(dataPath(), u"TXing"_s), 1);

        auto again = start();
        QVERIFY(again->close()); // the next close compacts
        QVERIFY(QFileInfo(dataPath()).size() < sizeBefore / 4);
        QCOMPARE(count(dataPath(), u"TXing"_s), 1);
    }

    void testPageImports()
    {
        makeDataFile(dataPath());
        auto w = start();
        QCOMPARE(w->Memo1->toPlainText(), u"Memo1"_s);
        w->suiPageControl1->setCurrentWidget(w->suiTabSheet6); // "测试": enabled while shown

        // Button4 shows each line it cannot store and goes on.
        w->Memo1->setPlainText(u"张（11划）姓\n李（木）\n\n王（4划）"_s);
        w->Button4->click();
        QCOMPARE(m_dialogs.texts(u"inform"_s), QStringList{u"第 2 行“李（木）”：笔画数（BF）是空的"_s});
        QCOMPARE(w->Memo1->toPlainText(), u"李（木）"_s);
        QCOMPARE(count(dataPath(), u"TWordDesc2"_s), 2);

        // The others stop at the first failure; the memo keeps its lines.
        w->Edit8->setText(u"x"_s);
        w->Memo1->setPlainText(u"张(火\n李(木"_s);
        w->Button2->click();
        QCOMPARE(m_dialogs.texts(u"error"_s),
                 QStringList{u"第 1 行“张(火”：笔画数（BF）“x”不是整数."_s});
        QCOMPARE(w->Memo1->toPlainText(), u"张(火\n李(木"_s);

        w->Edit8->setText(u"1"_s);
        w->Button2->click();
        QCOMPARE(w->Memo1->toPlainText(), QString());
        QCOMPARE(count(dataPath(), u"TnewWord"_s), 2);
    }

    void doubleClickSelectsTheWholeList()
    {
        makeDataFile(dataPath());
        auto w = start();
        w->Memo1->setPlainText(u"张 zhāng\n李 lǐ"_s);
        // A real double click on the memo, through its binding.
        w->suiPageControl1->setCurrentWidget(w->suiTabSheet6);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QTest::mouseDClick(w->Memo1->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(w->Memo1->textCursor().selectedText(), u"张 zhāng\u2029李 lǐ"_s);
    }
};

ORVASEL_GUI_TEST_MAIN(TestToolsWindow)
#include "tst_toolswindow.moc"
