// The candidates of an any-combination run held in memory, as the window sees
// them through the candidate view: the same rows, orders, searches and chosen
// marks as the generator's table; marks written into tName; the run made
// again from its record with its marks.
#include "StoreFixture.h"
#include "TableGenerator.h"
#include "../common/QueryText.h"

#include "CandidateView.h"
#include "HeldRun.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace storefixture;
using orv::CandidateOrder;
using orv::CandidateQuery;
using orv::CandidateView;
using orv::Database;

Q_DECLARE_METATYPE(orv::CandidateQuery)
Q_DECLARE_METATYPE(orv::GenerationRequest)

namespace {

QStringList listed(const CandidateView &view)
{
    QStringList out;
    for (qint64 p = 0; p < view.rowCount(); ++p) {
        const orv::CandidateRow r = view.row(p);
        out << r.name + u'|' + r.py + (r.flag ? u"|chosen"_s : QString());
    }
    return out;
}

// Marks the rows with these names, in whatever order the view lists.
void choose(CandidateView &view, const QStringList &names)
{
    for (qint64 p = 0; p < view.rowCount(); ++p)
        if (names.contains(view.row(p).name))
            view.setFlag(p, true);
}

const QString ChosenColumns = u"SELECT Name,PY,YD,py1,wuxing,strokes,fnORln,sex,xiong,Flag,pyKey,score FROM tName"_s;

} // namespace

