#include "CandidateFixture.h"
#include "CandidateSort.h"
#include "BestFirst.h"
#include "CandidateView.h"

#include <QTest>

#include <algorithm>
#include <map>
#include <memory>

using orv::CandidateOrder;
using orv::CandidateQuery;

Q_DECLARE_METATYPE(CandidateQuery)

namespace {

// How the fixture's rows carry the order key.
enum class Keys {
    Rising,  // as one generation run writes them: pyKey rises with the id
    Ties,    // pyKey repeats along the ids (never falls)
    Missing, // no pyKey at all (a table from before there were keys)
    Falling, // pyKey falls somewhere along the ids
    Halves,  // pyKey falls from the first half of the ids to the second (rising within each)
};

// Forty rows whose values repeat, with empty values in every column the grid
// sorts by, a few chosen rows and, every seventh id, a gap.
void fill(CandidateFixture &f, Keys keys)
{
    const QStringList names = {u"甲"_s, u"乙乙"_s, u"丙"_s, u"丁丙"_s, u"乙"_s};
    const QStringList pinyin = {u"an"_s, u"ming"_s, u"xiaoan"_s, QString()};
    const QStringList elements = {u"木火"_s, u"水"_s, QString(), u"火木"_s};
    f.db.exec(u"BEGIN"_s);
    for (int i = 0; i < 40; ++i) {
        QVariant pyKey;
        switch (keys) {
        case Keys::Rising: pyKey = qint64(i) * 70000 + 3; break;
        case Keys::Ties: pyKey = i / 20; break; // ties under every filter
        case Keys::Missing: break;
        case Keys::Falling: pyKey = i == 26 ? 1 : 100 + i; break; // a chosen row every search finds
        case Keys::Halves: pyKey = i >= 21 ? i : 100 + i; break;
        }
        const auto orNull = [](const QString &s) { return s.isNull() ? QVariant() : QVariant(s); };
        f.db.exec(u"INSERT INTO tName(id,Name,PY,YD,py1,wuxing,strokes,fnORln,sex,xiong,Flag,pyKey,score)"
                  " VALUES(?,?,?,'11',?,?,?,'00','',?,?,?,?)"_s,
                  {i + 1 + i / 7, names[i % 5], orNull(pinyin[i % 4]), orNull(pinyin[i % 4]),
                   orNull(elements[(i / 2) % 4]), i % 6 == 5 ? QVariant() : QVariant(3 + i % 4),
                   i % 9 == 8 ? QVariant() : QVariant(i % 3 == 0 ? 1 : 0), i % 5 == 1 ? 1 : 0, pyKey,
                   i % 8 == 7 ? QVariant() : QVariant(60 + 10 * ((i * 7) % 3))});
    }
    f.db.exec(u"COMMIT"_s);
}

QList<qint64> sqlOrder(orv::Database &db, const CandidateQuery &q, const QString &orderBy)
{
    orv::Statement st = db.prepare(u"SELECT id FROM tName"_s + q.whereSql() + u" ORDER BY "_s + orderBy);
    st.bindAll(q.params());
    QList<qint64> ids;
    while (st.step())
        ids << st.int64(0);
    return ids;
}

QList<qint64> ids(const orv::PositionMap &map)
{
    QList<qint64> out;
    for (qint64 p = 0; p < map.size(); ++p)
        out << map.id(p);
    return out;
}

} // namespace

class TestCandidateOrders : public QObject
{
    Q_OBJECT
    std::map<Keys, std::unique_ptr<CandidateFixture>> m_fixtures; // the views only read them

private slots:
    void initTestCase()
    {
        for (const Keys k : {Keys::Rising, Keys::Ties, Keys::Missing, Keys::Falling, Keys::Halves}) {
            auto f = std::make_unique<CandidateFixture>();
            fill(*f, k);
            m_fixtures[k] = std::move(f);
        }
    }

