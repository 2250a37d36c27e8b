/*
 * Tests that the in-memory CandidateStore gives what the generator writes into tName: the same
 * rows column by column, the same orders, searches and lookups, whether built from a generation
 * request or from a list of names. Each test starts from a fresh dictionary file made in init,
 * fills tName with orv::Generate where it needs a reference, and compares the store with SQL over
 * that table. generatedOrder turns tName ids into candidate numbers, so both sides are compared as
 * numbers. Further tests cover stop callbacks during builds and order preparation, the pair score
 * tables against the scoring context, LargeVector, and the chosen marks.
 */
#include "StoreFixture.h"
#include "../common/QueryText.h"

#include "CandidateQuery.h"
#include "CandidateStore.h"
#include "Database.h"
#include "DictionaryFacts.h"
#include "Exclusion.h"
#include "Generator.h"
#include "TableGenerator.h"
#include "NameLists.h"
#include "Schema.h"
#include "Score.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using orv::CandidateStore;
using orv::Database;
using orv::GenerationMode;
using Order = orv::CandidateOrder;
using namespace storefixture;

// Registering the request and order types lets the data functions hand them to QFETCH as table
// columns.
Q_DECLARE_METATYPE(orv::GenerationRequest)
Q_DECLARE_METATYPE(orv::CandidateOrder)

namespace {

// Characters whose score parts vary every way: sounds from the teasing list
// (and the surname's), every tone, strokes and naming strokes across the
// writing and five-grid steps, ranks, sexes, elements, inauspicious ones; one
// character doubled with the same reading and with another.
QList<orv::CharacterFacts> scoringCharacters()
{
    // The first two sounds are the surname's, so characters 0 and 1 carry them and
    // pairScoresEqualScore uses those two as the surname.
    QStringList sounds = {u"ou"_s, u"yang"_s, u"li"_s, u"si"_s, u"shi"_s, u"zhang"_s, u"wei"_s, u"an"_s};
    // QList::mid gives at most twelve entries, and fewer if the list is shorter; each key is split
    // at spaces, so a key of several syllables adds each one as a sound.
    for (const orv::SoundEntry &e : orv::NameLists::shipped().teasing().mid(0, 12))
        sounds << e.key.split(u' ');
    // A null QString stands for a character with no sex, just as the last entry of elements stands
    // for one with no element.
    const QStringList sexes = {QString(), u"男"_s, u"女"_s};
    const QStringList elements = {u"金"_s, u"木"_s, u"水"_s, u"火"_s, u"土"_s, QString()};
    QList<orv::CharacterFacts> out;
    // Each field cycles with its own period, so the 64 characters mix the parts. For k=10: tone 0,
    // strokes 2+70%30=12, naming strokes 12+10%3=13, element 土, sex 男, freqRank 3970, nameRank
    // 530, not common, not inauspicious.
    for (int k = 0; k < 64; ++k) {
        orv::CharacterFacts c;
        // The characters are 64 consecutive code points starting at 0x4E00, so each word is
        // distinct.
        c.word = QString(QChar(0x4E00 + k));
        c.toneless = sounds[k % sounds.size()];
        c.reading = c.toneless;
        // The tones cover 0 to 4 in turn.
        c.tone = k % 5;
        // Strokes run from 2 to 31.
        c.strokes = 2 + (k * 7) % 30;
        // Every fourth character has zero naming strokes. The others have their strokes plus 0, 1
        // or 2.
        c.namingStrokes = k % 4 ? c.strokes + k % 3 : 0;
        c.element = elements[k % elements.size()];
        // k = 0, 11, 22, 33, 44 and 55 are inauspicious.
        c.inauspicious = k % 11 == 0;
        c.sex = sexes[k % sexes.size()];
        // Every sixth character has a zero frequency rank, and every fourth a zero name rank.
        c.freqRank = k % 6 ? (k * 397) % 6000 : 0;
        c.nameRank = k % 4 ? (k * 53) % 1500 : 0;
        c.common = k % 2;
        out << c;
    }
    // Two copies of character 10 are appended, giving 66 in all. The first is identical. The
    // second changes only the toneless sound to "hang" and keeps reading as it was.
    orv::CharacterFacts again = out[10];
    out << again;
    again.toneless = u"hang"_s;
    out << again;
    return out;
}

// This marker stands for a null cell, so a null and an empty string render differently in compared
// rows.
const QString Null = u"∅"_s;

// Each order of the grid with the ORDER BY that gives it over tName (then id).
QList<std::pair<Order, QString>> gridOrders()
{
    // generatedOrder appends ", id" to each clause, so ties fall back to table order. Table, Name
    // and Py all lead with pyKey.
    return {{Order::Table, u"pyKey"_s},   {Order::Name, u"pyKey, Name"_s}, {Order::Py, u"pyKey, py"_s},
            {Order::Wuxing, u"wuxing"_s}, {Order::Strokes, u"strokes"_s},  {Order::Score, u"score desc"_s},
            {Order::Py1, u"py1"_s},       {Order::Xiong, u"xiong"_s}};
}

QString cell(const QVariant &v)
{
    // A null QVariant becomes the marker. Any other value becomes its string.
    return v.isNull() ? Null : v.toString();
}

QString storeRow(const orv::StoreRow &r)
{
    // The columns match, in the same order, the SELECT in generated(), so a store row and a tName
    // row give identical strings. Flag and id are left out.
    return QStringList{cell(r.name), cell(r.py), cell(r.yd), cell(r.py1), cell(r.wuxing), cell(r.strokes),
                       cell(r.fnORln), cell(r.sex), cell(r.xiong), cell(r.pyKey), cell(r.score)}
        .join(u'|');
}

} // namespace

