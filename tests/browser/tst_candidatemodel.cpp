/*
 * Checks CandidateModel, an item model that shows a window of pageRows rows of a CandidateView,
 * starting at top. Each test builds a fixture, a view over its database and a model on that view,
 * then sets a query and opens the view; the model picks up the opening without further calls.
 * Cells are read lazily, and a failed read returns empty values while fetchFailed is emitted later
 * from the event loop. The model also links the view's current row with an attached
 * QItemSelectionModel, and moves the window for keys and the wheel.
 */
#include "CandidateFixture.h"
#include "CandidateModel.h"

#include <QAbstractItemModelTester>
#include <QBrush>
#include <QItemSelectionModel>
#include <QSignalSpy>
#include <QTest>

using orv::CandidateModel;
using orv::CandidateView;

class TestCandidateModel : public QObject
{
    Q_OBJECT
private slots:
    // A row that cannot be read paints as empty cells and is told once, after
    // the paint, till the view is shown afresh.
    void aFailedFetchIsEmptyAndToldOnce()
    {
        CandidateFixture f;
        f.addOrderedCandidates(200);
        CandidateView view(&f.db);
        CandidateModel model(&view);
        // The window is 20 rows deep, so the first read covers only the top page of the 200 rows.
        model.setPageRows(20);
        view.setQuery(orv::CandidateQuery::ordered(orv::CandidateOrder::NamePy));
        view.open();
        QSignalSpy failed(&model, &CandidateModel::fetchFailed);
        QVERIFY(model.data(model.index(0, 0)).isValid());
        // Rows from 150 onward were never read, so the next data() call must go to the database,
        // which is then closed under it.
        model.setTop(150); // rows not read yet
        f.db.close();      // the file gives way under the view
        // Every role, including the custom drawn text, must return an invalid QVariant instead of
        // throwing.
        for (const int role : {int(Qt::DisplayRole), int(Qt::BackgroundRole), CandidateModel::DrawnTextRole}) {
            QVariant value;
            try {
                value = model.data(model.index(0, 0), role);
            } catch (...) {
                QFAIL("data() must not throw");
            }
            QVERIFY(!value.isValid());
        }
        QCOMPARE(failed.size(), 0); // told after the paint, not inside it
        // The signal is delivered only once events run, so the test waits up to 30 s for it. Its
        // argument carries a non-empty message.
        QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, 30000);
        QVERIFY(!failed.first().first().toString().isEmpty());
        (void)model.data(model.index(1, 0));
        QCoreApplication::processEvents();
        QCOMPARE(failed.size(), 1);
        // Reloading rearms the report, so the next failure is told a second time.
        model.reload();
        model.setTop(150);
        (void)model.data(model.index(1, 0));
        QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 2, 30000);
    }

    // The model's contract through reopening, paging, moving and disabling.
    void passesTheModelTester()
    {
        CandidateFixture f;
        f.addOrderedCandidates(500);
        CandidateView view(&f.db);
        CandidateModel model(&view);
        // The tester checks every signal and row count the model emits while the steps below
        // reopen, page and disable it, and fails the test on any inconsistency.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QItemSelectionModel selection(&model);
        model.setSelectionModel(&selection);
        model.setPageRows(20);
        view.setQuery(orv::CandidateQuery::ordered(orv::CandidateOrder::NamePy));
        view.open();
        QCOMPARE(model.rowCount(), 20);
        QCOMPARE(model.columnCount(), 11);
        model.setTop(480);
        // With 500 rows and 20 shown, the largest top is 500-20 = 480, so a request for 490 is
        // clamped back to 480.
        model.setTop(490); // clamped: the window keeps its size
        QCOMPARE(model.top(), 480);
        // The new page size takes effect on the next open, giving 7 rows.
        model.setPageRows(7);
        view.setQuery(orv::CandidateQuery::ordered(orv::CandidateOrder::Strokes));
        view.open();
        QCOMPARE(model.rowCount(), 7);
        // A disabled model and a closed view both report zero rows.
        model.setEnabled(false);
        QCOMPARE(model.rowCount(), 0);
        model.setEnabled(true);
        view.close();
        QCOMPARE(model.rowCount(), 0);
    }

    void columnsAsDesigned()
    {
        CandidateFixture f;
        CandidateView view(&f.db);
        CandidateModel model(&view);
        QStringList titles;
        QList<int> widths;
        for (int c = 0; c < model.columnCount(); ++c) {
            titles << model.headerData(c, Qt::Horizontal).toString();
            // columnWidth is static and can be read without a view.
            widths << CandidateModel::columnWidth(c);
            // A size hint with no height would collapse the title row.
            const QVariant hint = model.headerData(c, Qt::Horizontal, Qt::SizeHintRole);
            QVERIFY(!hint.isValid() || hint.toSize().height() > 0);
        }
        QCOMPARE(titles, (QStringList{u"姓名"_s, u"拼音"_s, u"音调"_s, u"拼音(无调)"_s, u"五行"_s, u"笔画"_s,
                                      u"性别"_s, u"凶(不雅)"_s, u"姓"_s, u"选中"_s, u"评分"_s}));
        QCOMPARE(widths, (QList<int>{50, 100, 70, 94, 64, 64, 64, 64, 50, 64, 44}));
    }

    // What each cell shows, read back from the model's roles.
    void cellsDrawTheMarks_data()
    {
        QTest::addColumn<bool>("flag");
        QTest::addColumn<int>("xiong");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("foreground");
        QTest::addColumn<bool>("atCorner");
        // A default QColor is invalid, and it stands for no colour, which the check maps to a
        // default QBrush's colour.
        const QColor none, yellow(255, 255, 0), blue(0, 0, 255), red(255, 0, 0);
        // A chosen row paints every cell yellow. The flag cell draws 选中 in blue at the corner,
        // while an unchosen flag cell draws the field's own "False".
        QTest::newRow("chosen, flag") << true << 0 << int(orv::FlagColumn) << u"选中"_s << yellow << blue << true;
        QTest::newRow("chosen, name") << true << 0 << int(orv::NameColumn) << u"甲"_s << yellow << none << false;
        // Any non-zero xiong mark, 1 or 2, draws 凶 in red at the corner; 0 draws as plain "0".
        QTest::newRow("chosen, xiong 2") << true << 2 << int(orv::XiongColumn) << u"凶"_s << yellow << red << true;
        QTest::newRow("chosen, xiong 0") << true << 0 << int(orv::XiongColumn) << u"0"_s << yellow << none << false;
        QTest::newRow("not chosen, flag") << false << 1 << int(orv::FlagColumn) << u"False"_s << none << none << false;
        QTest::newRow("not chosen, xiong 1") << false << 1 << int(orv::XiongColumn) << u"凶"_s << none << red << true;
        QTest::newRow("not chosen, xiong 0") << false << 0 << int(orv::XiongColumn) << u"0"_s << none << none << false;
        QTest::newRow("strokes") << false << 0 << int(orv::StrokesColumn) << u"12"_s << none << none << false;
    }
    void cellsDrawTheMarks()
    {
        QFETCH(bool, flag);
        QFETCH(int, xiong);
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(QColor, background);
        QFETCH(QColor, foreground);
        QFETCH(bool, atCorner);
        CandidateFixture f;
        // The fixture string is name, pinyin, strokes, xiong mark and flag.
        f.addCandidates({u"甲 a 12 %1 %2"_s.arg(xiong).arg(int(flag))});
        CandidateView view(&f.db);
        CandidateModel model(&view);
        view.setQuery(orv::CandidateQuery());
        view.open();
        // The marks show at the view's end as well.
        view.next();
        QVERIFY(view.eof());
        const QModelIndex i = model.index(0, column);
        QCOMPARE(i.data(CandidateModel::DrawnTextRole).toString(), text);
        QCOMPARE(i.data(Qt::BackgroundRole).value<QBrush>().color(),
                 background.isValid() ? background : QBrush().color());
        QCOMPARE(i.data(Qt::ForegroundRole).value<QBrush>().color(),
                 foreground.isValid() ? foreground : QBrush().color());
        QCOMPARE(i.data(CandidateModel::AtCornerRole).toBool(), atCorner);
    }

    // The grid's current cell and the view's current row follow each other;
    // keys that leave the window move it.
    void currentRowAndKeys()
    {
        CandidateFixture f;
        f.addOrderedCandidates(100);
        CandidateView view(&f.db);
        CandidateModel model(&view);
        QItemSelectionModel selection(&model);
        model.setSelectionModel(&selection);
        model.setPageRows(10);
        view.setQuery(orv::CandidateQuery::ordered(orv::CandidateOrder::NamePy));
        view.open();
        QCOMPARE(selection.currentIndex().row(), 0);

        selection.setCurrentIndex(model.index(4, 2), QItemSelectionModel::ClearAndSelect);
        QCOMPARE(view.currentPosition(), 4);

        // Ctrl+End moves to row 99, and the window's top becomes 100-10 = 90, so the grid's
        // current row is 99-90 = 9 and column 2 is kept.
        QVERIFY(model.handleKey(Qt::Key_End, Qt::ControlModifier));
        QCOMPARE(view.currentPosition(), 99);
        QCOMPARE(model.top(), 90);
        QCOMPARE(selection.currentIndex().row(), 9);
        QCOMPARE(selection.currentIndex().column(), 2);

        // Down on the last row only sets eof; the position stays 99.
        QVERIFY(model.handleKey(Qt::Key_Down, {})); // past the last row
        QVERIFY(view.eof());
        QCOMPARE(view.currentPosition(), 99);

        // Each PageUp moves ten rows, 99→89→79, and the window follows so that the current row
        // becomes its top.
        QVERIFY(model.handleKey(Qt::Key_PageUp, {}));
        QVERIFY(model.handleKey(Qt::Key_PageUp, {}));
        QCOMPARE(view.currentPosition(), 79);
        QCOMPARE(model.top(), 79);

        // Moving the view directly also moves the grid's current cell to the matching window row.
        view.setCurrentPosition(40); // a step command
        QCOMPARE(model.rowOf(40), selection.currentIndex().row());

        QVERIFY(model.handleKey(Qt::Key_Home, Qt::ControlModifier));
        QCOMPARE(model.top(), 0);
        QVERIFY(view.bof());

        // The wheel scrolls without moving the current row.
        QSignalSpy tops(&model, &CandidateModel::topChanged);
        // Each wheel notch scrolls three rows, and a negative delta scrolls down, so -2 from top 0
        // gives 6. Row 0 is then outside the window, so the grid has no current cell while the
        // view stays on row 0.
        model.handleWheel(-2);
        QCOMPARE(model.top(), 6);
        QCOMPARE(tops.last().at(0).toInt(), 6);
        QCOMPARE(view.currentPosition(), 0);
        QVERIFY(!selection.currentIndex().isValid());
    }

    void flagChangeRepaintsItsRow()
    {
        CandidateFixture f;
        f.addOrderedCandidates(10);
        CandidateView view(&f.db);
        CandidateModel model(&view);
        view.setQuery(orv::CandidateQuery());
        view.open();
        QSignalSpy changed(&model, &CandidateModel::dataChanged);
        // Setting one row's flag emits a single dataChanged starting at that row.
        view.setFlag(3, true);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(0).toModelIndex().row(), 3);
        QCOMPARE(model.index(3, orv::FlagColumn).data(CandidateModel::DrawnTextRole).toString(), u"选中"_s);
        // DisplayRole gives the stored field text "True", while the drawn text role gives 选中.
        QCOMPARE(model.index(3, orv::FlagColumn).data().toString(), u"True"_s); // the field's own text
    }
};

QTEST_GUILESS_MAIN(TestCandidateModel)
#include "tst_candidatemodel.moc"
