// The names browser through the window: the grid, the details, the shortlist,
// the chosen-only filter, search, sort, stepping and the scroll bar.
#include "../app/TestSupport.h"

#include "CandidateModel.h"
#include "Skin.h"
#include "UName.h"

#include <QCheckBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QWebEngineView>

#include <memory>

using namespace Qt::StringLiterals;

class TestBrowserWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    ScriptedDialogs m_dialogs;

    QString dataPath() const { return m_dir->filePath(u"data.db"_s); }
    QString shortlistPath() const { return m_dir->filePath(u"orvasel.txt"_s); }

    // Candidates in (Name, py) order: 丁, 七 (chosen), 万 (mark 2), and n more.
    void makeData(int more = 0)
    {
        makeDataFile(dataPath());
        orv::Database db(dataPath());
        addThreeCandidates(db);
        if (more > 0)
            db.exec(u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i < ?) "
                    "INSERT INTO tName(Name,PY,YD,py1,wuxing,strokes,fnORln,sex,xiong,Flag) "
                    "SELECT '三' || char(19968 + i), 'sān', '1', 'san', '金', 3, '00', '', 0, 0 FROM n"_s,
                    {more});
    }
    using Window = ParkedWindow;

    Window start()
    {
        Window w = startParkedWindow(dataPath(), shortlistPath(), &m_dialogs, {900, 700});
        if (!w)
            return nullptr;
        w->suiEdit1->setText(u"张"_s);
        w->session().surname.py = u"zhāng"_s;
        w->session().surname.yd = u"1"_s;
        w->session().surname.strokes = u"7"_s;
        w->session().surname.wuxing = u"火"_s;
        w->session().surname.xiong = u"0"_s;
        return w;
    }
    static QPoint cell(TFName &w, int row, int column = 0)
    {
        return w.suiDBGrid1->visualRect(w.DataSource1->index(row, column)).center();
    }
    static void doubleClick(TFName &w, int row)
    {
        QWidget *viewport = w.suiDBGrid1->viewport();
        QTest::mouseClick(viewport, Qt::LeftButton, {}, cell(w, row));
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, cell(w, row));
    }
    QByteArray shortlistBytes() const
    {
        QFile f(shortlistPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }
    qint64 chosen(const QString &name) const
    {
        orv::Database db(dataPath());
        orv::Statement s = db.prepare(u"SELECT Flag FROM tName WHERE Name=?"_s);
        s.bind(1, name);
        return s.step() ? s.int64(0) : -1;
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_dialogs = ScriptedDialogs();
    }

    void cellClickFillsTheDetails()
    {
        makeData();
        auto w = start();
        QVERIFY(w);
        QTest::mouseClick(w->suiDBGrid1->viewport(), Qt::LeftButton, {}, cell(*w, 2, 3));
        QCOMPARE(w->Edit1->text(), u"张七万"_s);
        QCOMPARE(w->Edit2->text(), u"zhāngqīwàn"_s);
        QCOMPARE(w->Edit3->text(), u"114"_s);
        QCOMPARE(w->Edit5->text(), u"火金水"_s);
        QCOMPARE(w->Edit6->text(), u"12"_s);
        QCOMPARE(w->Edit7->text(), QString()); // marks "0" and 2 hold no "1"
        QStringList remarks = w->suiMemo1->toPlainText().split(u'\n');
        std::sort(remarks.begin(), remarks.end());
        QCOMPARE(remarks, (QStringList{u"many"_s, u"seven"_s, u"surname"_s}));

        // A surname stroke text that is no number stops after Edit5.
        w->session().surname.strokes = u"x"_s;
        w->session().surname.xiong = u"1"_s;
        QTest::mouseClick(w->suiDBGrid1->viewport(), Qt::LeftButton, {}, cell(*w, 1));
        QCOMPARE(w->Edit1->text(), u"张七"_s);
        QCOMPARE(w->Edit6->text(), u"12"_s);
        QCOMPARE(w->Edit7->text(), QString());
        QCOMPARE(w->suiMemo1->toPlainText().count(u'\n'), 2);
        QVERIFY(m_dialogs.shown.isEmpty());
    }

    // Rows with an empty remark give empty lines, the first one included.
    void emptyRemarksAreEmptyLines()
    {
        makeData();
        {
            orv::Database db(dataPath());
            db.exec(u"UPDATE tWord SET remark='' WHERE Word='七'"_s);
        }
        auto w = start();
        QVERIFY(w);
        QTest::mouseClick(w->suiDBGrid1->viewport(), Qt::LeftButton, {}, cell(*w, 1)); // 七: one empty remark
        QCOMPARE(w->suiMemo1->blockCount(), 1);
        QCOMPARE(w->suiMemo1->toPlainText(), QString());
        QTest::mouseClick(w->suiDBGrid1->viewport(), Qt::LeftButton, {}, cell(*w, 2)); // 七万: three rows
        QCOMPARE(w->suiMemo1->blockCount(), 3);
        QVERIFY(w->suiMemo1->toPlainText().split(u'\n').contains(QString()));
    }

    // The grid takes a double click anywhere: on the title row and below the
    // last row it toggles the current row as on a cell.
    void doubleClickAnywhereOnTheGrid_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("cell") << u"cell"_s;
        QTest::newRow("title row") << u"title"_s;
        QTest::newRow("row indicator") << u"indicator"_s;
        QTest::newRow("below the last row") << u"below"_s;
    }
    void doubleClickAnywhereOnTheGrid()
    {
        QFETCH(QString, where);
        makeData();
        auto w = start();
        QVERIFY(w);
        QTest::mouseClick(w->suiDBGrid1->viewport(), Qt::LeftButton, {}, cell(*w, 0));
        QCOMPARE(w->Edit1->text(), u"张丁"_s);
        QWidget *target = w->suiDBGrid1->viewport();
        QPoint at = cell(*w, 0);
        if (where == u"title") {
            target = w->suiDBGrid1->horizontalHeader()->viewport();
            at = QPoint(10, target->height() / 2);
        } else if (where == u"indicator") {
            target = w->suiDBGrid1->verticalHeader()->viewport();
            at = QPoint(target->width() / 2, 5);
        } else if (where == u"below") {
            at = QPoint(20, w->suiDBGrid1->viewport()->height() - 5);
        }
        QTest::mouseDClick(target, Qt::LeftButton, {}, at);
        QTRY_VERIFY_WITH_TIMEOUT(w->ADOQuery2.row(0).flag, 30000);
        QCOMPARE(w->Memo2->toPlainText(), u"张丁\n"_s);
    }

    // What a parent sees after a run: the blue title row with white titles,
    // names in pinyin order (not code-point order), a chosen row yellow from
    // end to end, the current cell green and the rest of its row plain.
    void gridLooksRight()
    {
        makeDataFile(dataPath());
        {
            orv::Database db(dataPath());
            // Code points run 丁 安 爱 阿, pinyin a ai an ding.
            db.exec(u"INSERT INTO tWord(Word,PY,YD,PY1,strokes,fnORln,sex,xiong,wuxing,remark) VALUES"
                    "('丁','dīng',1,'ding',2,'0','','0','火',''),('安','ān',1,'an',6,'0','','0','土',''),"
                    "('爱','ài',4,'ai',10,'0','','0','土',''),('阿','ā',1,'a',7,'0','','0','土',''),"
                    "('张','zhāng',1,'zhang',7,'1','','0','火','')"_s);
        }
        m_dialogs.answers = {true};
        auto w = start();
        QVERIFY(w);
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        w->suiButton4->click(); // any combination
        QVERIFY(m_dialogs.texts(u"error"_s).isEmpty());
        QStringList first;
        for (int p = 0; p < 5; ++p)
            first << w->ADOQuery2.row(p).name;
        QCOMPARE(first, (QStringList{u"阿阿"_s, u"阿爱"_s, u"阿安"_s, u"阿丁"_s, u"阿张"_s}));
        QCOMPARE(w->lStatus->text(), u"共 25 个名字。点表头“评分”，最好的名字排在最前"_s);

        // Choose the second row, then make the fourth current.
        QTest::mouseClick(w->suiDBGrid1->viewport(), Qt::LeftButton, {}, cell(*w, 1));
        QTest::mouseDClick(w->suiDBGrid1->viewport(), Qt::LeftButton, {}, cell(*w, 1));
        QTRY_VERIFY_WITH_TIMEOUT(w->ADOQuery2.row(1).flag, 30000);
        QTest::mouseClick(w->suiDBGrid1->viewport(), Qt::LeftButton, {}, cell(*w, 3, 1));
        w->suiDBGrid1->setFocus();
        QVERIFY(w->suiDBGrid1->hasFocus());

        const QImage image = w->suiDBGrid1->grab().toImage();
        QHeaderView *header = w->suiDBGrid1->horizontalHeader();
        QVERIFY(header->height() >= QFontMetrics(header->font()).height());
        const QRect titles(header->mapTo(w->suiDBGrid1, QPoint()), header->size());
        int blue = 0, white = 0;
        for (int x = titles.left(); x < titles.right(); ++x)
            for (int y = titles.top(); y < titles.bottom(); ++y) {
                const QColor c = image.pixelColor(x, y);
                blue += c == orv::skin::TitleCellColor;
                white += c.lightness() > 230;
            }
        QVERIFY2(blue > titles.width() * titles.height() / 2, "the title row is blue");
        QVERIFY2(white > 20, "the titles are written in white");

        // A pixel near a cell's right edge, clear of its text.
        auto pixel = [&](int row, int column) {
            const QRect r = w->suiDBGrid1->visualRect(w->DataSource1->index(row, column));
            return image.pixelColor(w->suiDBGrid1->viewport()->mapTo(w->suiDBGrid1, QPoint(r.right() - 3, r.center().y())));
        };
        const QColor yellow(255, 255, 0);
        for (int c = 0; c < orv::CandidateColumnCount; ++c)
            QCOMPARE(pixel(1, c), yellow);
        QCOMPARE(pixel(3, 1), orv::skin::FocusedCellColor);
        for (int c : {0, 2, 5, 9})
            QVERIFY2(pixel(3, c) != yellow && pixel(3, c) != orv::skin::FocusedCellColor, "the current row looks plain");
    }

    // A detail the edit clips shows its whole text as a tooltip.
    void clippedDetailsHaveTooltips()
    {
        makeData();
        auto w = start();
        QVERIFY(w);
        w->Edit2->setText(u"ōuyángzhòulōu"_s);
        QCOMPARE(w->Edit2->toolTip(), u"ōuyángzhòulōu"_s);
        w->Edit2->setText(u"ōu"_s);
        QCOMPARE(w->Edit2->toolTip(), QString());
    }

    // The double click toggles Flag in tName, adds the full name to Memo2 by
    // the line-break rule and writes the file in GB18030 with CR LF.
    void doubleClickShortlists_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("typed"); // appended to Memo2 before the double click
        QTest::addColumn<QString>("memo");
        QTest::addColumn<QByteArray>("written");
        QStringEncoder gb("GB18030");
        QTest::newRow("no file") << QByteArray() << QString() << u"张丁\n"_s << QByteArray(gb(u"张丁\r\n"_s));
        QTest::newRow("A, B + C") << QByteArray("A\r\nB\r\n") << QString() << u"A\nB\n张丁\n"_s
                                  << QByteArray("A\r\nB\r\n") + QByteArray(gb(u"张丁\r\n"_s));
        QTest::newRow("typed without a final break")
            << QByteArray("A\r\n") << u"xy"_s << u"A\nxy\n张丁"_s << QByteArray("A\r\nxy\r\n") + QByteArray(gb(u"张丁"_s));
    }
    void doubleClickShortlists()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, typed);
        QFETCH(QString, memo);
        QFETCH(QByteArray, written);
        makeData();
        if (!file.isEmpty()) {
            QFile f(shortlistPath());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(file);
        }
        auto w = start();
        QVERIFY(w);
        if (!typed.isEmpty()) {
            QTextCursor end(w->Memo2->document());
            end.movePosition(QTextCursor::End);
            end.insertText(typed);
        }
        doubleClick(*w, 0);
        QCOMPARE(chosen(u"丁"_s), 1);
        QCOMPARE(w->Memo2->toPlainText(), memo);
        QCOMPARE(shortlistBytes(), written);
        QCOMPARE(w->DataSource1->index(0, 9).data(orv::CandidateModel::DrawnTextRole).toString(), u"选中"_s);
        // The search pages follow: the given name to the engines, the full name to "so".
        QTRY_VERIFY_WITH_TIMEOUT(w->baidu->url().toString().endsWith(u"丁"_s), 30000);
        QTRY_COMPARE_WITH_TIMEOUT(w->WebBrowser3->url().toEncoded(), "http://127.0.0.1:9/s?wd=%22%E5%BC%A0%E4%B8%81%22"_ba, 30000);

        // Again: the mark is cleared and the name leaves the memo and the file,
        // which are as they were before.
        doubleClick(*w, 0);
        QCOMPARE(chosen(u"丁"_s), 0);
        QCOMPARE(w->Memo2->toPlainText().count(u"张丁"_s), 0);
        QCOMPARE(shortlistBytes(), file.isEmpty() ? QByteArray() : file + QByteArray(typed.isEmpty() ? "" : "xy"));
        QVERIFY(m_dialogs.shown.isEmpty());
    }

    // A file that can't be written: the error is shown, the mark and the new
    // line stay, and nothing is left half written.
    void shortlistWriteFailure()
    {
        makeData();
        auto w = start();
        QVERIFY(w);
        QVERIFY(QDir(m_dir->path()).mkpath(u"orvasel.txt/inside"_s)); // a folder where the file should be
        doubleClick(*w, 0);
        QCOMPARE(m_dialogs.texts(u"error"_s).size(), 1);
        QCOMPARE(w->Memo2->toPlainText(), u"张丁\n"_s);
        QCOMPARE(chosen(u"丁"_s), 1);
        QTest::qWait(50);
        QVERIFY(!w->WebBrowser3->url().toString().contains(u"张丁"_s)); // no pages sent
    }

    void emptyGridDoesNothing()
    {
        makeDataFile(dataPath());
        auto w = start();
        QVERIFY(w);
        w->Edit1->setText(u"before"_s);
        QTest::mouseClick(w->suiDBGrid1->viewport(), Qt::LeftButton, {}, QPoint(30, 30));
        w->suiDBGrid1DblClick();
        w->suiButton7->click();
        w->suiButton9->click();
        w->suiButton10->click();
        QCOMPARE(w->Edit1->text(), u"before"_s);
        QVERIFY(w->Memo2->toPlainText().isEmpty());
        QVERIFY(!QFile::exists(shortlistPath()));
        QVERIFY(m_dialogs.shown.isEmpty());
    }

    void chosenOnlyFilter()
    {
        makeData();
        auto w = start();
        QVERIFY(w);
        QCOMPARE(w->DataSource1->rowCount(), 3);
        w->CheckBox1->click();
        QCOMPARE(w->DataSource1->rowCount(), 1);
        QCOMPARE(w->DataSource1->index(0, 0).data().toString(), u"七"_s);
        w->CheckBox2->click(); // an exclusion box: off and on again
        QCOMPARE(w->DataSource1->rowCount(), 1);
        // Clearing the mark keeps the row until the next filtering.
        doubleClick(*w, 0);
        QCOMPARE(chosen(u"七"_s), 0);
        QCOMPARE(w->DataSource1->rowCount(), 1);
        w->CheckBox2->click();
        QCOMPARE(w->DataSource1->rowCount(), 0);
        w->CheckBox1->click();
        QCOMPARE(w->DataSource1->rowCount(), 3);
        QVERIFY(m_dialogs.shown.isEmpty());
    }

    void searchSortAndStep()
    {
        makeData();
        auto w = start();
        QVERIFY(w);
        w->Edit4->setText(u"'"_s); // a quote is searched for like any character
        w->suiButton2->click();
        QVERIFY(w->suiButton2->isEnabled());
        QVERIFY(w->ADOQuery2.isActive());
        QCOMPARE(w->DataSource1->rowCount(), 0);
        QCOMPARE(m_dialogs.texts(u"inform"_s), QStringList{u"没有找到含有“'”的名字。"_s});
        m_dialogs.shown.clear();
        w->Edit4->setText(u"q"_s);
        w->suiButton2->click();
        QCOMPARE(w->DataSource1->rowCount(), 2);
        w->N5->trigger(); // by strokes, keeping the search
        QCOMPARE(w->DataSource1->rowCount(), 2);
        w->Edit4->setText(u"字或者拼音"_s);
        w->N6->trigger(); // the placeholder is ignored: all, by mark
        QCOMPARE(w->DataSource1->rowCount(), 3);
        QCOMPARE(w->DataSource1->index(2, 0).data().toString(), u"七万"_s);

        w->N1->trigger();
        w->suiButton7->click(); // from 丁 to the first 七
        QCOMPARE(w->ADOQuery2.currentPosition(), 1);
        QCOMPARE(w->suiDBGrid1->currentIndex().row(), 1);
        w->suiButton7->click(); // no other first character follows: at the end
        QCOMPARE(w->ADOQuery2.currentPosition(), 2);
        QVERIFY(w->ADOQuery2.eof());
        w->suiButton9->click(); // acts at the end too
        QCOMPARE(w->ADOQuery2.currentPosition(), 0);
        QVERIFY(m_dialogs.shown.isEmpty());
    }

    // 评分 is in sight at the window's designed size, and a click on a title
    // sorts by its column: 评分 best first, 姓名 by name; 音调 sorts nothing.
    void titlesSort()
    {
        makeData(40); // enough rows for the scroll bar to take its room
        {
            orv::Database db(dataPath());
            db.exec(u"UPDATE tName SET score = CASE Name WHEN '丁' THEN 512 WHEN '七' THEN 733 WHEN '七万' THEN 908 END"_s);
        }
        auto w = start();
        QVERIFY(w);
        w->resize(744, 513);
        QCoreApplication::processEvents();
        QTableView *grid = w->suiDBGrid1;
        QVERIFY(w->suiScrollBar1->isVisible());
        const QRect score = grid->visualRect(w->DataSource1->index(0, orv::ScoreColumn));
        QVERIFY2(grid->viewport()->rect().contains(score), "评分 is in sight");

        QHeaderView *titles = grid->horizontalHeader();
        auto clickTitle = [&](int column) {
            QTest::mouseClick(titles->viewport(), Qt::LeftButton, {},
                              QPoint(titles->sectionViewportPosition(column) + 5, titles->height() / 2));
        };
        auto names = [&] {
            QStringList out;
            for (int r = 0; r < 3; ++r)
                out << w->DataSource1->index(r, orv::NameColumn).data().toString();
            return out;
        };
        clickTitle(orv::ScoreColumn);
        QCOMPARE(names(), (QStringList{u"七万"_s, u"七"_s, u"丁"_s}));
        clickTitle(orv::YdColumn);
        QCOMPARE(names(), (QStringList{u"七万"_s, u"七"_s, u"丁"_s}));
        clickTitle(orv::NameColumn);
        QCOMPARE(names(), (QStringList{u"丁"_s, u"七"_s, u"七万"_s}));
        QVERIFY(m_dialogs.shown.isEmpty());
    }

    // An any-combination run holds its names in memory, numbered in Chinese
    // dictionary order: the grid lists them in that order (pyKey ascending,
    // a polyphonic character under each reading) and tName stays empty.
    void generationListsHeldNamesInViewOrder()
    {
        makeData();
        {
            orv::Database db(dataPath());
            db.exec(u"INSERT INTO tWord(Word,PY,YD,PY1,strokes,fnORln,sex,xiong,wuxing,remark) VALUES"
                    "('张','zhāng',1,'zhang',7,'1','','0','火',''),('乙','yǐ',3,'yi',1,'0','','0','木',''),"
                    "('行','xíng',2,'xing',6,'0','','0','水',''),('行','háng',2,'hang',6,'0','','0','水','')"_s);
        }
        m_dialogs.answers = {true};
        auto w = start();
        QVERIFY(w);
        w->suiButton4->click(); // any combination
        QVERIFY(m_dialogs.texts(u"error"_s).isEmpty());
        QTest::qWait(0);
        QCOMPARE(w->ADOQuery2.mapping(), orv::CandidateView::Mapping::Held);
        QStringList shown;
        qint64 lastKey = -1;
        for (qint64 p = 0; p < w->ADOQuery2.rowCount(); ++p) {
            const orv::CandidateRow row = w->ADOQuery2.row(p);
            QVERIFY2(row.pyKey.toLongLong() > lastKey, qPrintable(row.name));
            lastKey = row.pyKey.toLongLong();
            shown << row.name + u'|' + row.py;
        }
        QVERIFY(shown.size() > 10);
        QVERIFY(shown.indexOf(u"行乙|hángyǐ"_s) >= 0);
        QVERIFY(shown.indexOf(u"行乙|hángyǐ"_s) < shown.indexOf(u"乙行|yǐháng"_s));
        QVERIFY(shown.indexOf(u"乙行|yǐháng"_s) < shown.indexOf(u"乙行|yǐxíng"_s));
        orv::Database db(dataPath());
        orv::Statement st = db.prepare(u"SELECT count(*) FROM tName"_s);
        QVERIFY(st.step());
        QCOMPARE(st.int64(0), 0);
    }

    // The scroll bar spans the whole view; keys and the bar move the window.
    void scrollBarAndKeys()
    {
        makeData(500);
        auto w = start();
        QVERIFY(w);
        const int pageRows = w->DataSource1->pageRows();
        QVERIFY(pageRows > 5 && pageRows < 100);
        QCOMPARE(w->DataSource1->rowCount(), pageRows);
        QVERIFY(w->suiScrollBar1->isVisible());
        QCOMPARE(w->suiScrollBar1->maximum(), 503 - pageRows);

        w->suiDBGrid1->setFocus();
        QTest::keyClick(w->suiDBGrid1, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(w->ADOQuery2.currentPosition(), 502);
        QCOMPARE(w->suiScrollBar1->value(), 503 - pageRows);
        QCOMPARE(w->suiDBGrid1->currentIndex().row(), pageRows - 1);
        QTest::keyClick(w->suiDBGrid1, Qt::Key_Down); // past the last row
        QVERIFY(w->ADOQuery2.eof());
        doubleClick(*w, pageRows - 1); // the last row can still be chosen
        QCOMPARE(w->Memo2->toPlainText(), u"张三%1\n"_s.arg(QChar(19968 + 500)));

        w->suiScrollBar1->setValue(100);
        QCOMPARE(w->DataSource1->top(), 100);
        QCOMPARE(w->DataSource1->index(0, 0).data().toString(), u"三%1"_s.arg(QChar(19968 + 98)));
    }
};

ORVASEL_GUI_TEST_MAIN(TestBrowserWindow)
#include "tst_browserwindow.moc"