    // Every grid order, with and without a search and the chosen-only filter,
    // lists the rows exactly as SQLite orders them; counting serves whenever
    // the order key allows it, and the view falls back to SQLite otherwise.
    void sameOrderAsSql_data()
    {
        QTest::addColumn<int>("keys");
        QTest::addColumn<CandidateQuery>("query");
        QTest::addColumn<QString>("sqlOrder");
        QTest::addColumn<bool>("counted");
        struct Order
        {
            const char *name;
            CandidateOrder order;
            bool descending;
            const char16_t *sql;
        };
        const Order orders[] = {
            {"table", CandidateOrder::Table, false, u"id"},
            {"name", CandidateOrder::Name, false, u"pyKey, Name, id"},
            {"name,py", CandidateOrder::NamePy, false, u"pyKey, Name, py, id"},
            {"py", CandidateOrder::Py, false, u"pyKey, py, id"},
            {"py1", CandidateOrder::Py1, false, u"py1, pyKey, id"},
            {"wuxing", CandidateOrder::Wuxing, false, u"wuxing, pyKey, id"},
            {"strokes", CandidateOrder::Strokes, false, u"strokes, pyKey, id"},
            {"strokes desc", CandidateOrder::Strokes, true, u"strokes DESC, pyKey, id"},
            {"xiong", CandidateOrder::Xiong, false, u"xiong, pyKey, id"},
            {"best first", CandidateOrder::Score, true, u"score DESC, pyKey, id"},
            {"score", CandidateOrder::Score, false, u"score, pyKey, id"},
        };
        struct Filter
        {
            const char *name;
            std::optional<QString> search;
            bool chosenOnly;
        };
        const Filter filters[] = {
            {"all", std::nullopt, false}, {"search", u"an"_s, false}, {"chosen", std::nullopt, true},
            {"chosen and search", u"a"_s, true}};
        const std::pair<const char *, Keys> keys[] = {
            {"rising keys", Keys::Rising}, {"tied keys", Keys::Ties}, {"no keys", Keys::Missing},
            {"falling keys", Keys::Falling}, {"keys falling between halves", Keys::Halves}};
        for (const auto &[keysName, k] : keys) {
            for (const Order &o : orders) {
                for (const Filter &flt : filters) {
                    CandidateQuery q;
                    q.order = o.order;
                    q.descending = o.descending;
                    q.search = flt.search;
                    q.chosenOnly = flt.chosenOnly;
                    const bool dictionaryOrder = o.order == CandidateOrder::Name
                        || o.order == CandidateOrder::NamePy || o.order == CandidateOrder::Py;
                    const bool counted = o.order == CandidateOrder::Table
                        || (dictionaryOrder ? k == Keys::Rising : k != Keys::Falling && k != Keys::Halves);
                    QTest::addRow("%s, %s, %s", keysName, o.name, flt.name)
                        << int(k) << q << QString::fromUtf16(o.sql) << counted;
                }
            }
        }
    }
    void sameOrderAsSql()
    {
        QFETCH(int, keys);
        QFETCH(CandidateQuery, query);
        QFETCH(QString, sqlOrder);
        QFETCH(bool, counted);
        CandidateFixture &f = *m_fixtures.at(Keys(keys));
        const QList<qint64> expected = ::sqlOrder(f.db, query, sqlOrder);
        QVERIFY(!expected.isEmpty());

        // Read in one scan, and in two halves at once.
        for (const qint64 splitFrom : {qint64(1) << 40, qint64(1)}) {
            const std::optional<orv::PositionMap> map =
                orv::sortInMemory(f.db, query, [](int) { return true; }, splitFrom);
            QCOMPARE(map.has_value(), counted);
            if (map)
                QCOMPARE(ids(*map), expected);
        }

        orv::CandidateView view(&f.db);
        view.setQuery(query);
        view.open();
        // A page that shows the table is not in the order a direct view
        // assumed lists it anew, from the event loop.
        for (qint64 p = 0; p < view.rowCount(); ++p)
            (void)view.row(p);
        QCoreApplication::processEvents();
        QList<qint64> shown;
        for (qint64 p = 0; p < view.rowCount(); ++p)
            shown << view.row(p).id;
        // Best first shows its head varied, a sound once (BestFirst.h).
        QList<qint64> varied = expected;
        if (query.order == CandidateOrder::Score && query.descending) {
            varied.clear();
            const auto key = [&](size_t i) {
                orv::Statement row = f.db.prepare(u"SELECT Name, py1 FROM tName WHERE id=?"_s);
                row.bind(1, expected[qsizetype(i)]);
                const bool found = row.step();
                const QList<uint> name = found ? row.text(0).toUcs4() : QList<uint>();
                return orv::VarietyKey{found ? row.text(1) : QString(), name.value(0), name.value(1)};
            };
            for (size_t i : orv::varietyOrder(size_t(expected.size()), key))
                varied << expected[qsizetype(i)];
        }
        QCOMPARE(shown, varied);
    }

    // The listing tells how far it got, in order, and stops when told to:
    // in one scan and in two halves at once.
    void progressAndStop_data()
    {
        QTest::addColumn<qint64>("splitFrom");
        QTest::newRow("one scan") << (qint64(1) << 40);
        QTest::newRow("two halves") << qint64(1);
    }
    void progressAndStop()
    {
        QFETCH(qint64, splitFrom);
        CandidateFixture f;
        f.addOrderedCandidates(40000);
        QList<int> reports;
        const std::optional<orv::PositionMap> map = orv::sortInMemory(
            f.db, CandidateQuery::bestFirst(),
            [&](int permille) {
                reports << permille;
                return true;
            },
            splitFrom);
        QVERIFY(map.has_value());
        QCOMPARE(map->size(), 40000);
        QVERIFY(!reports.isEmpty());
        QVERIFY2(std::is_sorted(reports.cbegin(), reports.cend()) && reports.first() >= 0 && reports.last() <= 1000,
                 qPrintable(QVariant::fromValue(reports).toStringList().join(u' ')));
        int calls = 0;
        QVERIFY_THROWS_EXCEPTION(orv::Error, (void)orv::sortInMemory(
                                                 f.db, CandidateQuery::bestFirst(),
                                                 [&](int) {
                                                     ++calls;
                                                     return false;
                                                 },
                                                 splitFrom));
        QVERIFY(calls >= 1);
    }
};

QTEST_GUILESS_MAIN(TestCandidateOrders)
#include "tst_candidateorders.moc"
