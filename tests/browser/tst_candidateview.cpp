#include "CandidateFixture.h"
#include "CandidateView.h"

#include <QSignalSpy>
#include <QTest>

#include <sqlite3.h>

using orv::CandidateView;

class TestCandidateView : public QObject
{
    Q_OBJECT
private slots:
    // Every position reads its row, across page borders, and nothing outside
    // the view is a row.
    void defaultOrderReadsByPosition()
    {
        CandidateFixture f;
        f.addOrderedCandidates(300);
        CandidateView view(&f.db);
        view.setQuery(orv::CandidateQuery::ordered(orv::CandidateOrder::NamePy));
        view.open();
        QCOMPARE(view.mapping(), CandidateView::Mapping::Mapped);
        QCOMPARE(view.rowCount(), 300);
        // The probes sit on both sides of 64 and at both ends of the 300 rows, and row p must
        // carry id p+1.
        for (qint64 p : {0, 63, 64, 150, 299}) {
            const orv::CandidateRow r = view.row(p);
            QCOMPARE(r.id, p + 1);
            // py is "p" plus the position padded to six digits, so position 150 reads "p000150".
            QCOMPARE(r.py, u"p%1"_s.arg(p, 6, 10, QChar(u'0')));
        }
        // Positions outside 0..rowCount-1 give a row whose isValid is false.
        QVERIFY(!view.row(300).isValid());
        QVERIFY(!view.row(-1).isValid());
        // field reads a column by its name; PY1 of the last row is "p" plus 299 mod 7, that is
        // "p5".
        QCOMPARE(view.row(299).field(u"PY1"_s).toString(), u"p%1"_s.arg(299 % 7));
    }

    // Rows not laid down in name order are listed in the order asked for.
    void tableOutOfOrderIsListed_data()
    {
        QTest::addColumn<QStringList>("rows");
        // With 甲 乙 丙 added in that order, QString comparison sorts them to 丙 乙 甲, the exact
        // reverse.
        QTest::newRow("reversed") << QStringList{u"甲 a"_s, u"乙 b"_s, u"丙 c"_s};
        QStringList inside;
        for (int i = 0; i < 200; ++i)
            inside << QString(QChar(0x4e00 + i)) + u" x"_s;
        inside.swapItemsAt(101, 102);
        QTest::newRow("one pair inside") << inside;
    }
    void tableOutOfOrderIsListed()
    {
        QFETCH(QStringList, rows);
        CandidateFixture f;
        f.addCandidates(rows);
        CandidateView view(&f.db);
        view.setQuery(orv::CandidateQuery::ordered(orv::CandidateOrder::NamePy));
        view.open();
        QStringList expected;
        // The expected list is each row's first word, sorted by QString's code-unit comparison.
        for (const QString &r : rows)
            expected << r.section(u' ', 0, 0);
        std::sort(expected.begin(), expected.end());
        QCOMPARE(names(view), expected);
    }

    void sortsAndSearchesArePositioned()
    {
        CandidateFixture f;
        f.addCandidates({u"甲 ming 12 0"_s, u"乙 an 8 1"_s, u"丙 xiaoming 20 2"_s, u"丁 ding 3 0"_s});
        CandidateView view(&f.db);
        view.setQuery(orv::CandidateQuery::ordered(orv::CandidateOrder::Strokes));
        view.open();
        QCOMPARE(view.mapping(), CandidateView::Mapping::Mapped);
        // Sorting by strokes 3, 8, 12, 20 gives 丁 乙 甲 丙, which matches the third word of each row.
        QCOMPARE(names(view), (QStringList{u"丁"_s, u"乙"_s, u"甲"_s, u"丙"_s}));
        orv::CandidateQuery byStrokesDown;
        byStrokesDown.order = orv::CandidateOrder::Strokes;
        byStrokesDown.descending = true;
        // "ming" is found in 甲's ming and in 丙's xiaoming; descending by strokes puts 丙 (20)
        // before 甲 (12).
        byStrokesDown.search = u"ming"_s;
        view.setQuery(byStrokesDown);
        view.open();
        QCOMPARE(names(view), (QStringList{u"丙"_s, u"甲"_s}));
    }

    // Flag is written to exactly the row shown; under the chosen-only filter a
    // cleared row stays until the view is opened again.
    void chosenOnlyFilterAndFlag()
    {
        CandidateFixture f;
        f.addCandidates({u"甲 a"_s, u"乙 b"_s, u"丙 c"_s, u"丁 d"_s});
        CandidateView view(&f.db);
        view.setQuery(orv::CandidateQuery::ordered(orv::CandidateOrder::NamePy));
        view.open();
        const qint64 bing = names(view).indexOf(u"丙"_s);
        view.setFlag(bing, true);
        QVERIFY(view.row(bing).flag);
        // Reading the table directly, not through the view, shows the write reached SQLite; the
        // second step failing means no other row got the flag.
        orv::Statement st = f.db.prepare(u"select Name from tName where Flag=1"_s);
        QVERIFY(st.step());
        QCOMPARE(st.text(0), u"丙"_s);
        QVERIFY(!st.step());

        // The filter takes effect at once, without another open.
        view.setChosenOnly(true);
        QVERIFY(view.isActive());
        QCOMPARE(names(view), QStringList{u"丙"_s});
        // Position 0 is 丙, the only listed row; clearing its flag changes the row read back but
        // not the listing.
        view.setFlag(0, false);
        QCOMPARE(names(view), QStringList{u"丙"_s});
        QVERIFY(!view.row(0).flag);
        view.open();
        // Reopening runs the filter again, and with no chosen rows the view is empty with eof set.
        QVERIFY(view.isEmpty());
        QVERIFY(view.eof());
        view.setChosenOnly(false);
        QCOMPARE(view.rowCount(), 4);
    }