class TestHeldCandidates : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    Database m_table; // the generator writes tName here
    Database m_held;  // the held run records itself here

    static orv::GenerationRequest anyCombination()
    {
        orv::GenerationRequest r = request(GenerationMode::AnyCombination);
        r.exclusion[2] = true; // 去男
        r.filters.wantedElements = {u"水"_s, u"火"_s};
        r.fiveGridsInScore = true;
        return r;
    }

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        for (const QString &name : {u"table.db"_s, u"held.db"_s})
            QFile::remove(m_dir.filePath(name));
        makeDictionary(m_table, m_dir.filePath(u"table.db"_s));
        makeDictionary(m_held, m_dir.filePath(u"held.db"_s));
    }
    void cleanup()
    {
        m_table.close();
        m_held.close();
    }

    // Every order the grid offers, with and without a search and the chosen
    // rows only, lists what the same query lists over the generator's table.
    void sameAsTheTable_data()
    {
        QTest::addColumn<CandidateQuery>("query");
        const std::pair<CandidateOrder, const char *> orders[] = {
            {CandidateOrder::Table, "table"},   {CandidateOrder::NamePy, "name, py"}, {CandidateOrder::Name, "name"},
            {CandidateOrder::Py, "py"},         {CandidateOrder::Py1, "py1"},         {CandidateOrder::Wuxing, "wuxing"},
            {CandidateOrder::Strokes, "strokes"}, {CandidateOrder::Xiong, "xiong"},   {CandidateOrder::Score, "score desc"}};
        const std::tuple<std::optional<QString>, bool, const char *> filters[] = {
            {std::nullopt, false, "every row"},     {u"an"_s, false, "search an"},
            {u"nx"_s, false, "search across the join"}, {u""_s, false, "empty search"},
            {std::nullopt, true, "chosen only"},    {u"火"_s, true, "search 火, chosen only"}};
        for (const auto &[order, orderName] : orders)
            for (const auto &[search, chosenOnly, filterName] : filters) {
                CandidateQuery q;
                q.order = order;
                q.descending = order == CandidateOrder::Score;
                q.search = search;
                q.chosenOnly = chosenOnly;
                QTest::addRow("%s, %s", orderName, filterName) << q;
            }
    }
    void sameAsTheTable()
    {
        QFETCH(CandidateQuery, query);
        const orv::GenerationRequest request = anyCombination();
        orv::Generate(m_table, request);
        CandidateView table(&m_table);
        CandidateView held(&m_held);
        held.setHeld(orv::HoldCandidates(m_held, request).candidates);
        const QStringList chosen = {u"安丹"_s, u"丹安"_s, u"行行"_s, u"行欧"_s};
        for (CandidateView *view : {&table, &held}) {
            view->setQuery(CandidateQuery{});
            view->open();
            choose(*view, chosen);
        }
        QVERIFY(listed(held).size() > 20);
        QCOMPARE(listed(held), listed(table));
        for (CandidateView *view : {&table, &held}) {
            view->setQuery(query);
            view->open();
        }
        QCOMPARE(held.mapping(), CandidateView::Mapping::Held);
        QVERIFY(!listed(table).isEmpty());
        QCOMPARE(listed(held), listed(table));
    }

    // A held run writes nothing into tName but the names chosen, each whole
    // as the generator would have written it; unchosen, it goes.
    void marksGoToTheFile()
    {
        const orv::GenerationRequest request = anyCombination();
        orv::Generate(m_table, request);
        m_table.exec(u"UPDATE tName SET Flag=1 WHERE Name IN ('安丹','行行')"_s);
        orv::HeldRun run = orv::HoldCandidates(m_held, request);
        QCOMPARE(run.result.rows, run.candidates->store().size());
        CandidateView held(&m_held);
        held.setHeld(run.candidates);
        held.open();
        QCOMPARE(rowsOf(m_held, u"SELECT count(*) FROM tName"_s), QStringList{u"0"_s});
        choose(held, {u"安丹"_s, u"行行"_s});
        const QString chosen = ChosenColumns + u" WHERE Flag=1 ORDER BY pyKey"_s;
        QCOMPARE(rowsOf(m_held, chosen, u"∅"_s), rowsOf(m_table, chosen, u"∅"_s));
        QVERIFY(rowsOf(m_held, chosen).size() >= 3); // 行行 in more than one pair of readings

        for (qint64 p = 0; p < held.rowCount(); ++p)
            if (held.row(p).name == u"行行"_s)
                held.setFlag(p, false);
        QCOMPARE(rowsOf(m_held, u"SELECT Name FROM tName"_s), QStringList{u"安丹"_s});
        QVERIFY(!listed(held).contains(u"行行|xíngxíng|chosen"_s));
    }

    // Another copy starting meanwhile makes the run again from its record:
    // the same names, the same marks. A changed dictionary moves the marked
    // names to their new numbers.
    void restoredFromTheRecord_data()
    {
        QTest::addColumn<orv::GenerationRequest>("request");
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("olderRecord"); // tRun as a version before held runs by tones made it
        QTest::newRow("as it was") << anyCombination() << QString() << false;
        QTest::newRow("every box clear") << request(GenerationMode::AnyCombination) << QString() << false;
        QTest::newRow("a character added before the others")
            << anyCombination()
            << u"INSERT INTO tWord(ID,Word,PY,YD,PY1,strokes,fnORln,sex,xiong,wuxing,common,nameReading)"
               " VALUES(100,'阿','ā',1,'a',7,'0','','0','水',1,1)"_s
            << false;
        QTest::newRow("two by tones") << request(GenerationMode::TwoByTones, 1, u"1"_s) << QString() << false;
        QTest::newRow("two by tones, an older record")
            << request(GenerationMode::TwoByTones, 1, u"1"_s) << QString() << true;
    }
    void restoredFromTheRecord()
    {
        QFETCH(orv::GenerationRequest, request);
        QFETCH(QString, change);
        QFETCH(bool, olderRecord);
        if (olderRecord)
            m_held.exec(u"ALTER TABLE tRun DROP COLUMN secondTone; ALTER TABLE tRun DROP COLUMN firstTone;"
                        " ALTER TABLE tRun DROP COLUMN mode;"_s);
        orv::HeldRun run = orv::HoldCandidates(m_held, request);
        CandidateView first(&m_held);
        first.setHeld(run.candidates);
        first.open();
        choose(first, {u"安丹"_s, u"丹安"_s});
        const QStringList before = listed(first);
        QVERIFY(before.size() > (request.mode == GenerationMode::AnyCombination ? 20 : 2));
        if (!change.isEmpty())
            m_held.exec(change);

        Database other(m_dir.filePath(u"held.db"_s));
        const std::shared_ptr<orv::StoreCandidates> again = orv::RestoreHeldRun(other);
        QVERIFY(again);
        QCOMPARE(again->runToken(), run.candidates->runToken());
        CandidateView second(&other);
        second.setHeld(again);
        CandidateQuery chosenOnly;
        chosenOnly.chosenOnly = true;
        second.setQuery(chosenOnly);
        second.open();
        QCOMPARE(listed(second), (QStringList{u"安丹|āndān|chosen"_s, u"丹安|dānān|chosen"_s}));
        // tName keeps each under its candidate number plus one.
        for (qint64 p = 0; p < second.rowCount(); ++p)
            QCOMPARE(rowsOf(other, u"SELECT Name FROM tName WHERE id=%1"_s.arg(second.row(p).id)),
                     QStringList{second.row(p).name});
        if (change.isEmpty()) {
            second.setQuery(CandidateQuery{});
            second.open();
            QCOMPARE(listed(second), before);
        }
    }

    // No record, no held run: tName's rows are shown as they are.
    void nothingToRestore()
    {
        QVERIFY(!orv::RestoreHeldRun(m_held));
        orv::HeldRun run = orv::HoldCandidates(m_held, anyCombination());
        orv::Generate(m_held, request(GenerationMode::TwoByTones)); // a later run replaces the record
        QVERIFY(!orv::RestoreHeldRun(m_held));
    }

    // A stop keeps the first characters shown so far; the run is recorded.
    void stopKeepsTheFirstCharacters()
    {
        orv::GenerationCallbacks callbacks;
        QStringList started;
        callbacks.rowStarted = [&](const QString &word) { started << word; };
        callbacks.stopRequested = [&] { return started.size() == 2; };
        orv::HeldRun run = orv::HoldCandidates(m_held, request(GenerationMode::AnyCombination), callbacks);
        QVERIFY(run.result.stopped);
        QCOMPARE(started.size(), 2);
        CandidateView held(&m_held);
        held.setHeld(run.candidates);
        held.open();
        QVERIFY(held.rowCount() > 0);
        QCOMPARE(held.rowCount(), run.result.rows);
        for (qint64 p = 0; p < held.rowCount(); ++p)
            QVERIFY2(started.contains(held.row(p).name.left(1)), qPrintable(held.row(p).name));
        QVERIFY(held.row(held.rowCount() - 1).name.startsWith(started.last()));
        QCOMPARE(rowsOf(m_held, u"SELECT count(*) FROM tRun"_s), QStringList{u"1"_s});
    }
};

QTEST_GUILESS_MAIN(TestHeldCandidates)
#include "tst_heldcandidates.moc"
