#include "CandidateFixture.h"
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

    // Every grid order over tName's rows (the chosen names, or an older
    // version's leftovers), with and without a search and the chosen-only
    // filter, lists the rows exactly as SQLite orders them, whatever their
    // order key; best first with its head varied.
    void sameOrderAsSql_data()
    {
        QTest::addColumn<int>("keys");
        QTest::addColumn<CandidateQuery>("query");
        QTest::addColumn<QString>("sqlOrder");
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
                    QTest::addRow("%s, %s, %s", keysName, o.name, flt.name)
                        << int(k) << q << QString::fromUtf16(o.sql);
                }
            }
        }
    }
    void sameOrderAsSql()
    {
        QFETCH(int, keys);
        QFETCH(CandidateQuery, query);
        QFETCH(QString, sqlOrder);
        CandidateFixture &f = *m_fixtures.at(Keys(keys));
        const QList<qint64> expected = ::sqlOrder(f.db, query, sqlOrder);
        QVERIFY(!expected.isEmpty());

        orv::CandidateView view(&f.db);
        view.setQuery(query);
        view.open();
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
};

QTEST_GUILESS_MAIN(TestCandidateOrders)
#include "tst_candidateorders.moc"