// Every test slot runs against m_db, which init recreates. Tests that need the generator's rows
// call orv::Generate themselves.
class TestStore : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // The dictionary file. orv::Generate writes tName here, and the stores are built from it.
    Database m_db;

    // The generator's rows in the given order, each as the store shows one.
    QStringList generated(const QString &order)
    {
        // Each row comes back as one '|'-joined string, with nulls shown as the same marker
        // storeRow uses.
        return rowsOf(m_db, u"SELECT Name,PY,YD,py1,wuxing,strokes,fnORln,sex,xiong,pyKey,score FROM tName ORDER BY "_s + order,
                      Null);
    }

    // tName's ids in an order (with its ties in id order), as candidate numbers:
    // the store numbers the candidates in the table's id order.
    QList<qint64> generatedOrder(const QString &order, const QString &where = u"1"_s,
                                 const QVariantList &params = {})
    {
        // tName ids need not start at 0 or be contiguous. The first pass numbers them 0, 1, 2… in
        // id order, so ids 5, 9 and 12 become 0, 1 and 2.
        orv::Statement ids = m_db.prepare(u"SELECT id FROM tName ORDER BY id"_s);
        QHash<qint64, qint64> number;
        while (ids.step())
            number.insert(ids.int64(0), number.size());
        // %1 is the filter (the default "1" keeps every row) and %2 the order. The trailing id
        // breaks ties in table order.
        orv::Statement st = m_db.prepare(u"SELECT id FROM tName WHERE %1 ORDER BY %2, id"_s.arg(where, order));
        st.bindAll(params);
        QList<qint64> out;
        while (st.step())
            out << number.value(st.int64(0));
        return out;
    }

    // The store's candidate numbers listed position by position in the given order. The
    // store.size() positions cover every candidate.
    static QList<qint64> inOrder(const CandidateStore &store, Order order)
    {
        QList<qint64> out;
        for (qint64 p = 0; p < store.size(); ++p)
            out << store.candidateAt(order, p);
        return out;
    }

    // Turns select's vector of candidate numbers into a QList, so it can be compared with
    // generatedOrder.
    static QList<qint64> asList(const std::vector<quint32> &v) { return QList<qint64>(v.cbegin(), v.cend()); }

    // Requests across the modes and filters, for the tests that compare with the generator.
    static void requests()
    {
        QTest::addColumn<orv::GenerationRequest>("request");
        QTest::newRow("one character") << request(GenerationMode::OneByTone, 2);
        // Only 乜 and 昊 have tone 4 in the fixture. They carry null strokes, element, fnORln and
        // xiong.
        QTest::newRow("one character, rows with nulls") << request(GenerationMode::OneByTone, 4);
        orv::GenerationRequest oneWanted = request(GenerationMode::OneByTone, 1);
        oneWanted.filters.wantedElements = {u"火"_s};
        QTest::newRow("one character, wanted fire") << oneWanted;
        QTest::newRow("two by tones") << request(GenerationMode::TwoByTones, 2, u"1"_s);
        QTest::newRow("two by tones, second of tone 4") << request(GenerationMode::TwoByTones, 1, u"4"_s);
        // A second-tone box that is not a number. The test only asks that the store does whatever
        // the generator does with it.
        QTest::newRow("two by tones, bad second box") << request(GenerationMode::TwoByTones, 2, u"x"_s);
        orv::GenerationRequest fixed = request(GenerationMode::TwoByTones, 2, u"1"_s);
        fixed.filters.fixedCharacter = u"行"_s;
        fixed.filters.fixedPosition = 2;
        // 行 has two readings, so a fixed second character yields rows for both.
        QTest::newRow("two by tones, fixed second in all readings") << fixed;
        QTest::newRow("any combination") << request(GenerationMode::AnyCombination);
        orv::GenerationRequest boxes = request(GenerationMode::AnyCombination);
        boxes.exclusion[0] = true; // 去凶
        boxes.exclusion[2] = true; // 去男
        boxes.exclusion[7] = true; // 去火
        QTest::newRow("any, exclusion boxes") << boxes;
        orv::GenerationRequest filters = request(GenerationMode::AnyCombination);
        filters.filters.wantedElements = {u"水"_s, u"土"_s};
        filters.filters.commonOnly = true;
        // A wanted sex, common characters only and a blocked character all narrow the combinations
        // at once.
        filters.filters.sex = u"女"_s;
        filters.filters.blocked = {u"晨"_s};
        QTest::newRow("any, wanted elements, common, sex, blocked") << filters;
        orv::GenerationRequest readings = request(GenerationMode::AnyCombination);
        // Only 行 háng has nameReading 0 in the fixture, so this drops that reading.
        readings.nameReadingsOnly = true;
        readings.fiveGridsInScore = true;
        QTest::newRow("any, name readings, five grids in the score") << readings;
    }

