/*
 * Exposes name scoring to SQL as the function name_score. registerScoreFunction works out a
 * CharacterPartial for every dictionary row ahead of time, stores them by row ID, and gives the
 * ScoreFunction to SQLite, whose destroy callback deletes it. Each call of nameScore looks up its
 * one or two IDs and scores them with the stored context.
 */
#include "SqlScore.h"

#include "Database.h"
#include "DictionaryFacts.h"
#include "Score.h"

#include <sqlite3.h>

#include <vector>

using namespace Qt::StringLiterals;

namespace orv {

namespace {

struct ScoreFunction
{
    ScoreContext context;
    std::vector<CharacterPartial> byId; // invalid where no row has the ID

    // Returns null for a non-integer value (an ID passed as text included), a negative ID, one
    // past the end, or a slot that no row filled.
    const CharacterPartial *find(sqlite3_value *value) const
    {
        if (sqlite3_value_type(value) != SQLITE_INTEGER)
            return nullptr;
        const sqlite3_int64 id = sqlite3_value_int64(value);
        if (id < 0 || size_t(id) >= byId.size() || !byId[size_t(id)].valid)
            return nullptr;
        return &byId[size_t(id)];
    }
};

void nameScore(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const auto *f = static_cast<const ScoreFunction *>(sqlite3_user_data(ctx));
    const CharacterPartial *first = f->find(argv[0]);
    if (!first) {
        sqlite3_result_null(ctx);
        return;
    }
    // Only a NULL second argument means a one-character name; any other unknown second ID makes
    // the result NULL.
    if (sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_int(ctx, f->context.score(*first));
        return;
    }
    const CharacterPartial *second = f->find(argv[1]);
    if (!second)
        sqlite3_result_null(ctx);
    else
        sqlite3_result_int(ctx, f->context.score(*first, *second));
}

} // namespace

void registerScoreFunction(sqlite3 *db, const ScoreContext &context, const DictionaryFacts &facts)
{
    // byId grows to the largest ID plus one; slots between IDs stay default and count as invalid,
    // and rows with a negative ID are skipped.
    auto *f = new ScoreFunction{context, {}};
    for (const CharacterFacts &row : facts.rows()) {
        if (row.id < 0)
            continue;
        if (size_t(row.id) >= f->byId.size())
            f->byId.resize(size_t(row.id) + 1);
        CharacterPartial p = context.partial(row);
        p.facts = nullptr; // the rows may go; scoring never reads them
        f->byId[size_t(row.id)] = p;
    }
    // SQLite owns f from here, and the lambda deletes it when the function is replaced or the
    // connection closes; deterministic lets SQLite reuse a result for equal arguments.
    const int rc = sqlite3_create_function_v2(
        db, "name_score", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, f, nameScore, nullptr, nullptr,
        [](void *p) { delete static_cast<ScoreFunction *>(p); });
    if (rc != SQLITE_OK)
        throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(db)));
}

} // namespace orv
