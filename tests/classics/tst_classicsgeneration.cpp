// The 诗词取名 run on a small dictionary and a few lines: the same conditions
// on the characters as the other modes, the same candidate columns and
// score, the earliest book as a name's source with the number of its lines,
// the names held best first and made again from the run's record.
#include "ClassicsFixture.h"
#include "ClassicsGeneration.h"
#include "CandidateView.h"
#include "Database.h"
#include "Error.h"
#include "Generator.h"
#include "TableGenerator.h"
#include "LineNames.h"

#include "../common/QueryText.h"

#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace orv::classics;
using orv::Database;

Q_DECLARE_METATYPE(ClassicsRequest)

namespace {

QStringList column(Database &db, const QString &sql)
{
    return firstColumnOf(db, sql);
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// The held names in the run's own order ("select * from tName"), each as
// the text asked of its row.
QStringList listed(orv::HeldCandidates &held, const std::function<QString(const orv::CandidateRow &)> &text)
{
    if (!held.list(orv::CandidateQuery(), {}))
        return {u"(not listed)"_s};
    QStringList out;
    for (qint64 p = 0; p < held.listedCount(); ++p)
        out << text(held.listedRow(p));
    return out;
}

QStringList names(orv::HeldCandidates &held)
{
    return listed(held, [](const orv::CandidateRow &r) { return r.name; });
}

// The columns a run gives a name; a null one as empty.
QString cellsOf(const QVariantList &values)
{
    QStringList cells;
    for (const QVariant &v : values)
        cells << v.toString();
    return cells.join(u'|');
}

QString columnsOf(const orv::CandidateRow &r)
{
    return cellsOf({r.name, r.py, r.yd, r.py1, r.wuxing, r.strokes, r.fnORln, r.sex, r.xiong, r.score});
}

// tName's rows, as columnsOf gives a held one.
QStringList tableRows(Database &db)
{
    orv::Statement st = db.prepare(u"SELECT Name,PY,YD,py1,wuxing,strokes,fnORln,sex,xiong,score FROM tName"_s);
    QStringList out;
    while (st.step()) {
        QVariantList values;
        for (int c = 0; c < 10; ++c)
            values << st.value(c);
        out << cellsOf(values);
    }
    return out;
}

std::optional<CandidateSource> sourceOfName(Database &db, orv::HeldCandidates &held, const QString &given)
{
    if (!held.list(orv::CandidateQuery(), {}))
        return std::nullopt;
    for (qint64 p = 0; p < held.listedCount(); ++p)
        if (const orv::CandidateRow r = held.listedRow(p); r.name == given)
            return held.foundIn(r.id) ? sourceOf(db, given, *held.foundIn(r.id)) : std::nullopt;
    return std::nullopt;
}

// A run for a surname over names of `characters` (0: both) from `book`
// (empty: every book).
ClassicsRequest request(const QString &surname, int characters = 0, const QString &book = {})
{
    ClassicsRequest r;
    r.surname = surname;
    r.characters = characters;
    r.book = book;
    return r;
}

} // namespace

class TestClassicsGeneration : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_path = m_dir.filePath(u"data-%1.db"_s.arg(++m_files));
        fixture::writeClassicsFixture(m_path);
    }

    // On the line 明月清风: 明 is female, 清 not common, 风 inauspicious, 清 水.
    void filters_data()
    {
        QTest::addColumn<ClassicsRequest>("request");
        QTest::addColumn<QStringList>("names");
        const ClassicsRequest r = request(u"李"_s, 2, u"唐诗三百首"_s);
        QTest::newRow("no condition") << r
            << QStringList{u"明月"_s, u"明清"_s, u"明风"_s, u"月清"_s, u"月风"_s, u"清风"_s};
        ClassicsRequest x = r;
        x.exclusion[0] = true; // 去凶
        QTest::newRow("inauspicious") << x << QStringList{u"明月"_s, u"明清"_s, u"月清"_s};
        x = r;
        x.filters.commonOnly = true;
        QTest::newRow("common only") << x << QStringList{u"明月"_s, u"明风"_s, u"月风"_s};
        x = r;
        x.filters.wantedElements = {u"水"_s};
        QTest::newRow("wanted element in either") << x << QStringList{u"明清"_s, u"月清"_s, u"清风"_s};
        x = r;
        x.filters.fixedCharacter = u"明"_s;
        x.filters.fixedPosition = 1;
        QTest::newRow("fixed first") << x << QStringList{u"明月"_s, u"明清"_s, u"明风"_s};
        x.filters.fixedCharacter = u"风"_s;
        x.filters.fixedPosition = 2;
        QTest::newRow("fixed second") << x << QStringList{u"明风"_s, u"月风"_s, u"清风"_s};
        x = r;
        x.filters.blocked = {u"月"_s};
        QTest::newRow("block list") << x << QStringList{u"明清"_s, u"明风"_s, u"清风"_s};
        x = r;
        x.filters.sex = u"男"_s;
        QTest::newRow("boy: no female character") << x << QStringList{u"月清"_s, u"月风"_s, u"清风"_s};
        x = r;
        x.exclusion[6] = true; // 去水
        QTest::newRow("exclusion box") << x << QStringList{u"明月"_s, u"明风"_s, u"月风"_s};
        x = r;
        x.characters = 1;
        QTest::newRow("one character") << x << QStringList{u"明"_s, u"月"_s, u"清"_s, u"风"_s};
        x.filters.fixedCharacter = u"风"_s;
        x.filters.fixedPosition = 2;
        QTest::newRow("one character, second fixed") << x << QStringList{};
        x = r;
        x.characters = 0;
        x.filters.wantedElements = {u"水"_s};
        QTest::newRow("both lengths") << x << QStringList{u"明清"_s, u"月清"_s, u"清风"_s, u"清"_s};
    }
    void filters()
    {
        QFETCH(ClassicsRequest, request);
        QFETCH(QStringList, names);
        Database db(m_path);
        qint64 lines = 0;
        ClassicsCallbacks callbacks;
        callbacks.linesRead = [&lines](qint64 read, qint64) { lines = read; };
        const orv::HeldRun run = HoldClassics(db, request, Lexicon(), callbacks);
        QCOMPARE(sorted(::names(*run.candidates)), sorted(names));
        QCOMPARE(run.result.rows, qint64(names.size()));
        QCOMPARE(lines, qint64(1));
        // Nothing is written but the run's record; every name has its source,
        // on the one line read.
        QCOMPARE(column(db, u"SELECT count(*) FROM tName"_s), QStringList{u"0"_s});
        for (const QString &name : names) {
            const std::optional<CandidateSource> source = sourceOfName(db, *run.candidates, name);
            QVERIFY2(source && source->line.line == u"明月清风"_s, qPrintable(name));
        }
    }

    // 乐 yuè is the name reading and inauspicious here; lè, its first row, is neither.
    void readings_data()
    {
        QTest::addColumn<bool>("noInauspicious");
        QTest::addColumn<bool>("nameReadingsOnly");
        QTest::addColumn<QStringList>("rows");
        // A word is read as the line reads it, when that reading passes: 白发
        // bái fà (fā is the name reading), 礼乐 lǐ yuè.
        QTest::newRow("name reading") << false << true
                                      << QStringList{u"乐月 yuèyuè"_s, u"白发 báifà"_s, u"礼乐 lǐyuè"_s};
        QTest::newRow("name reading first of all") << false << false
                                                   << QStringList{u"乐月 yuèyuè"_s, u"白发 báifà"_s, u"礼乐 lǐyuè"_s};
        QTest::newRow("name reading is inauspicious") << true << true << QStringList{u"白发 báifà"_s};
        QTest::newRow("another reading passes") << true << false
                                                << QStringList{u"乐月 lèyuè"_s, u"白发 báifà"_s, u"礼乐 lǐlè"_s};
    }
    void readings()
    {
        QFETCH(bool, noInauspicious);
        QFETCH(bool, nameReadingsOnly);
        QFETCH(QStringList, rows);
        ClassicsRequest r = request(u"李"_s, 2, u"论语"_s);
        r.nameReadingsOnly = nameReadingsOnly;
        r.exclusion[0] = noInauspicious;
        Database db(m_path);
        const orv::HeldRun run = HoldClassics(db, r, Lexicon());
        QCOMPARE(sorted(listed(*run.candidates, [](const orv::CandidateRow &c) { return c.name + u' ' + c.py; })), rows);
    }

    // 淑女 is in 宋词 (the table's first line), 诗经 and 楚辞: the 诗经 line is
    // its source and it counts three lines. 之 and 于 are function words.
    void sourceAndOrder()
    {
        const ClassicsRequest r = request(u"欧阳"_s, 2);
        Database db(m_path);
        const orv::HeldRun run = HoldClassics(db, r, Lexicon());
        QCOMPARE(run.result.surname.word, u"欧阳"_s);
        QCOMPARE(column(db, u"SELECT word FROM TXing"_s), QStringList{u"欧阳"_s});

        const std::optional<CandidateSource> source = sourceOfName(db, *run.candidates, u"淑女"_s);
        QVERIFY(source);
        QCOMPARE(source->given, u"淑女"_s);
        QCOMPARE(source->line.book, u"诗经"_s);
        QCOMPARE(source->line.title, u"关雎"_s);
        QCOMPARE(source->line.line, u"窈窕淑女"_s);
        QCOMPARE(source->lines, 3);

        const QStringList found = names(*run.candidates);
        QVERIFY(found.contains(u"子归"_s));
        for (const QString &n : found)
            QVERIFY2(!n.contains(u"之"_s) && !n.contains(u"于"_s), qPrintable(n));
        // Listed best first, as found.
        const QStringList scores = listed(*run.candidates, [](const orv::CandidateRow &c) { return c.score.toString(); });
        QCOMPARE(scores.size(), found.size());
        for (qsizetype i = 1; i < scores.size(); ++i)
            QVERIFY(scores[i - 1].toInt() >= scores[i].toInt());
    }

    // The run is recorded and made again at the next start, with the names
    // chosen meanwhile and their sources; another run's record replaces it.
    void remadeFromItsRecord()
    {
        const ClassicsRequest r = request(u"欧阳"_s, 0);
        Database db(m_path);
        const orv::HeldRun run = HoldClassics(db, r, Lexicon());
        const QStringList before = listed(*run.candidates, columnsOf);
        QVERIFY(before.size() > 3);
        {
            orv::CandidateView view(&db);
            view.setHeld(run.candidates);
            view.setQuery(orv::CandidateQuery());
            view.open();
            view.setFlag(2, true);
        }
        QCOMPARE(column(db, u"SELECT Name FROM tName WHERE Flag"_s), QStringList{before[2].section(u'|', 0, 0)});

        const std::shared_ptr<orv::StoreCandidates> again = orv::RestoreHeldRun(
            db, {}, [](Database &file, const orv::RunRecord &record) { return RemakeClassics(file, record, Lexicon()); });
        QVERIFY(again);
        QCOMPARE(listed(*again, columnsOf), before);
        QCOMPARE(listed(*again, [](const orv::CandidateRow &c) { return QString::number(c.flag); }).indexOf(u"1"_s), 2);
        QCOMPARE(sourceOfName(db, *again, u"淑女"_s)->line.title, u"关雎"_s);
        // Without the classics' maker the record gives nothing.
        QVERIFY(!orv::RestoreHeldRun(db));

        orv::GenerationRequest g;
        g.mode = orv::GenerationMode::AnyCombination;
        g.surname = u"欧阳"_s;
        (void)orv::HoldCandidates(db, g);
        const std::shared_ptr<orv::StoreCandidates> other = orv::RestoreHeldRun(
            db, {}, [](Database &, const orv::RunRecord &) -> orv::CandidateStore { throw orv::Error(u"not asked"_s); });
        QVERIFY(other && !other->store().isList());
    }

    // A name from the classics gets the columns and the score a run over the
    // whole dictionary gives the same name, in the same reading unless the
    // line reads it otherwise.
    void sameRowsAsOtherModes()
    {
        ClassicsRequest r = request(u"李"_s);
        r.nameReadingsOnly = true;
        Database db(m_path);
        const orv::HeldRun run = HoldClassics(db, r, Lexicon());
        const QStringList classics = listed(*run.candidates, columnsOf);
        QVERIFY(classics.size() > 10);

        orv::GenerationRequest g;
        g.mode = orv::GenerationMode::AnyCombination;
        g.surname = u"李"_s;
        g.nameReadingsOnly = true;
        orv::Generate(db, g);
        QStringList dictionary = tableRows(db);
        g.mode = orv::GenerationMode::OneByTone;
        for (const int tone : {1, 2, 3, 4}) {
            g.firstTone = tone;
            orv::Generate(db, g);
            dictionary << tableRows(db);
        }
        // A word read as its line reads it (白发 bái fà) is the one row no
        // name-reading run makes.
        for (const QString &row : classics)
            QVERIFY2(dictionary.contains(row) || orv::classics::wordReading(row.section(u'|', 0, 0)),
                     qPrintable(row));
        QVERIFY(std::any_of(classics.cbegin(), classics.cend(),
                            [](const QString &row) { return row.startsWith(u"白发|báifà|"_s); }));
    }

    // Read in two halves at once (a large corpus), the lines give the same
    // names with the same sources and counts, whatever the book.
    void splitReading_data()
    {
        QTest::addColumn<QString>("book");
        QTest::newRow("every book") << QString();
        QTest::newRow("one book") << u"诗经"_s;
    }
    void splitReading()
    {
        QFETCH(QString, book);
        const ClassicsRequest r = request(u"欧阳"_s, 0, book);
        Database db(m_path);
        const auto text = [](const ClassicsNames &found) {
            QStringList out;
            for (const ClassicsName &n : found.names)
                out << u"%1 %2 %3 %4"_s.arg(n.found.pick.given).arg(n.found.line).arg(n.found.lines).arg(n.score);
            return out;
        };
        const ClassicsNames whole = findClassicsNames(db, r, Lexicon());
        const ClassicsNames halves = findClassicsNames(db, r, Lexicon(), {}, nullptr, 1);
        QVERIFY(whole.names.size() > 3);
        QCOMPARE(halves.lines, whole.lines);
        QCOMPARE(text(halves), text(whole));
    }

    // Lines rebuilt since the run: a line without the name is no source.
    void sourceGoneWithItsLine()
    {
        const ClassicsRequest r = request(u"欧阳"_s);
        Database db(m_path);
        const orv::HeldRun run = HoldClassics(db, r, Lexicon());
        const std::optional<CandidateSource> source = sourceOfName(db, *run.candidates, u"淑女"_s);
        QVERIFY(source);
        db.exec(u"UPDATE tPoem SET line = '无关' WHERE id = ?"_s, {source->line.id});
        QVERIFY(!sourceOfName(db, *run.candidates, u"淑女"_s));
        QVERIFY(!sourceOf(db, u"淑女"_s, {source->line.id + 1000, 1}));
    }

    // A stop while the lines are read ends the reading at the next pump and
    // writes the names found so far.
    void stopWhileReading()
    {
        Database db(m_path);
        {
            orv::Transaction many(db);
            PoemWriter writer(db);
            for (int i = 0; i < 5000; ++i)
                writer.add({u"宋词"_s, u"长调"_s, u"某人"_s, i < 4096 ? u"明月"_s : u"清风"_s});
            many.commit();
        }
        const ClassicsRequest r = request(u"李"_s, 2, u"宋词"_s);
        int pumps = 0;
        ClassicsCallbacks callbacks;
        callbacks.pump = [&] { ++pumps; };
        callbacks.stopRequested = [&] { return pumps > 0; };
        qint64 lines = 0;
        callbacks.linesRead = [&lines](qint64 read, qint64) { lines = read; };
        const orv::HeldRun run = HoldClassics(db, r, Lexicon(), callbacks);
        QVERIFY(run.result.stopped);
        QCOMPARE(lines, qint64(4096));
        // The fixture's own 宋词 line (淑女如云) comes first, then 4,095 of 明月.
        QCOMPARE(sorted(names(*run.candidates)), (QStringList{u"明月"_s, u"淑女"_s}));
        QCOMPARE(sourceOfName(db, *run.candidates, u"明月"_s)->lines, 4095);
    }

    // Nothing changes for a surname the dictionary does not know, nor on a
    // file without the classics.
    void refusals()
    {
        Database db(m_path);
        ClassicsRequest r;
        r.surname = u"王"_s;
        QVERIFY_THROWS_EXCEPTION(orv::Error, (void)HoldClassics(db, r, Lexicon()));
        QCOMPARE(column(db, u"SELECT count(*) FROM TXing"_s), QStringList{u"0"_s});
        db.exec(u"DROP TABLE tPoemText; DROP TABLE tPoem"_s);
        r.surname = u"李"_s;
        QVERIFY_THROWS_EXCEPTION(orv::Error, (void)HoldClassics(db, r, Lexicon()));
        QCOMPARE(column(db, u"SELECT count(*) FROM TXing"_s), QStringList{u"0"_s});
        QVERIFY(!sourceOf(db, u"明月"_s, {1, 1}));
    }

private:
    QTemporaryDir m_dir;
    QString m_path;
    int m_files = 0;
};

QTEST_GUILESS_MAIN(TestClassicsGeneration)
#include "tst_classicsgeneration.moc"
