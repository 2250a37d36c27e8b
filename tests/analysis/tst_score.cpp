// The score: obvious pairs in the right order, the SQL function equal to the
// C++ call, and the dictionary's rows read from either edition of tWord.
#include "Database.h"
#include "DictionaryFacts.h"
#include "DictionaryFixture.h"
#include "NameFacts.h"
#include "Score.h"
#include "SqlScore.h"

#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace orv;

namespace {

struct Change
{
    int freqRank = -1; // -1: leave as made
    // common and inauspicious use -1 to leave the value as made, 1 for true and any other
    // non-negative value for false.
    int common = -1;
    int inauspicious = -1;
    // An empty sex or element leaves the character's own value.
    QString sex = {};
    QString element = {};
};

// The given name's facts, with the first character changed as asked.
QList<CharacterFacts> given(const QString &name, const QString &syllables, const Change &change)
{
    QList<CharacterFacts> g = names::facts(name, syllables);
    // Every character's rank is forced to 600 first, so the two names in a pair differ only by the
    // explicit change to the first character. A freqRank of 0 in a change still overrides it.
    for (CharacterFacts &f : g)
        f.freqRank = 600;
    // first() needs a non-empty given name; every row passes at least one character.
    CharacterFacts &first = g.first();
    if (change.freqRank >= 0)
        first.freqRank = change.freqRank;
    if (change.common >= 0)
        first.common = change.common == 1;
    if (change.inauspicious >= 0)
        first.inauspicious = change.inauspicious == 1;
    if (!change.sex.isEmpty())
        first.sex = change.sex;
    if (!change.element.isEmpty())
        first.element = change.element;
    return g;
}

} // namespace

// Registering Change lets the rows carry it as a QTest column.
Q_DECLARE_METATYPE(Change)

