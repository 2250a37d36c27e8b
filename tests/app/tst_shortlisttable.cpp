// The shortlist page's table: it follows the shortlist, compares two to five
// names side by side and exports the list; and the window's own icon.
#include "TestSupport.h"

#include "CandidateModel.h"
#include "CompareView.h"
#include "ShortlistTable.h"
#include "Skin.h"
#include "UName.h"

#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QTemporaryDir>

#include <memory>

using namespace Qt::StringLiterals;

// init gives every test a fresh folder and fresh scripted dialogs, and start builds the data file
// and a parked window on the shortlist page. The tests read the table's columns by index: 0 is the
// name, 1 the pinyin, 3 the strokes and 4 the score.
class TestShortlistTable : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Queued answers and save names live here for one test; init replaces the object, so no
    // leftover answer carries into the next test.
    ScriptedDialogs m_dialogs;

    QString dataPath() const { return m_dir->filePath(u"data.db"_s); }
    QString shortlistPath() const { return m_dir->filePath(u"orvasel.txt"_s); }

    // 刘 with four given-name characters, naming strokes as the grids count them.
    void makeData()
    {
        makeDataFile(dataPath());
        orv::Database db(dataPath());
        // The table's stroke column uses strokes, so 刘德华 reads 6 15 6. The compare view's 16 for 刘
        // matches kxStrokes 15 plus one.
        db.exec(u"INSERT INTO tWord(Word,PY,YD,PY1,strokes,fnORln,sex,xiong,wuxing,remark,kxStrokes,gloss,common,"
                "freqRank,nameRank,nameReading) VALUES"
                "('刘','liú',2,'liu',6,'1','','0','火','',15,'',1,900,NULL,1),"
                "('德','dé',2,'de',15,'0','男','0','火','',15,'品行，德行',1,120,150,1),"
                "('华','huá',2,'hua',6,'0','','0','水','',14,'繁盛，光彩',1,300,40,1),"
                "('林','lín',2,'lin',8,'0','','0','木','',8,'树林',1,400,60,1),"
                "('安','ān',1,'an',6,'0','','0','土','',6,'平安',1,250,20,1)"_s);
    }

    ParkedWindow start()
    {
        makeData();
        // A null window fails the caller's QVERIFY, so the tab is switched only when a window
        // exists.
        ParkedWindow w = startParkedWindow(dataPath(), shortlistPath(), &m_dialogs, QSize(900, 700));
        if (w)
            w->suiPageControl1->setCurrentWidget(w->suiTabSheet7);
        return w;
    }

    static QStringList column(const QTableWidget *table, int column)
    {
        QStringList out;
        for (int row = 0; row < table->rowCount(); ++row)
            out << (table->item(row, column) ? table->item(row, column)->text() : QString());
        return out;
    }

    // Chooses the name as a parent does: a click on its row, a double click.
    static void choose(TFName &w, qint64 row)
    {
        // The grid sits on the first page, which must be shown to take clicks. The shortlist page
        // is brought back afterwards so the table is visible again.
        w.suiPageControl1->setCurrentWidget(w.suiTabSheet2);
        const QModelIndex index = w.DataSource1->index(int(row), 0);
        w.suiDBGrid1->scrollTo(index);
        // The click makes the row current before suiDBGrid1DblClick is called directly, instead of
        // sending a real double click.
        QTest::mouseClick(w.suiDBGrid1->viewport(), Qt::LeftButton, {}, w.suiDBGrid1->visualRect(index).center());
        w.suiDBGrid1DblClick();
        w.suiPageControl1->setCurrentWidget(w.suiTabSheet7);
    }

    static void select(orv::ShortlistTable &t, int count)
    {
        // Any earlier selection is cleared, then the first count rows are selected; a count of 0
        // leaves nothing selected.
        t.tNames->clearSelection();
        for (int row = 0; row < count; ++row)
            t.tNames->selectRow(row);
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_dialogs = ScriptedDialogs();
    }

    // A name chosen in the grid joins the table with its facts; un-choosing
    // it takes it out; an edit of the memo shows at once.
    void tableFollowsTheShortlist()
    {
        auto w = start();
        QVERIFY(w);
        orv::ShortlistTable *t = w->shortlistTable;
        QVERIFY(t && t->isVisible());
        QCOMPARE(t->tNames->rowCount(), 0);

        w->suiEdit1->setText(u"刘"_s);
        w->suiSpinEdit1->setValue(2);
        // A scripted yes for the question the any-combination button is expected to ask before
        // filling the grid.
        m_dialogs.answers = {true};
        w->suiButton4->click(); // any combination
        QVERIFY(w->ADOQuery2.rowCount() > 0);
        qint64 row = 0;
        // The search relies on 德华 being among the combinations made from the dictionary rows.
        while (w->ADOQuery2.row(row).name != u"德华"_s)
            ++row;
        choose(*w, row);
        QCOMPARE(w->Memo2->toPlainText(), u"刘德华\n"_s);
        QCOMPARE(column(t->tNames, 0), QStringList{u"刘德华"_s});
        QCOMPARE(column(t->tNames, 1), QStringList{u"liú dé huá"_s});
        QCOMPARE(column(t->tNames, 2), QStringList{u"火火水"_s});
        QCOMPARE(column(t->tNames, 3), QStringList{u"6 15 6"_s});
        bool number = false;
        const double score = column(t->tNames, 4).value(0).toDouble(&number);
        // The score must parse as a number above 0 and at most 100.
        QVERIFY(number && score > 0 && score <= 100);

        // An edit of the memo itself, not a choice in the grid, must reach the table at once. 刘林安
        // reads 6 8 6 from the strokes of 刘, 林 and 安.
        w->Memo2->appendPlainText(u"刘林安"_s);
        QCOMPARE(column(t->tNames, 0), (QStringList{u"刘德华"_s, u"刘林安"_s}));
        QCOMPARE(column(t->tNames, 3).value(1), u"6 8 6"_s);

        // Choosing the same row again un-chooses it, so it leaves the memo and the table.
        choose(*w, row); // un-chosen
        QCOMPARE(column(t->tNames, 0), QStringList{u"刘林安"_s});
        QVERIFY(m_dialogs.texts(u"error"_s).isEmpty());
    }

    void compareTwoToFive_data()
    {
        // Only two to five selected names open the compare view. Zero, one or six bring a single
        // inform dialog whose text contains 两到五个.
        QTest::addColumn<int>("selected");
        QTest::addColumn<bool>("compared");
        QTest::newRow("none") << 0 << false;
        QTest::newRow("one") << 1 << false;
        QTest::newRow("two") << 2 << true;
        QTest::newRow("three") << 3 << true;
        QTest::newRow("five") << 5 << true;
        QTest::newRow("six") << 6 << false;
    }
    void compareTwoToFive()
    {
        QFETCH(int, selected);
        QFETCH(bool, compared);
        auto w = start();
        QVERIFY(w);
        // The names mix one-character and two-character given names, so the 名（二） check sees both
        // cases among the first rows.
        w->Memo2->setPlainText(u"刘德\n刘德华\n刘安\n刘林安\n刘华\n刘林"_s);
        orv::ShortlistTable *t = w->shortlistTable;
        QCOMPARE(t->tNames->rowCount(), 6);
        select(*t, selected);
        t->bCompare->click();
        if (!compared) {
            QVERIFY(!t->compareView() || !t->compareView()->isVisible());
            QCOMPARE(m_dialogs.texts(u"inform"_s).size(), 1);
            QVERIFY(m_dialogs.texts(u"inform"_s).first().contains(u"两到五个"_s));
            return;
        }
        QVERIFY(m_dialogs.shown.isEmpty());
        orv::CompareView *view = t->compareView();
        QVERIFY(view && view->isVisible());
        QCOMPARE(view->tCompare->columnCount(), selected);
        // Compare columns follow the table order of the selected rows.
        const QStringList names = column(t->tNames, 0).mid(0, selected);
        for (int c = 0; c < selected; ++c) {
            QCOMPARE(view->tCompare->horizontalHeaderItem(c)->text(), names.at(c));
            QCOMPARE(view->text(u"姓名"_s, c), names.at(c));
            // The score cell's first space-separated word must equal the table's score for that
            // name.
            QCOMPARE(view->text(u"评分"_s, c).section(u' ', 0, 0), column(t->tNames, 4).at(c));
            // The first given character is the name's second character, followed by a space.
            QVERIFY(view->text(u"名（一）"_s, c).startsWith(names.at(c).mid(1, 1) + u' '));
            // A one-character given name has no second character: its cell
            // on that line stays empty, the others line up.
            QCOMPARE(view->text(u"名（二）"_s, c).isEmpty(), names.at(c).size() == 2);
            QVERIFY(view->text(u"天格"_s, c).startsWith(u"16 "_s)); // 刘: 15 + 1
            for (const QString &label : {u"寓意"_s, u"平仄"_s, u"谐音"_s, u"三才"_s, u"外格"_s})
                QVERIFY2(!view->text(label, c).isEmpty(), qPrintable(label));
        }
    }

    void exportWritesTheReport_data()
    {
        QTest::addColumn<bool>("pdf");
        QTest::newRow("pdf") << true;
        QTest::newRow("html") << false;
    }
    void exportWritesTheReport()
    {
        QFETCH(bool, pdf);
        auto w = start();
        QVERIFY(w);
        w->Memo2->setPlainText(u"刘德华\n刘安"_s);
        orv::ShortlistTable *t = w->shortlistTable;
        const QString path = m_dir->filePath(pdf ? u"名单.pdf"_s : u"名单.html"_s);
        // The scripted save dialog returns this path. The export should ask once and report no
        // error.
        m_dialogs.saveFileNames = {path};
        (pdf ? t->bExportPdf : t->bExportHtml)->click();
        QCOMPARE(m_dialogs.texts(u"save"_s).size(), 1);
        QVERIFY(m_dialogs.texts(u"error"_s).isEmpty());
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        if (pdf) {
            QVERIFY(bytes.startsWith("%PDF"));
        } else {
            // The HTML is read as UTF-8 and must carry the gloss of 德 from the dictionary, not
            // only the names.
            QVERIFY(bytes.contains(u"刘德华"_s.toUtf8()) && bytes.contains(u"刘安"_s.toUtf8()));
            QVERIFY(bytes.contains(u"品行，德行"_s.toUtf8()));
        }
        // The status label names the written file in native separators.
        QVERIFY(t->lStatus->text().contains(QDir::toNativeSeparators(path)));

        // No file chosen: nothing written, nothing said.
        m_dialogs.shown.clear();
        // The file is removed so the existence check sees only the next click. With saveFileNames
        // now used up, the next save dialog returns nothing, which counts as a cancel, so the one
        // dialog shown is that prompt.
        QVERIFY(QFile::remove(path));
        (pdf ? t->bExportPdf : t->bExportHtml)->click();
        QCOMPARE(m_dialogs.shown.size(), 1);
        QVERIFY(!QFile::exists(path));
    }

    // A folder nobody can write to: the failure is told with the file's name,
    // and the shortlist, its file and its table stay as they were.
    void exportFailureIsToldAndLosesNothing()
    {
        auto w = start();
        QVERIFY(w);
        w->suiEdit1->setText(u"刘"_s);
        // With one given character, choose picks whichever single-character name comes first. The
        // appended 刘德华 makes two names in all.
        w->suiSpinEdit1->setValue(1);
        m_dialogs.answers = {true};
        w->suiButton4->click();
        choose(*w, 0);
        w->Memo2->appendPlainText(u"刘德华"_s);
        const QString memo = w->Memo2->toPlainText();
        QFile file(shortlistPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The file's bytes, the memo and the table's names are captured so the failed export can
        // be shown to change none of them.
        const QByteArray onDisk = file.readAll();
        file.close();
        const QStringList names = column(w->shortlistTable->tNames, 0);
        QCOMPARE(names.size(), 2);

        // An ordinary file stands where the export's folder would be, so the path under it cannot
        // be created.
        const QString notAFolder = m_dir->filePath(u"plain-file"_s);
        QFile plain(notAFolder);
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        const QString path = notAFolder + u"/名单.pdf"_s;
        m_dialogs.shown.clear();
        m_dialogs.saveFileNames = {path};
        w->shortlistTable->bExportPdf->click();
        const QStringList errors = m_dialogs.texts(u"error"_s);
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().contains(QDir::toNativeSeparators(path)), qPrintable(errors.first()));
        // Besides the main text, the error must carry a non-empty detail.
        QVERIFY(!m_dialogs.details(u"error"_s).first().isEmpty());
        QVERIFY(!QFile::exists(path));
        QCOMPARE(w->Memo2->toPlainText(), memo);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), onDisk);
        QCOMPARE(column(w->shortlistTable->tNames, 0), names);
        // A failed export leaves the status label empty.
        QVERIFY(w->shortlistTable->lStatus->text().isEmpty());
    }

    // The window carries Orvasel's red seal, drawn from the packaged SVG.
    void windowIcon()
    {
        auto w = start();
        QVERIFY(w);
        const QIcon icon = w->windowIcon();
        QVERIFY(!icon.isNull());
        const QImage image = icon.pixmap(64, 64).toImage();
        QVERIFY(!image.isNull());
        // On the 64-pixel image this samples x = 64 * 10 / 128 = 5, halfway down at y = 32. The
        // pixel must be strongly red.
        const QColor seal = image.pixelColor(image.width() * 10 / 128, image.height() / 2);
        QVERIFY2(seal.red() > 150 && seal.green() < 80 && seal.blue() < 80, qPrintable(seal.name()));
    }
};

ORVASEL_GUI_TEST_MAIN(TestShortlistTable)
#include "tst_shortlisttable.moc"
