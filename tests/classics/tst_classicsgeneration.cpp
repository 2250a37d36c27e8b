// The 诗词取名 run on a small dictionary and a few lines: the same conditions
// on the characters as the other modes, the same candidate columns and
// score, the earliest book as a name's source with the number of its lines.
#include "ClassicsFixture.h"
#include "ClassicsGeneration.h"
#include "Database.h"
#include "Error.h"
#include "Generator.h"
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
        ClassicsRequest r;
        r.surname = u"李"_s;
        r.book = u"唐诗三百首"_s;
        r.characters = 2;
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
        const ClassicsResult result = GenerateFromClassics(db, request, Lexicon());
        QCOMPARE(sorted(column(db, u"SELECT Name FROM tName"_s)), sorted(names));
        QCOMPARE(result.rows, qint64(names.size()));
        QCOMPARE(result.lines, qint64(1));
        // Every row has its source, on the one line read.
        QCOMPARE(sorted(column(db, u"SELECT s.Name FROM tNameSource s JOIN tName t USING (id)"
                                   " WHERE t.Name = s.Name AND s.poem = (SELECT id FROM tPoem WHERE line = '明月清风')"_s)),
                 sorted(names));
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
        ClassicsRequest r;
        r.surname = u"李"_s;
        r.book = u"论语"_s;
        r.characters = 2;
        r.exclusion[0] = noInauspicious;
        r.nameReadingsOnly = nameReadingsOnly;
        Database db(m_path);
        GenerateFromClassics(db, r, Lexicon());
        QCOMPARE(column(db, u"SELECT Name || ' ' || PY FROM tName ORDER BY Name"_s), rows);
    }

    // 淑女 is in 宋词 (the table's first line), 诗经 and 楚辞: the 诗经 line is
    // its source and it counts three lines. 之 and 于 are function words.
    void sourceAndOrder()
    {
        ClassicsRequest r;
        r.surname = u"欧阳"_s;
        r.characters = 2;
        Database db(m_path);
        const ClassicsResult result = GenerateFromClassics(db, r, Lexicon());
        QCOMPARE(result.lines, qint64(8));
        QCOMPARE(result.surname.word, u"欧阳"_s);
        QCOMPARE(column(db, u"SELECT word FROM TXing"_s), QStringList{u"欧阳"_s});

        orv::Statement shunv = db.prepare(u"SELECT id FROM tName WHERE Name = '淑女'"_s);
        QVERIFY(shunv.step());
        const std::optional<CandidateSource> source = candidateSource(db, shunv.int64(0));
        QVERIFY(source);
        QCOMPARE(source->given, u"淑女"_s);
        QCOMPARE(source->line.book, u"诗经"_s);
        QCOMPARE(source->line.title, u"关雎"_s);
        QCOMPARE(source->line.line, u"窈窕淑女"_s);
        QCOMPARE(source->lines, 3);

        const QStringList names = column(db, u"SELECT Name FROM tName"_s);
        QVERIFY(names.contains(u"子归"_s));
        for (const QString &n : names)
            QVERIFY2(!n.contains(u"之"_s) && !n.contains(u"于"_s), qPrintable(n));
        // Written best first.
        const QStringList scores = column(db, u"SELECT score FROM tName ORDER BY id"_s);
        for (qsizetype i = 1; i < scores.size(); ++i)
            QVERIFY(scores[i - 1].toInt() >= scores[i].toInt());
    }

    // A name from the classics gets the columns and the score a run over the
    // whole dictionary gives the same name, in the same reading unless the
    // line reads it otherwise.
    void sameRowsAsOtherModes()
    {
        ClassicsRequest r;
        r.surname = u"李"_s;
        r.nameReadingsOnly = true;
        Database db(m_path);
        GenerateFromClassics(db, r, Lexicon());
        const QString rows = u"SELECT Name||'|'||PY||'|'||YD||'|'||py1||'|'||wuxing||'|'||strokes||'|'||fnORln"
                             "||'|'||sex||'|'||xiong||'|'||score FROM tName"_s;
        const QStringList classics = column(db, rows);
        QVERIFY(classics.size() > 10);

        orv::GenerationRequest g;
        g.mode = orv::GenerationMode::AnyCombination;
        g.surname = u"李"_s;
        g.nameReadingsOnly = true;
        orv::Generate(db, g);
        QStringList dictionary = column(db, rows);
        g.mode = orv::GenerationMode::OneByTone;
        for (const int tone : {1, 2, 3, 4}) {
            g.firstTone = tone;
            orv::Generate(db, g);
            dictionary << column(db, rows);
        }
        // A word read as its line reads it (白发 bái fà) is the one row no
        // name-reading run makes.
        for (const QString &row : classics)
            QVERIFY2(dictionary.contains(row) || orv::classics::wordReading(row.section(u'|', 0, 0)),
                     qPrintable(row));
        QVERIFY(std::any_of(classics.cbegin(), classics.cend(),
                            [](const QString &row) { return row.startsWith(u"白发|báifà|"_s); }));
    }

    // A source belongs to its row: another run empties the sources, and a row
    // whose name is not the source's, or whose line no longer holds it, shows none.
    void sourceBelongsToItsRow()
    {
        ClassicsRequest r;
        r.surname = u"李"_s;
        Database db(m_path);
        GenerateFromClassics(db, r, Lexicon());
        const QStringList ids = column(db, u"SELECT id FROM tName"_s);
        QVERIFY(!ids.isEmpty());
        QVERIFY(candidateSource(db, ids.first().toLongLong()));
        db.exec(u"UPDATE tName SET Name = '别名' WHERE id = ?"_s, {ids.first().toLongLong()});
        QVERIFY(!candidateSource(db, ids.first().toLongLong()));
        // Lines rebuilt since the run: a line without the name is no source.
        const qint64 second = ids.at(1).toLongLong();
        QVERIFY(candidateSource(db, second));
        db.exec(u"UPDATE tPoem SET line = '无关' WHERE id = (SELECT poem FROM tNameSource WHERE id = ?)"_s, {second});
        QVERIFY(!candidateSource(db, second));

        orv::GenerationRequest g;
        g.mode = orv::GenerationMode::AnyCombination;
        g.surname = u"李"_s;
        orv::Generate(db, g);
        QCOMPARE(column(db, u"SELECT count(*) FROM tNameSource"_s), QStringList{u"0"_s});
        for (const QString &id : ids)
            QVERIFY(!candidateSource(db, id.toLongLong()));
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
        ClassicsRequest r;
        r.surname = u"李"_s;
        r.book = u"宋词"_s;
        r.characters = 2;
        int pumps = 0;
        ClassicsCallbacks callbacks;
        callbacks.pump = [&] { ++pumps; };
        callbacks.stopRequested = [&] { return pumps > 0; };
        const ClassicsResult result = GenerateFromClassics(db, r, Lexicon(), callbacks);
        QVERIFY(result.stopped);
        QCOMPARE(result.lines, qint64(4096));
        // The fixture's own 宋词 line (淑女如云) comes first, then 4,095 of 明月.
        QCOMPARE(sorted(column(db, u"SELECT Name FROM tName"_s)), (QStringList{u"明月"_s, u"淑女"_s}));
        QCOMPARE(column(db, u"SELECT lines FROM tNameSource WHERE Name = '明月'"_s), QStringList{u"4095"_s});
    }

    // Nothing changes for a surname the dictionary does not know, nor on a
    // file without the classics.
    void refusals()
    {
        Database db(m_path);
        ClassicsRequest r;
        r.surname = u"王"_s;
        QVERIFY_THROWS_EXCEPTION(orv::Error, GenerateFromClassics(db, r, Lexicon()));
        QCOMPARE(column(db, u"SELECT count(*) FROM TXing"_s), QStringList{u"0"_s});
        db.exec(u"DROP TABLE tPoemText; DROP TABLE tPoem"_s);
        r.surname = u"李"_s;
        QVERIFY_THROWS_EXCEPTION(orv::Error, GenerateFromClassics(db, r, Lexicon()));
        QCOMPARE(column(db, u"SELECT count(*) FROM TXing"_s), QStringList{u"0"_s});
        QVERIFY(!candidateSource(db, 1));
    }

private:
    QTemporaryDir m_dir;
    QString m_path;
    int m_files = 0;
};

QTEST_GUILESS_MAIN(TestClassicsGeneration)
#include "tst_classicsgeneration.moc"
