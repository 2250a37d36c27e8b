// orvasel-bench-score: the cost of the name score. Scores every pair of the
// dictionary's rows in C++ and through the SQLite function name_score(), and
// the extra time the score column adds to a 3-million-row INSERT…SELECT like
// the one generation runs (best of three runs each). Prints "name: value" lines.
#include "BenchUtil.h"

#include "AppPaths.h"
#include "Database.h"
#include "DictionaryFacts.h"
#include "Score.h"
#include "SqlScore.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace {

// Pairs a first character's rows with every dictionary row in one statement;
// `score` is either the function call or a constant.
double insertRows(orv::Database &db, const QString &score, int firsts)
{
    db.exec(u"DROP TABLE IF EXISTS temp.bench_names;"
            "CREATE TEMP TABLE bench_names(Name TEXT, PY TEXT, YD TEXT, py1 TEXT, wuxing TEXT, strokes INTEGER,"
            " score INTEGER)"_s);
    QElapsedTimer t;
    t.start();
    db.exec(u"BEGIN"_s);
    db.exec(u"INSERT INTO temp.bench_names SELECT f.Word||s.Word, f.PY||s.PY, f.YD||s.YD, f.PY1||s.PY1,"
            " f.wuxing||s.wuxing, f.strokes+s.strokes, %1"
            " FROM (SELECT * FROM tWord ORDER BY ID LIMIT ?) AS f CROSS JOIN tWord AS s"_s.arg(score),
            {firsts});
    db.exec(u"COMMIT"_s);
    return seconds(t);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString path = option(args, u"--data"_s, orv::AppPaths::dataFile());
    const QString surname = option(args, u"--surname"_s, u"欧阳"_s);

    orv::Database db(path);
    db.exec(u"PRAGMA temp_store=MEMORY"_s);
    const orv::DictionaryFacts facts = orv::DictionaryFacts::load(db);
    const std::vector<orv::CharacterFacts> &rows = facts.rows();
    const orv::ScoreContext context(facts.surname(surname), orv::ScoreOptions(), facts.nameModel());
    report("rows", double(rows.size()), 0);

    // C++: partials once, then every ordered pair.
    QElapsedTimer t;
    t.start();
    std::vector<orv::CharacterPartial> partials;
    partials.reserve(rows.size());
    for (const orv::CharacterFacts &f : rows)
        partials.push_back(context.partial(f));
    report("partials_seconds", seconds(t), 4);
    t.restart();
    qint64 sum = 0;
    for (const orv::CharacterPartial &a : partials)
        for (const orv::CharacterPartial &b : partials)
            sum += context.score(a, b);
    const double cppSeconds = seconds(t);
    const double pairs = double(partials.size()) * double(partials.size());
    report("cpp_pairs", pairs, 0);
    report("cpp_seconds", cppSeconds);
    report("cpp_pairs_per_second", pairs / cppSeconds, 0);
    report("cpp_mean_score", double(sum) / pairs, 2);

    // SQLite: the same pairs through the function, against the bare cross join.
    t.restart();
    orv::registerScoreFunction(db.handle(), context, facts);
    report("register_seconds", seconds(t), 4);
    db.exec(u"CREATE TEMP TABLE bench_ids(ID INTEGER PRIMARY KEY);"
            "INSERT INTO temp.bench_ids SELECT ID FROM tWord"_s);
    const auto timeSum = [&](const QString &expression, qint64 *result) {
        orv::Statement st = db.prepare(
            u"SELECT sum(%1) FROM temp.bench_ids AS a CROSS JOIN temp.bench_ids AS b"_s.arg(expression));
        QElapsedTimer timer;
        timer.start();
        if (st.step())
            *result = st.int64(0);
        return seconds(timer);
    };
    qint64 sqlSum = 0;
    qint64 ignored = 0;
    const double bare = timeSum(u"a.ID+b.ID"_s, &ignored);
    const double sqlSeconds = timeSum(u"name_score(a.ID, b.ID)"_s, &sqlSum);
    report("sql_cross_join_seconds", bare);
    report("sql_seconds", sqlSeconds);
    report("sql_pairs_per_second", pairs / sqlSeconds, 0);
    report("sql_function_pairs_per_second", pairs / std::max(1e-9, sqlSeconds - bare), 0);
    report("sql_same_sum_as_cpp", sqlSum == sum ? 1 : 0, 0);

    // A generation-like INSERT…SELECT of about 3 million rows, with and without the column.
    const int firsts = int(std::max<qint64>(1, 3'000'000 / qint64(rows.size())));
    const double rowsInserted = double(firsts) * double(rows.size());
    // Alternated and the best of three kept: the machine is shared.
    double without = 1e9;
    double with = 1e9;
    for (int round = 0; round < 3; ++round) {
        without = std::min(without, insertRows(db, u"NULL"_s, firsts));
        with = std::min(with, insertRows(db, u"name_score(f.ID, s.ID)"_s, firsts));
    }
    report("insert_rows", rowsInserted, 0);
    report("insert_seconds_without_score", without);
    report("insert_seconds_with_score", with);
    report("insert_extra_seconds_per_3m_rows", (with - without) * 3e6 / rowsInserted);
    report("insert_extra_percent", 100.0 * (with - without) / without, 1);
    return 0;
}
