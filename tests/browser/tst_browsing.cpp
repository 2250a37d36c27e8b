/*
 * Runs the browsing commands against a CandidateFixture database and checks where the
 * CandidateView lands and what gets written. Each _data slot declares columns and rows that the
 * matching slot reads back with QFETCH, in the same order and types. Most tests fill the fixture,
 * open a view over f.db, run one command, and then compare positions, names or stored flags. The
 * detail and remark tests call the free functions directly, without a view.
 */
#include "CandidateCommands.h"
#include "CandidateDetails.h"
#include "CandidateFixture.h"
#include "CandidateView.h"
#include "Error.h"

#include <QTest>

#include <sqlite3.h>

using orv::CandidateView;

class TestBrowsing : public QObject
{
    Q_OBJECT
private slots:
    void details_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("xingStrokes");
        QTest::addColumn<QString>("xingXiong");
        QTest::addColumn<QVariant>("strokes");
        QTest::addColumn<int>("xiong");
        QTest::addColumn<QString>("edit6");
        QTest::addColumn<QString>("edit7");
        // The strokes text is the surname's strokes plus the row's: 8+20 gives "28" and 11+8 gives
        // "19". The xiong text appears when the row's mark is 1 or the surname's mark text is "1".
        QTest::newRow("two characters") << u"明华"_s << u"8"_s << u"0"_s << QVariant(20) << 1 << u"28"_s << u"凶(不雅)"_s;
        QTest::newRow("one character") << u"明"_s << u"11"_s << u"1"_s << QVariant(8) << 0 << u"19"_s << u"凶(不雅)"_s;
        // An empty surname strokes text with a null row count still counts as valid and sums to
        // "0". With both marks at 0, the xiong text stays empty.
        QTest::newRow("empty strokes, null") << u"明"_s << QString() << u"0"_s << QVariant() << 0 << u"0"_s << QString();
        // The sum is 7+3 = "10". A row mark of 2 yields no xiong text here, because only 1
        // triggers it.
        QTest::newRow("mark 2 is no 1") << u"明华"_s << u"7"_s << u"0"_s << QVariant(3) << 2 << u"10"_s << QString();
    }
    void details()
    {
        QFETCH(QString, name);
        QFETCH(QString, xingStrokes);
        QFETCH(QString, xingXiong);
        QFETCH(QVariant, strokes);
        QFETCH(int, xiong);
        QFETCH(QString, edit6);
        QFETCH(QString, edit7);
        orv::CandidateRow row;
        row.id = 1;
        row.name = name;
        row.py = u"ming2hua2"_s;
        row.yd = u"22"_s;
        row.wuxing = u"水水"_s;
        row.strokes = strokes;
        row.xiong = xiong;
        // The fields are read in the order pinyin, tone, strokes, element, xiong mark. Each is
        // prefixed to the row's own text, so the expected values are "zhang1"+"ming2hua2",
        // "1"+"22" and "火"+"水水".
        const orv::SurnameTexts xing{u"zhang1"_s, u"1"_s, xingStrokes, u"火"_s, xingXiong};
        const orv::CandidateDetails d = orv::candidateDetails(u"张"_s, xing, row);
        QCOMPARE(d.fullName, u"张"_s + name);
        QCOMPARE(d.pinyin, u"zhang1ming2hua2"_s);
        QCOMPARE(d.tones, u"122"_s);
        QCOMPARE(d.elements, u"火水水"_s);
        QVERIFY(d.strokesValid);
        QCOMPARE(d.strokes, edit6);
        QCOMPARE(d.xiong, edit7);
    }

    void strokeTextNotANumberStopsTheDetails()
    {
        orv::CandidateRow row;
        row.id = 1;
        row.name = u"明"_s;
        row.xiong = 1;
        // "8a" does not parse as a count, so strokesValid is false. The full name is still built,
        // but the xiong text stays empty even though the row's mark is 1.
        const orv::CandidateDetails d = orv::candidateDetails(u"张"_s, {u"zhang1"_s, {}, u"8a"_s, {}, {}}, row);
        QVERIFY(!d.strokesValid);
        QCOMPARE(d.fullName, u"张明"_s);
        QVERIFY(d.xiong.isEmpty());
        // A negative strokes text makes fullNameStrokes throw orv::Error rather than return a sum.
        QVERIFY_THROWS_EXCEPTION(orv::Error, (void)orv::fullNameStrokes(u"-3"_s, 1));
    }

    void remarks()
    {
        CandidateFixture f;
        f.addWord(u"明"_s, u"ming"_s, u"bright"_s);
        f.addWord(u"华"_s, u"hua"_s, u"splendid"_s);
        // The second reading's null remark still contributes its own line, and it shows up as the
        // QString() in the two-character result.
        f.addWord(u"华"_s, u"hua"_s, QString()); // a second reading with no remark
        f.addWord(u"𠀀"_s, u"qiu"_s, u"hill"_s);
        QCOMPARE(orv::remarkLines(f.db, u"明"_s), QStringList{u"bright"_s});
        QStringList two = orv::remarkLines(f.db, u"明华"_s);
        // The order of remark lines is not fixed, so the list is sorted before comparing; the null
        // string sorts first.
        std::sort(two.begin(), two.end());
        QCOMPARE(two, (QStringList{QString(), u"bright"_s, u"splendid"_s}));
        // A repeated character gives its remark only once.
        QCOMPARE(orv::remarkLines(f.db, u"明明"_s), QStringList{u"bright"_s});
        QCOMPARE(orv::remarkLines(f.db, u"𠀀明"_s).size(), 2); // a character beyond the BMP is one character
    }

    // Search and sort over: 甲 ming, 乙 an'd, 丙 xiaoming, 丁 ding.
    void searchAndSort_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("sort"); // -1: the search button
        QTest::addColumn<QStringList>("expected");
        // -1 is a sentinel meaning the search button; any other value is cast back to a
        // CandidateOrder for a sort.
        const int search = -1, byStrokes = int(orv::CandidateOrder::Strokes), byName = int(orv::CandidateOrder::Name);
        // Matching is by containment, so "ming" also finds xiaoming.
        QTest::newRow("search ming") << u"ming"_s << search << QStringList{u"甲"_s, u"丙"_s};
        QTest::newRow("sort keeps the search") << u"ming"_s << byStrokes << QStringList{u"甲"_s, u"丙"_s};
        QTest::newRow("quote searched for") << u"n'd"_s << search << QStringList{u"乙"_s};
        QTest::newRow("sort with a quote") << u"'"_s << byStrokes << QStringList{u"乙"_s};
        // The LIKE wildcards _ and % are matched literally, so neither pattern finds anything.
        QTest::newRow("_ is no wildcard") << u"m_ng"_s << search << QStringList{};
        QTest::newRow("% is no wildcard") << u"m%g"_s << byStrokes << QStringList{};
        QTest::newRow("placeholder searched for") << u"字或者拼音"_s << search << QStringList{};
        // A sort treats the placeholder as no filter, and orders by strokes 3, 8, 12, 20.
        QTest::newRow("placeholder ignored by sort") << u"字或者拼音"_s << byStrokes
                                                     << QStringList{u"丁"_s, u"乙"_s, u"甲"_s, u"丙"_s};
        QTest::newRow("empty search finds all") << QString() << search << QStringList{u"甲"_s, u"乙"_s, u"丙"_s, u"丁"_s};
        QTest::newRow("empty sort by name") << QString() << byName << QStringList{u"丁"_s, u"丙"_s, u"乙"_s, u"甲"_s};
    }
    void searchAndSort()
    {
        QFETCH(QString, text);
        QFETCH(int, sort);
        QFETCH(QStringList, expected);
        CandidateFixture f;
        // Each fixture string is a name, its pinyin and its stroke count.
        f.addCandidates({u"甲 ming 12"_s, u"乙 an'd 8"_s, u"丙 xiaoming 20"_s, u"丁 ding 3"_s});
        CandidateView view(&f.db);
        if (sort < 0)
            orv::searchCandidates(view, text);
        else
            orv::sortCandidates(view, orv::CandidateOrder(sort), text);
        // The view stays active even when the result is empty.
        QVERIFY(view.isActive());
        QCOMPARE(names(view), expected);
        // A current position exists only when rows were found.
        if (!expected.isEmpty())
            QCOMPARE(view.currentPosition(), 0);
    }

    // On the view A, A, B, B, B, C (positions 0..5).
    void stepping_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("start"); // -1: right after opening
        QTest::addColumn<int>("landed");
        QTest::addColumn<bool>("eof");
        QTest::newRow("next from the first A") << u"next"_s << 0 << 2 << false;
        QTest::newRow("next from the last B") << u"next"_s << 4 << 5 << false;
        QTest::newRow("next from C") << u"next"_s << 5 << 5 << true;
        QTest::newRow("previous from the second B") << u"previous"_s << 3 << 1 << false;
        QTest::newRow("previous from an A") << u"previous"_s << 1 << 0 << false;
        QTest::newRow("previous right after opening") << u"previous"_s << -1 << 0 << false;
        QTest::newRow("sound contained, not a prefix") << u"sound"_s << 0 << 3 << false; // anming holds ming
        QTest::newRow("sound from B runs into C") << u"sound"_s << 2 << 5 << true;
        QTest::newRow("sound of an unknown character") << u"sound"_s << 5 << 5 << false;
    }
    void stepping()
    {
        QFETCH(QString, command);
        QFETCH(int, start);
        QFETCH(int, landed);
        QFETCH(bool, eof);
        CandidateFixture f;
        // A is ming; B is an, and C's name xiaoan still holds that sound.
        f.addWord(u"丁"_s, u"ming"_s, {});
        f.addWord(u"七"_s, u"an"_s, {});
        f.addCandidates({u"丁丁 mingming"_s, u"丁七 mingan"_s, u"七丁 anming"_s, u"七七 anan"_s, u"七万 anbing"_s,
                         u"万 xiaoan"_s});
        CandidateView view(&f.db);
        // Ordering by NamePy groups the rows as 丁丁 and 丁七 at 0-1, 七丁, 七七 and 七万 at 2-4, and 万 at
        // 5. Next and previous step by first character. Next lands on the first row of the next
        // group; previous lands on the last row of the earlier group, or on position 0.
        view.setQuery(orv::CandidateQuery::ordered(orv::CandidateOrder::NamePy));
        view.open();
        if (start >= 0)
            view.setCurrentPosition(start);
        // nextSound skips the following rows whose pinyin contains the sound of the current name's
        // first character. From 0 (ming), mingan and anming are skipped, landing on 3. From 2 (七,
        // an), every later row contains "an", so it ends at 5 with eof set.
        if (command == u"next")
            orv::nextCharacter(view);
        else if (command == u"previous")
            orv::previousCharacter(view);
        else
            orv::nextSound(view, f.db);
        QCOMPARE(view.currentPosition(), landed);
        QCOMPARE(view.eof(), eof);
    }

    // Commands on an empty view (the table has rows, none of them chosen)
    // do nothing and write nothing.
    void emptyView()
    {
        CandidateFixture f;
        f.addCandidates({u"丁 a"_s, u"七 b"_s});
        CandidateView view(&f.db);
        view.setQuery(orv::CandidateQuery());
        view.setChosenOnly(true);
        view.open();
        QVERIFY(view.isEmpty());
        // Snapshotting SQLite's total change count proves that none of the commands below writes
        // anything.
        const int changesBefore = sqlite3_total_changes(f.db.handle());
        // With no current row, toggleChosen returns no name.
        QVERIFY(!orv::toggleChosen(view).has_value());
        orv::nextCharacter(view);
        orv::previousCharacter(view);
        orv::nextSound(view, f.db);
        QVERIFY(!view.hasCurrentRow());
        QCOMPARE(sqlite3_total_changes(f.db.handle()), changesBefore);
        orv::Statement chosen = f.db.prepare(u"select count(*) from tName where Flag<>0"_s);
        QVERIFY(chosen.step());
        QCOMPARE(chosen.int64(0), 0);
    }

    // The double click acts on the current row, at the view's end too.
    void toggleChosenWritesTheCurrentRow()
    {
        CandidateFixture f;
        f.addCandidates({u"丁 a"_s, u"七 b"_s});
        CandidateView view(&f.db);
        view.setQuery(orv::CandidateQuery::ordered(orv::CandidateOrder::NamePy));
        view.open();
        // Even on the last row, the toggle acts on that row and not past it.
        view.last(); // Ctrl+End: at its end
        QCOMPARE(orv::toggleChosen(view), std::optional<QString>(u"七"_s));
        QVERIFY(view.currentRow().flag);
        // A second toggle clears the flag again, and it still returns the name.
        QCOMPARE(orv::toggleChosen(view), std::optional<QString>(u"七"_s));
        QVERIFY(!view.currentRow().flag);
        orv::toggleChosen(view);
        // The third toggle sets the flag again; group_concat over the flagged rows confirms that
        // only 七 was written.
        orv::Statement st = f.db.prepare(u"select group_concat(Name) from tName where Flag=1"_s);
        QVERIFY(st.step());
        QCOMPARE(st.text(0), u"七"_s);
    }
};

// QTEST_GUILESS_MAIN runs the slots under a QCoreApplication, with no widgets.
QTEST_GUILESS_MAIN(TestBrowsing)
#include "tst_browsing.moc"