class TestScore : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void obviousPairs_data()
    {
        QTest::addColumn<QString>("better");
        QTest::addColumn<QString>("betterSyllables");
        QTest::addColumn<Change>("betterChange");
        QTest::addColumn<QString>("worse");
        QTest::addColumn<QString>("worseSyllables");
        QTest::addColumn<Change>("worseChange");
        QTest::addColumn<QString>("sex");
        QTest::addColumn<QString>("elements");
        QTest::addColumn<int>("margin"); // at least this many points apart

        // The two characters share the reading wei3 and differ only in rank and the common flag.
        QTest::newRow("common above rare") << u"伟"_s << u"wei3"_s << Change{.freqRank = 500, .common = 1} << u"玮"_s << u"wei3"_s
                                          << Change{.freqRank = 4800, .common = 0} << QString() << QString() << 2;
        // Both ranks are set to 0, so only the common flag separates the pair, and this row asks
        // for a wider margin.
        QTest::newRow("rare without ranks") << u"伟"_s << u"wei3"_s << Change{.freqRank = 0, .common = 1} << u"玮"_s << u"wei3"_s
                                           << Change{.freqRank = 0, .common = 0} << QString() << QString() << 5;
        QTest::newRow("inauspicious far below") << u"安"_s << u"an1"_s << Change{} << u"殃"_s << u"yang1"_s
                                               << Change{.inauspicious = 1} << QString() << QString() << 40;
        // Neither character is changed and both read an1, so the gap comes from the characters'
        // own facts.
        QTest::newRow("name character above a plain one") << u"安"_s << u"an1"_s << Change{} << u"鞍"_s << u"an1"_s
                                                          << Change{} << QString() << QString() << 5;
        // Under the surname 范 (fan4), 统 gives fan4 tong3, the sound named in the row.
        QTest::newRow("sounds like 饭桶") << u"涛"_s << u"tao1"_s << Change{} << u"统"_s << u"tong3"_s << Change{}
                                       << QString() << QString() << 25;
        // The wanted sex is set through the options, and each character is tagged with a sex to
        // match or clash with it.
        QTest::newRow("wanted sex") << u"芳"_s << u"fang1"_s << Change{.sex = u"女"_s} << u"刚"_s << u"gang1"_s
                                    << Change{.sex = u"男"_s} << u"女"_s << QString() << 4;
        QTest::newRow("wanted element") << u"海"_s << u"hai3"_s << Change{.element = u"水"_s} << u"凯"_s
                                        << u"kai3"_s << Change{.element = u"木"_s} << QString() << u"水"_s << 4;
    }
    void obviousPairs()
    {
        QFETCH(QString, better);
        QFETCH(QString, betterSyllables);
        QFETCH(Change, betterChange);
        QFETCH(QString, worse);
        QFETCH(QString, worseSyllables);
        QFETCH(Change, worseChange);
        QFETCH(QString, sex);
        QFETCH(QString, elements);
        QFETCH(int, margin);
        // An empty sex column means no sex is wanted; an empty elements column leaves
        // wantedElements unset.
        ScoreOptions options;
        options.wantedSex = sex;
        if (!elements.isEmpty())
            options.wantedElements = {elementFromText(elements)};
        const ScoreContext context(names::facts(u"范"_s, u"fan4"_s), options);
        // Both alone and before a second character.
        for (const QString &second : {QString(), u"明"_s}) {
            // The leading space keeps the second syllable separate from the first.
            const QString syllable = second.isEmpty() ? QString() : u" ming2"_s;
            const ScoreResult good = context.explain(given(better + second, betterSyllables + syllable, betterChange));
            const ScoreResult bad = context.explain(given(worse + second, worseSyllables + syllable, worseChange));
            // Scores are in tenths of a point, so a margin of 2 points requires a gap of at least
            // 20.
            QVERIFY2(good.score >= bad.score + 10 * margin,
                     qPrintable(u"%1%2 %3 vs %4%2 %5"_s.arg(better, second).arg(good.score).arg(worse).arg(bad.score)));
            // Every score must fall within 0 to 1000.
            QVERIFY(good.score <= 1000 && bad.score >= 0);
        }
    }

    // The score is the documented sum: the base, the name model's points and
    // every counted check's, in tenths of a point.
    void scoreIsTheSumOfItsParts()
    {
        ScoreOptions options;
        options.wantedSex = u"女"_s;
        // The five-grids check is enabled explicitly so that its part is counted.
        options.enable(ScorePart::FiveGrids, true);
        const ScoreContext context(names::facts(u"刘"_s, u"liu2"_s), options);
        QList<CharacterFacts> g = names::facts(u"德华"_s, u"de2 hua2"_s);
        // 德 is tagged male while a female name is wanted, which makes SexFit negative.
        g[0].sex = u"男"_s;
        const ScoreResult r = context.explain(g);
        double points = BasePoints;
        for (const PartResult &p : r.parts) {
            QVERIFY(!p.reason.isEmpty());
            // Only counted parts add to the sum; uncounted parts still carry a reason and points.
            if (p.counted)
                points += p.points;
            // NameLike is the only part allowed to add points, up to NameLikePoints; every other
            // part can only deduct.
            QVERIFY(p.part == ScorePart::NameLike ? p.points >= 0 && p.points <= NameLikePoints : p.points <= 0);
        }
        QCOMPARE(r.parts.size(), ScorePartCount);
        // No elements are wanted, so that part is present but not counted.
        QVERIFY(!r.parts[int(ScorePart::WantedElements)].counted);
        QVERIFY(r.parts[int(ScorePart::FiveGrids)].counted);
        QVERIFY(r.parts[int(ScorePart::SexFit)].points < 0); // 德 under 女
        // The sum is clamped to 0–100, scaled to tenths and rounded; for example, 87.34 becomes
        // 873.
        QCOMPARE(r.score, qRound(10 * std::clamp(points, 0.0, 100.0)));
        // The fast path gives the same.
        QCOMPARE(context.score(context.partial(g[0]), context.partial(g[1])), r.score);
    }

    void sqlFunctionEqualsTheCall_data()
    {
        QTest::addColumn<bool>("secondEdition");
        QTest::addColumn<QString>("surname");
        QTest::newRow("first edition, 刘") << false << u"刘"_s;
        QTest::newRow("second edition, 欧阳") << true << u"欧阳"_s;
    }
    void sqlFunctionEqualsTheCall()
    {
        QFETCH(bool, secondEdition);
        QFETCH(QString, surname);
        // Each edition gets its own file, 0.db or 1.db, in m_dir, so the two rows never share a
        // database.
        Database db(m_dir.filePath(QString::number(secondEdition) + u".db"_s), Database::OpenMode::Create);
        fixture::makeDictionary(db, secondEdition);
        const DictionaryFacts facts = DictionaryFacts::load(db);
        ScoreOptions options;
        options.wantedSex = u"男"_s;
        options.wantedElements = {Element::Water};
        // The surname's facts come from the loaded dictionary; 欧阳 yields two characters.
        const ScoreContext context(facts.surname(surname), options);
        // Registration binds name_score on this connection to this context and these facts; the
        // SELECT below depends on it.
        registerScoreFunction(db.handle(), context, facts);

        // The cross join yields every ordered pair, including each character paired with itself.
        // Passing NULL as the second argument scores a one-character given name.
        Statement st = db.prepare(u"SELECT a.ID, b.ID, name_score(a.ID, b.ID), name_score(a.ID, NULL)"
                                  " FROM tWord a, tWord b ORDER BY a.ID, b.ID"_s);
        int pairs = 0;
        QSet<qint64> scores;
        while (st.step()) {
            // Each ID read from tWord is expected to be known to byId, since the result is
            // dereferenced.
            const CharacterPartial a = context.partial(*facts.byId(int(st.int64(0))));
            const CharacterPartial b = context.partial(*facts.byId(int(st.int64(1))));
            QCOMPARE(st.int64(2), qint64(context.score(a, b)));
            QCOMPARE(st.int64(3), qint64(context.score(a)));
            scores.insert(st.int64(2));
            ++pairs;
        }
        // Every ordered pair is visited, so the count is the row count squared.
        QCOMPARE(pairs, int(fixture::rows().size() * fixture::rows().size()));
        QVERIFY(scores.size() > 5); // not one constant

        // An unknown ID on either side, or an argument that is not an integer, must give SQL NULL
        // rather than a score.
        Statement unknown = db.prepare(u"SELECT name_score(999, 1), name_score(1, 999), name_score('x', 1)"_s);
        QVERIFY(unknown.step());
        QVERIFY(unknown.isNull(0) && unknown.isNull(1) && unknown.isNull(2));
    }

    // The facts read ahead on a thread are the file's own; read ahead of
    // another file, or failing, they are read when asked.
    void factsReadAhead_data()
    {
        QTest::addColumn<QString>("ahead"); // the file read ahead, beside the one asked for
        QTest::newRow("this file") << u"ahead.db"_s;
        QTest::newRow("another file") << u"other.db"_s;
        QTest::newRow("a missing file") << u"missing.db"_s;
    }
    void factsReadAhead()
    {
        QFETCH(QString, ahead);
        const QTemporaryDir dir;
        {
            // other.db is a first-edition dictionary with the 华 row removed, so facts read from it
            // would have fewer rows and no 华.
            Database other(dir.filePath(u"other.db"_s), Database::OpenMode::Create);
            fixture::makeDictionary(other, false);
            other.exec(u"DELETE FROM tWord WHERE Word='华'"_s);
        }
        Database db(dir.filePath(u"ahead.db"_s), Database::OpenMode::Create);
        // ahead.db is built as the second edition; its 涵 gloss tells it apart from other.db.
        fixture::makeDictionary(db, true);
        DictionaryFactsCache cache;
        // The read-ahead path is one of three: this file, the other file, or a path never created.
        cache.prefetch(dir.filePath(ahead));
        const DictionaryFacts &facts = cache.facts(db);
        // Whatever was read ahead, the facts returned must be db's own: full row count, 华 present
        // with huá, and the second-edition gloss.
        QCOMPARE(facts.rows().size(), size_t(fixture::rows().size()));
        QVERIFY(facts.nameReading(u"华"_s));
        QCOMPARE(facts.nameReading(u"华"_s)->reading, u"huá"_s);
        QCOMPARE(facts.nameReading(u"涵"_s)->gloss, u"包容"_s); // the second edition's
        // A second request returns the same object, so the facts are kept rather than read again.
        QCOMPARE(&cache.facts(db), &facts);
    }

    void dictionaryFacts_data()
    {
        QTest::addColumn<bool>("secondEdition");
        QTest::addColumn<QString>("hangReading"); // 行's name reading
        QTest::addColumn<QString>("gloss");       // 涵's
        QTest::addColumn<int>("freqRank");        // 涵's
        QTest::addColumn<bool>("rareCommon");     // 璇 counts as common
        QTest::addColumn<QString>("weichi");      // readings of the compound surname 尉迟
        QTest::newRow("first edition") << false << u"háng"_s << u""_s << 0 << false << u"wèi chí"_s;
        QTest::newRow("second edition") << true << u"xíng"_s << u"包容"_s << 2400 << false << u"yù chí"_s;
    }
    void dictionaryFacts()
    {
        QFETCH(bool, secondEdition);
        QFETCH(QString, hangReading);
        QFETCH(QString, gloss);
        QFETCH(int, freqRank);
        QFETCH(bool, rareCommon);
        QFETCH(QString, weichi);
        Database db(m_dir.filePath(u"facts%1.db"_s.arg(secondEdition)), Database::OpenMode::Create);
        fixture::makeDictionary(db, secondEdition);
        const DictionaryFacts facts = DictionaryFacts::load(db);

        QCOMPARE(facts.rows().size(), size_t(fixture::rows().size()));
        // 华 has both a surname reading (huà, checked below) and a name reading; nameReading must
        // pick huá.
        QCOMPARE(facts.nameReading(u"华"_s)->reading, u"huá"_s); // not the surname reading
        QCOMPARE(facts.nameReading(u"行"_s)->reading, hangReading);
        // Characters with several rows still give exactly one name reading each.
        QCOMPARE(facts.nameReadings().size(), 26);               // one per character
        const CharacterFacts *han = facts.nameReading(u"涵"_s);
        QCOMPARE(han->gloss, gloss);
        QCOMPARE(han->freqRank, freqRank);
        QVERIFY(han->common);
        QCOMPARE(han->namingStrokes, 12);
        QCOMPARE(facts.nameReading(u"璇"_s)->common, rareCommon);
        QVERIFY(facts.nameReading(u"死"_s)->inauspicious);
        // byId returns the same pointer that nameReading gives for 涵, whose ID is 12; an unknown
        // ID gives nullptr.
        QCOMPARE(facts.byId(12), han);
        QCOMPARE(facts.byId(999), nullptr);
        // A character absent from the dictionary gives no readings and, below, no surname facts.
        QVERIFY(facts.readings(u"龘"_s).isEmpty());

        QVERIFY(facts.isCompoundSurname(u"欧阳"_s));
        QVERIFY(!facts.isCompoundSurname(u"刘德"_s));
        const QList<CharacterFacts> weichiFacts = facts.surname(u"尉迟"_s);
        QCOMPARE(weichiFacts.size(), 2);
        QCOMPARE(weichiFacts[0].reading + u' ' + weichiFacts[1].reading, weichi);
        // value(0) returns a default CharacterFacts if the list is empty, so a missing surname
        // fails the comparison instead of crashing.
        QCOMPARE(facts.surname(u"华"_s).value(0).reading, u"huà"_s);
        QVERIFY(facts.surname(u"龘"_s).isEmpty());

        // Dictionary order: pyOrder as stored, or pinyin, tone (neutral last), strokes.
        const CharacterFacts *an = facts.nameReading(u"安"_s);
        const CharacterFacts *saddle = facts.nameReading(u"鞍"_s);
        const CharacterFacts *zi = facts.nameReading(u"子"_s);
        // The second edition stores pyOrder directly. The first derives it: 安 and 鞍 share an1, so
        // strokes decide between them, and 子 sorts later by its pinyin.
        if (secondEdition)
            QCOMPARE(an->pyOrder, 1000 - 15);
        else
            QVERIFY(an->pyOrder < saddle->pyOrder && saddle->pyOrder < zi->pyOrder);
    }
};

// Each private slot of TestScore runs as a test without a GUI application.
QTEST_GUILESS_MAIN(TestScore)
#include "tst_score.moc"