    // The list the view itself makes for the chosen-only filter (with a
    // search and a sort) is read from the partial index, not by a scan.
    void theFilterUsesThePartialIndex()
    {
        CandidateFixture f;
        f.addCandidates({u"甲 a"_s, u"乙 b"_s});
        QStringList statements;
        // The hook appends the SQL text of every statement the connection runs while the view
        // opens; the list arrives through the hook's context pointer.
        sqlite3_trace_v2(
            f.db.handle(), SQLITE_TRACE_STMT,
            [](unsigned, void *list, void *stmt, void *) {
                if (const char *sql = sqlite3_sql(static_cast<sqlite3_stmt *>(stmt)))
                    static_cast<QStringList *>(list)->append(QString::fromUtf8(sql));
                return 0;
            },
            &statements);
        CandidateView view(&f.db);
        orv::CandidateQuery byPy;
        byPy.order = orv::CandidateOrder::Py;
        byPy.search = u"a"_s;
        view.setQuery(byPy);
        view.setChosenOnly(true);
        view.open();
        // Tracing stops before the plan is prepared, so the EXPLAIN statement is not collected
        // too.
        sqlite3_trace_v2(f.db.handle(), 0, nullptr, nullptr);
        const QStringList listing = statements.filter(u"Flag=1"_s);
        QCOMPARE(listing.size(), 1);
        orv::Statement plan = f.db.prepare(u"EXPLAIN QUERY PLAN "_s + listing.first());
        // Binding %a% for the search "a" makes the plan describe the same query.
        plan.bindAll({u"%a%"_s});
        QStringList steps;
        // Column 3 of EXPLAIN QUERY PLAN output is each step's detail text, where any index used
        // appears by name.
        while (plan.step())
            steps << plan.text(3);
        QVERIFY2(steps.join(u' ').contains(u"tNameChosen"_s), qPrintable(steps.join(u"; "_s)));
    }

    // A sort inside a generation run's open write transaction (its message
    // pump) lists the rows as they stand; the list is let go after the commit.
    void sortInsideAnOpenTransaction()
    {
        CandidateFixture f;
        f.addCandidates({u"甲 a 3"_s, u"乙 b 1"_s});
        CandidateView view(&f.db);
        // The transaction is on the same connection, so the view sees the uncommitted 丙 row.
        f.db.exec(u"BEGIN IMMEDIATE"_s);
        f.db.exec(u"INSERT INTO tName(Name,strokes,Flag) VALUES('丙',2,0)"_s);
        view.setQuery(orv::CandidateQuery::ordered(orv::CandidateOrder::Strokes));
        view.open();
        // By strokes: 乙 1, 丙 2, 甲 3.
        QCOMPARE(names(view), (QStringList{u"乙"_s, u"丙"_s, u"甲"_s}));
        view.open(); // the first list can't be let go yet
        QCOMPARE(view.rowCount(), 3);
        f.db.exec(u"COMMIT"_s);
        view.close();
        // Once committed and closed, no database other than main and temp is left attached.
        orv::Statement st = f.db.prepare(u"SELECT count(*) FROM pragma_database_list WHERE name NOT IN ('main','temp')"_s);
        QVERIFY(st.step());
        QCOMPARE(st.int64(0), 0);
    }

    void movesSetTheEndFlags()
    {
        CandidateFixture f;
        f.addCandidates({u"甲 a"_s, u"乙 b"_s});
        CandidateView view(&f.db);
        int scrolls = 0;
        view.afterScroll = [&] { ++scrolls; };
        view.setQuery(orv::CandidateQuery());
        view.open();
        // open calls afterScroll exactly once.
        QCOMPARE(scrolls, 1);
        QVERIFY(view.bof() && !view.eof());
        view.next();
        QVERIFY(!view.bof() && !view.eof());
        // At the last row next does not move past it: the position stays 1 and eof is set.
        view.next();
        QCOMPARE(view.currentPosition(), 1);
        QVERIFY(view.eof());
        view.prior();
        // prior from the last row steps back and clears eof.
        QCOMPARE(view.currentPosition(), 0);
        QVERIFY(!view.eof());
        view.prior();
        QVERIFY(view.bof());
        // last moves to the final row and sets eof while a current row still exists.
        view.last();
        QVERIFY(view.eof() && view.hasCurrentRow());
        QCOMPARE(view.currentRow().name, u"乙"_s);

        view.close();
        QVERIFY(!view.hasCurrentRow());
        QVERIFY(!view.currentRow().isValid());
    }

    void emptyTableOpensEmpty()
    {
        CandidateFixture f;
        CandidateView view(&f.db);
        view.setQuery(orv::CandidateQuery::ordered(orv::CandidateOrder::NamePy));
        view.open();
        // An empty table still opens: the view is active, with eof set and no current row.
        QVERIFY(view.isActive());
        QVERIFY(view.isEmpty() && view.eof() && !view.hasCurrentRow());
    }
};

QTEST_GUILESS_MAIN(TestCandidateView)
#include "tst_candidateview.moc"