private slots:
    // The temporary directory lives as long as the test object, so the file from the previous test
    // is removed before makeDictionary creates it again.
    void init()
    {
        QVERIFY(m_dir.isValid());
        QFile::remove(m_dir.filePath(u"data.db"_s));
        makeDictionary(m_db, m_dir.filePath(u"data.db"_s));
    }
    // Closing the file lets the next init remove and recreate it.
    void cleanup() { m_db.close(); }

    // Row by row in dictionary order, every column as the generator writes it.
    void sameRowsAsGenerator_data() { requests(); }
    // The first comparison proves that tName's id order equals pyKey order. Store rows are then
    // read by candidate number and must match tName row for row.
    void sameRowsAsGenerator()
    {
        QFETCH(orv::GenerationRequest, request);
        orv::Generate(m_db, request);
        const QStringList expected = generated(u"pyKey, id"_s);
        QCOMPARE(generated(u"id"_s), expected); // the table's order is the pinyin order
        const CandidateStore store = CandidateStore::build(m_db, request);
        QStringList got;
        for (qint64 i = 0; i < store.size(); ++i)
            got << storeRow(store.row(i));
        QCOMPARE(got, expected);
    }

    // Each order is "order by <column>, id" over the generator's table.
    void orders_data()
    {
        QTest::addColumn<orv::GenerationRequest>("request");
        QTest::addColumn<Order>("order");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("change"); // to the dictionary first
        // Each grid order is tried over five requests: the three modes, plus any combination and
        // one character with a wanted element.
        for (const auto &[order, column] : gridOrders()) {
            QTest::addRow("any combination, by %s", qPrintable(column))
                << request(GenerationMode::AnyCombination) << order << column << QString();
            QTest::addRow("one character, by %s", qPrintable(column))
                << request(GenerationMode::OneByTone, 2) << order << column << QString();
            QTest::addRow("two by tones, by %s", qPrintable(column))
                << request(GenerationMode::TwoByTones, 2, u"4"_s) << order << column << QString();
            // First rows with and without a wanted element: blocks over every
            // second row and over the wanted ones; one character: empty blocks.
            orv::GenerationRequest wanted = request(GenerationMode::AnyCombination);
            // Only 阳, 昂, 丹 and 晨 are fire, so some rows meet the wanted element and some do not.
            wanted.filters.wantedElements = {u"火"_s};
            QTest::addRow("any, wanted fire, by %s", qPrintable(column)) << wanted << order << column << QString();
            // The same filters in one-character mode.
            wanted.mode = GenerationMode::OneByTone;
            QTest::addRow("one character, wanted fire, by %s", qPrintable(column))
                << wanted << order << column << QString();
        }
        // An element text that begins another: the joined texts are compared.
        QTest::newRow("any combination, by elements one of which begins another")
            << request(GenerationMode::AnyCombination) << Order::Wuxing << u"wuxing"_s
            << u"UPDATE tWord SET wuxing='土金' WHERE Word='吖'"_s;
        // Renaming 乜 to 欧阳 makes one dictionary row two characters long, so names of different
        // lengths meet in the Name order.
        QTest::newRow("any combination, by name with a two-character row")
            << request(GenerationMode::AnyCombination) << Order::Name << u"pyKey, Name"_s
            << u"UPDATE tWord SET Word='欧阳' WHERE Word='乜'"_s;
    }
    // The change is applied before Generate and build, so both see the same dictionary.
    void orders()
    {
        QFETCH(orv::GenerationRequest, request);
        QFETCH(Order, order);
        QFETCH(QString, column);
        QFETCH(QString, change);
        if (!change.isEmpty())
            m_db.exec(change);
        orv::Generate(m_db, request);
        CandidateStore store = CandidateStore::build(m_db, request);
        // An order is prepared and must be reported as present before candidateAt is read for it.
        QVERIFY(store.size() > 0);
        QVERIFY(store.prepareOrder(order));
        QVERIFY(store.hasOrder(order));
        // Position by position, the store's order must equal tName's ORDER BY column, id.
        QCOMPARE(inOrder(store, order), generatedOrder(column));
    }

    // A list's names (the classics' run): one and two characters together,
    // in an order of their own. Numbered in dictionary order with the rows
    // the joins of tWord give them, and every order is "order by <column>,
    // id" over those rows written in that order.
    void listOrders_data()
    {
        QTest::addColumn<Order>("order");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("change"); // to the dictionary first
        // The Table order is left out here: for a list it follows the list's own lines, which the
        // test checks separately.
        for (const auto &[order, column] : gridOrders())
            if (order != Order::Table) // a list's table order is its own (below)
                QTest::addRow("by %s", qPrintable(column)) << order << column << QString();
        QTest::newRow("by elements one of which begins another") << Order::Wuxing << u"wuxing"_s
            << u"UPDATE tWord SET wuxing='土金' WHERE Word='吖'"_s;
        QTest::newRow("by name with a two-character row") << Order::Name << u"pyKey, Name"_s
            << u"UPDATE tWord SET Word='欧阳' WHERE Word='乜'"_s;
    }
    // The list is laid into tName by hand, in candidate order, so the comparison uses SQL joins
    // instead of the generator.
    void listOrders()
    {
        QFETCH(Order, order);
        QFETCH(QString, column);
        QFETCH(QString, change);
        if (!change.isEmpty())
            m_db.exec(change);
        // Every row alone and with a few others, in a scrambled order; the
        // list's place of each is its source's line.
        QList<qint64> ids;
        // IDs are read from tWord, so an inserted or renumbered row is still picked up.
        for (orv::Statement st = m_db.prepare(u"SELECT ID FROM tWord ORDER BY ID"_s); st.step();)
            ids << st.int64(0);
        // Each ListedName holds a first tWord ID, a second ID (0 for a single character) and the
        // line where it was found; each line is its index in the list.
        std::vector<CandidateStore::ListedName> list;
        for (qsizetype i = 0; i < ids.size(); ++i) {
            // With the fixture's 12 rows and i=0, this adds ids[0] alone, then pairs ids[0] with
            // every row, because (j*5)%12 visits all twelve indexes. Larger i steps j by 2 or 3
            // and gives fewer pairs.
            list.push_back({int(ids[(i * 5) % ids.size()]), 0, {qint64(list.size()), 1}});
            for (qsizetype j = 0; j < ids.size(); j += 1 + i % 3)
                list.push_back({int(ids[(i * 7) % ids.size()]), int(ids[(j * 5 + i) % ids.size()]), {qint64(list.size()), 2}});
        }
        // A name twice (two readings of its text) and one of a row the dictionary lacks.
        CandidateStore::ListedName again = list[3];
        again.found.line = qint64(list.size());
        list.push_back(again);
        // ID 99999 is not in tWord. The size check below expects this entry to be dropped and
        // every other one kept.
        list.push_back({99999, 0, {0, 0}});
        const orv::DictionaryFacts facts = orv::DictionaryFacts::load(m_db);
        // The score context uses the surname 欧阳 with default options, taken from the same file's
        // facts.
        const orv::ScoreContext score(facts.surname(u"欧阳"_s), orv::ScoreOptions(), facts.nameModel());
        CandidateStore store = CandidateStore::fromList(m_db, list, score, facts);
        QCOMPARE(store.size(), qint64(list.size() - 1));
        QVERIFY(store.isList());

        // The list's own order holds its names in their places.
        QHash<qint64, size_t> placeOf;
        // Walking the Table order, each position's candidate must be found at that line. So the
        // list order is line order, and the duplicate has its own place.
        for (qint64 k = 0; k < store.size(); ++k) {
            const qint64 c = store.candidateAt(Order::Table, k);
            QCOMPARE(store.foundIn(c)->line, qint64(k));
            placeOf.insert(c, size_t(k));
        }
        // Each candidate has exactly one place, so placeOf can map a candidate number back to its
        // list entry.
        QCOMPARE(placeOf.size(), qsizetype(store.size()));
        // Each candidate's row as the joins of its tWord rows give it, laid
        // down in candidate order; the score as the store gives it.
        orv::Statement pair = m_db.prepare(
            u"INSERT INTO tName(Name,PY,YD,py1,wuxing,strokes,fnORln,sex,xiong,pyKey,score)"
            " SELECT coalesce(a.Word,'')||b.Word, coalesce(a.PY,'')||b.PY, coalesce(CAST(a.YD AS TEXT),'')||CAST(b.YD AS TEXT),"
            " coalesce(a.PY1,'')||b.PY1, coalesce(a.wuxing,'')||b.wuxing, coalesce(a.strokes,0)+b.strokes,"
            " coalesce(a.fnORln,'')||b.fnORln, coalesce(a.sex,'')||b.sex, coalesce(a.xiong,'')+b.xiong, ?3, ?4"
            " FROM tWord a, tWord b WHERE a.ID=?1 AND b.ID=?2"_s);
        // Single rows keep strokes as they are, null for 乜, and make an empty xiong null. In the
        // pair statement above, columns are joined as text but strokes are summed, and xiong uses
        // SQLite's numeric +. pyKey and score are bound from the store.
        orv::Statement single = m_db.prepare(
            u"INSERT INTO tName(Name,PY,YD,py1,wuxing,strokes,fnORln,sex,xiong,pyKey,score)"
            " SELECT coalesce(Word,''), coalesce(PY,''), coalesce(CAST(YD AS TEXT),''), coalesce(PY1,''),"
            " coalesce(wuxing,''), strokes, coalesce(fnORln,''), coalesce(sex,''), nullif(coalesce(xiong,''),''), ?2, ?3"
            " FROM tWord WHERE ID=?1"_s);
        // tName is emptied first, so the new rows get ids in candidate order and generated("id")
        // lists them in that order.
        m_db.exec(u"DELETE FROM tName"_s);
        // pyKey must never fall from one candidate to the next, because candidates are numbered in
        // pinyin order.
        QVariant lastKey;
        for (qint64 c = 0; c < store.size(); ++c) {
            const CandidateStore::ListedName &n = list[placeOf.value(c)];
            const orv::StoreRow row = store.row(c);
            QVERIFY(!lastKey.isValid() || row.pyKey.toLongLong() >= lastKey.toLongLong());
            lastKey = row.pyKey;
            // A zero second ID marks a one-character name.
            if (n.secondId)
                pair.bindAll({n.firstId, n.secondId, row.pyKey, row.score}).exec();
            else
                single.bindAll({n.firstId, row.pyKey, row.score}).exec();
        }
        QStringList got;
        for (qint64 c = 0; c < store.size(); ++c)
            got << storeRow(store.row(c));
        // pyKey and score were copied from the store, so this checks every other column against
        // the joins.
        QCOMPARE(got, generated(u"id"_s));
        QVERIFY(store.prepareOrder(order));
        // After the rows are laid down, each order must again be ORDER BY column, id over them.
        QCOMPARE(inOrder(store, order), generatedOrder(column));
    }

    // A build told to stop keeps nothing; the next one is whole.
    void orderStops()
    {
        // The store is built before tName is filled. tName is generated only at the end, for the
        // comparison.
        const orv::GenerationRequest r = request(GenerationMode::AnyCombination);
        CandidateStore store = CandidateStore::build(m_db, r);
        QList<int> seen;
        // The callback refuses at its first report. prepareOrder must fail and keep no order.
        QVERIFY(!store.prepareOrder(Order::Strokes, [&seen](int permille) {
            seen << permille;
            return false;
        }));
        QVERIFY(!seen.isEmpty());
        QVERIFY(!store.hasOrder(Order::Strokes));
        seen.clear();
        // A full run must succeed and end its reports at 1000.
        QVERIFY(store.prepareOrder(Order::Strokes, [&seen](int permille) {
            seen << permille;
            return true;
        }));
        QVERIFY(store.hasOrder(Order::Strokes));
        QCOMPARE(seen.last(), 1000);
        // Only now does tName hold the generator's rows to compare against.
        orv::Generate(m_db, r);
        QCOMPARE(inOrder(store, Order::Strokes), generatedOrder(u"strokes"_s));
    }

    // The grid's search clause over the generator's table, text by text.
    void search_data()
    {
        QTest::addColumn<orv::GenerationRequest>("request");
        QTest::addColumn<QString>("text");
        // The texts cover case, pinyin with and without tones across the character join,
        // characters, elements, quotes, LIKE wildcards taken literally, an overlong text and a
        // text no row holds.
        const QList<std::pair<const char *, QString>> texts = {
            {"one letter", u"n"_s},
            {"upper-case letters", u"AN"_s},
            {"toneless pinyin across the join", u"anbo"_s},
            {"toned pinyin across the join", u"ngb"_s},
            {"toned syllable", u"áng"_s},
            {"one character", u"行"_s},
            {"two characters across the join", u"安博"_s},
            {"the surname's two characters", u"欧阳"_s},
            {"elements across the join", u"土火"_s},
            {"element of a row without one", u"金"_s},
            {"element beside a second without one", u"土"_s},
            {"a quote", u"a'"_s},
            {"LIKE's wildcards stand for themselves", u"a_"_s},
            {"a percent sign", u"%"_s},
            {"longer than any name", u"anganganganganganganganganganganganganganganganganganganganganganganganganang"_s},
            {"nothing holds it", u"zz"_s},
        };
        orv::GenerationRequest wanted = request(GenerationMode::AnyCombination);
        wanted.filters.wantedElements = {u"火"_s};
        // Each text is tried with three requests: any combination, any combination with fire
        // wanted, and one character.
        for (const auto &[name, text] : texts) {
            QTest::addRow("any combination, %s", name) << request(GenerationMode::AnyCombination) << text;
            QTest::addRow("any, wanted fire, %s", name) << wanted << text;
            QTest::addRow("one character, %s", name) << request(GenerationMode::OneByTone, 2) << text;
        }
    }
    // The expected candidates come from CandidateQuery's own WHERE conditions and parameters over
    // tName, listed in id order.
    void search()
    {
        QFETCH(orv::GenerationRequest, request);
        QFETCH(QString, text);
        orv::Generate(m_db, request);
        const CandidateStore store = CandidateStore::build(m_db, request);
        // search returns a set. select lists it in Table order, and count must equal the rows SQL
        // finds.
        const orv::CandidateSet found = store.search(text);
        // The grid's own search clause over the generator's rows.
        orv::CandidateQuery grid;
        grid.search = text;
        const QList<qint64> expected = generatedOrder(u"id"_s, grid.conditions().join(u" AND "_s), grid.params());
        QCOMPARE(asList(store.select(Order::Table, found)), expected);
        QCOMPARE(found.count(), qint64(expected.size()));
    }

    // The best-first order's tables give every pair the score the analysis
    // gives it, whatever counts.
    void pairScoresEqualScore_data()
    {
        QTest::addColumn<QString>("sex");
        QTest::addColumn<QStringList>("elements");
        QTest::addColumn<bool>("fiveGrids");
        QTest::newRow("default parts") << QString() << QStringList() << false;
        QTest::newRow("a wanted sex") << u"女"_s << QStringList() << false;
        QTest::newRow("wanted elements") << QString() << QStringList{u"水"_s, u"木"_s} << false;
        QTest::newRow("five grids") << QString() << QStringList() << true;
        QTest::newRow("everything") << u"男"_s << QStringList{u"火"_s} << true;
    }
    // Synthetic characters are scored under the options of each data row, without a dictionary
    // file.
    void pairScoresEqualScore()
    {
        QFETCH(QString, sex);
        QFETCH(QStringList, elements);
        QFETCH(bool, fiveGrids);
        const QList<orv::CharacterFacts> characters = scoringCharacters();
        orv::ScoreOptions options = orv::scoreOptionsFor(elements, fiveGrids);
        options.wantedSex = sex;
        // The context takes characters 0 and 1, sounded ou and yang, as the surname.
        const orv::ScoreContext context(characters.mid(0, 2), options); // 欧阳's sounds
        std::vector<orv::CharacterPartial> partials;
        for (const orv::CharacterFacts &c : characters)
            partials.push_back(context.partial(c));
        // PairScores builds its tables once from the context and the partials. Each entry is then
        // checked against context.score.
        const orv::PairScores pairs(context, partials);
        QStringList differ;
        // All 66×66 ordered pairs are checked, including a character with itself and the two
        // copies of character 10.
        for (size_t a = 0; a < partials.size(); ++a)
            for (size_t b = 0; b < partials.size(); ++b)
                if (const int want = context.score(partials[a], partials[b]); pairs.score(a, b) != want)
                    differ << u"%1 %2: %3, not %4"_s.arg(characters[int(a)].toneless, characters[int(b)].toneless)
                                  .arg(pairs.score(a, b))
                                  .arg(want);
        QCOMPARE(differ, QStringList());
        // A first character's row at once, the seconds ascending as a block
        // holds them, and in any order.
        std::vector<quint16> seconds(partials.size());
        for (size_t b = 0; b < seconds.size(); ++b)
            seconds[b] = quint16(b);
        // Pass 1 reverses the seconds, so the batch must not rely on ascending input.
        for (int pass = 0; pass < 2; ++pass) {
            if (pass == 1)
                std::reverse(seconds.begin(), seconds.end());
            for (size_t a = 0; a < partials.size(); ++a) {
                std::vector<int> got(seconds.size());
                pairs.scores(a, seconds.data(), seconds.size(), got.data());
                for (size_t i = 0; i < seconds.size(); ++i)
                    if (got[i] != pairs.score(a, seconds[i]))
                        differ << u"row %1 %2: %3"_s.arg(a).arg(seconds[i]).arg(got[i]);
            }
        }
        QCOMPARE(differ, QStringList());
    }

    // A candidate found by its name and pinyin is the generator's row of
    // them; a name that is no candidate is not found.
    void find_data()
    {
        // Each row gives a request, a name, its toned pinyin and whether the generator has that
        // candidate.
        QTest::addColumn<orv::GenerationRequest>("request");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("py");
        QTest::addColumn<bool>("found");
        const orv::GenerationRequest any = request(GenerationMode::AnyCombination);
        QTest::newRow("two characters") << any << u"博丹"_s << u"bódān"_s << true;
        QTest::newRow("a doubled name") << any << u"晨晨"_s << u"chénchén"_s << true;
        QTest::newRow("first character, one reading") << any << u"行博"_s << u"xíngbó"_s << true;
        QTest::newRow("first character, the other reading") << any << u"行博"_s << u"hángbó"_s << true;
        QTest::newRow("second character, the other reading") << any << u"博行"_s << u"bóháng"_s << true;
        // 行行 read with two different readings, háng then xíng.
        QTest::newRow("both polyphonic") << any << u"行行"_s << u"hángxíng"_s << true;
        // 行 has only xíng and háng, so hàng matches no row.
        QTest::newRow("a reading the character lacks") << any << u"行博"_s << u"hàngbó"_s << false;
        QTest::newRow("pinyin of another name") << any << u"博丹"_s << u"bódan"_s << false;
        // Any combination makes only two-character names.
        QTest::newRow("one character among two") << any << u"博"_s << u"bó"_s << false;
        QTest::newRow("three characters") << any << u"博丹丹"_s << u"bódāndān"_s << false;
        QTest::newRow("nothing") << any << QString() << QString() << false;
        const orv::GenerationRequest tones = request(GenerationMode::TwoByTones, 2, u"1"_s);
        QTest::newRow("two by tones, kept") << tones << u"博丹"_s << u"bódān"_s << true;
        // 丹 has tone 1, but the request wants the first character in tone 2.
        QTest::newRow("two by tones, first of another tone") << tones << u"丹博"_s << u"dānbó"_s << false;
        orv::GenerationRequest wanted = request(GenerationMode::AnyCombination);
        wanted.filters.wantedElements = {u"火"_s};
        // 博 is water and 丹 fire, so one wanted element in the second character is enough.
        QTest::newRow("wanted element in the second only") << wanted << u"博丹"_s << u"bódān"_s << true;
        // 博 and 行 are both water.
        QTest::newRow("wanted element in neither") << wanted << u"博行"_s << u"bóxíng"_s << false;
        const orv::GenerationRequest one = request(GenerationMode::OneByTone, 2);
        QTest::newRow("one character") << one << u"博"_s << u"bó"_s << true;
        QTest::newRow("one character, the other reading") << one << u"行"_s << u"háng"_s << true;
        // 丹 has tone 1, not the requested 2.
        QTest::newRow("one character of another tone") << one << u"丹"_s << u"dān"_s << false;
        QTest::newRow("two characters among one") << one << u"博博"_s << u"bóbó"_s << false;
    }
    // The expected candidate number comes from tName by Name and PY. find must agree on whether it
    // exists and, if so, on which candidate.
    void find()
    {
        QFETCH(orv::GenerationRequest, request);
        QFETCH(QString, name);
        QFETCH(QString, py);
        QFETCH(bool, found);
        orv::Generate(m_db, request);
        // ?1 and ?2 are bound to name and py.
        const QList<qint64> expected = generatedOrder(u"id"_s, u"Name=?1 AND PY=?2"_s, {name, py});
        QCOMPARE(!expected.isEmpty(), found);
        const CandidateStore store = CandidateStore::build(m_db, request);
        const std::optional<qint64> got = store.find(name, py);
        QCOMPARE(got.has_value(), found);
        if (found) {
            // When several rows match, the lowest-id one, the first candidate number, is expected.
            QCOMPARE(*got, expected.first());
            // The row read back for the found number must carry the same name and pinyin.
            const orv::StoreRow row = store.row(*got);
            QCOMPARE(row.name.toString(), name);
            QCOMPARE(row.py.toString(), py);
        }
    }

    // The build tells its progress from 0 to 1000; told to stop at any of
    // its reports it gives an empty store that says it was stopped.
    void buildStops()
    {
        // The first build lets every report through and records them. Each later build stops at
        // one of those reports.
        const orv::GenerationRequest r = request(GenerationMode::AnyCombination);
        QList<int> seen;
        const CandidateStore whole = CandidateStore::build(m_db, r, [&seen](int permille) {
            seen << permille;
            return true;
        });
        QVERIFY(!whole.stopped());
        QVERIFY(whole.size() > 0);
        QCOMPARE(seen.first(), 0);
        QCOMPARE(seen.last(), 1000);
        QVERIFY(std::is_sorted(seen.cbegin(), seen.cend()));
        // The callback answers true for its first stopAt calls and false on the next. With
        // stopAt=0, the first call is already false and calls ends at 1.
        for (int stopAt = 0; stopAt < seen.size(); ++stopAt) {
            int calls = 0;
            // The comparison uses calls before the increment, so call number stopAt+1 is the first
            // to return false.
            const CandidateStore store = CandidateStore::build(m_db, r, [&calls, stopAt](int) { return calls++ < stopAt; });
            QVERIFY(store.stopped());
            QCOMPARE(store.size(), 0);
            QCOMPARE(calls, stopAt + 1);
        }
    }

    // The orders' memory: growing past the huge-page size moves every number
    // over; a vector made with a value holds it everywhere.
    void largeVector()
    {
        // Values are pushed one by one, so the vector grows through several reallocations.
        orv::LargeVector<quint32> grown;
        const quint32 n = 3u << 20; // 12 MB, reallocated from small to huge pages on the way
        for (quint32 i = 0; i < n; ++i)
            grown.push_back(i * 2654435761u);
        QCOMPARE(grown.size(), size_t(n));
        // One flag over all three million elements avoids a separate test check for each.
        bool same = true;
        for (quint32 i = 0; i < n; ++i)
            same = same && grown[i] == i * 2654435761u;
        QVERIFY(same);
        // The sized constructor fills all n bytes with 7.
        const orv::LargeVector<quint8> filled(n, quint8(7));
        QVERIFY(std::all_of(filled.cbegin(), filled.cend(), [](quint8 v) { return v == 7; }));
    }

    // The chosen marks, in any prepared order.
    void chosenOnly()
    {
        // No tName is generated here. The store is only compared with itself.
        CandidateStore store = CandidateStore::build(m_db, request(GenerationMode::AnyCombination));
        QVERIFY(store.size() > 10);
        // The Score order is prepared before the marks are set, so marks must still show in an
        // order made before them.
        QVERIFY(store.prepareOrder(Order::Score));
        // The marks cover the last candidate, the first, and two in between. Candidate 3 is
        // unmarked again, leaving 0, 7 and the last.
        const qint64 picks[] = {store.size() - 1, 0, 7, 3};
        for (qint64 c : picks)
            store.setChosen(c, true);
        store.setChosen(3, false);
        QVERIFY(store.isChosen(7));
        QVERIFY(!store.isChosen(3));
        QVERIFY(store.row(7).chosen);
        // Chosen candidates in Table order come back in ascending candidate number.
        QCOMPARE(asList(store.select(Order::Table, store.chosen())), (QList<qint64>{0, 7, store.size() - 1}));
        QList<qint64> byScore;
        // The expected Score list is the full Score order filtered to the three chosen candidates.
        for (qint64 c : inOrder(store, Order::Score))
            if (c == 0 || c == 7 || c == store.size() - 1)
                byScore << c;
        QCOMPARE(asList(store.select(Order::Score, store.chosen())), byScore);
    }
};

// A main with no GUI application. The moc include supplies the Q_OBJECT code for a class declared
// in this .cpp file.
QTEST_GUILESS_MAIN(TestStore)
#include "tst_store.moc"
