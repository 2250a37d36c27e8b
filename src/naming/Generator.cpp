/*
 * Starts a run and builds the conditions that choose dictionary rows for each position of the
 * given name. BeginRun stores the surname record and the filters and empties the candidates inside
 * one transaction, committed only after every step has run. The two condition builders join the
 * tone test, rowClause and filterClause into one SQL text and collect the bound values in the same
 * order as its placeholders.
 */
#include "Generator.h"

#include "Database.h"
#include "Schema.h"

#include <QList>

using namespace Qt::StringLiterals;

namespace orv {

QString wantedElementsClause(qsizetype count, int first)
{
    QStringList terms;
    for (qsizetype i = 0; i < count; ++i)
        terms << u"instr(wuxing,?%1)>0"_s.arg(first + i);
    return u"("_s + terms.join(u" or "_s) + u")"_s;
}

SurnameRecord BeginRun(Database &db, const GenerationRequest &request, const GenerationCallbacks &callbacks)
{
    Transaction setUp(db);
    const SurnameRecord surname = LookupSurname(db, request.surname);
    if (callbacks.surnameResolved)
        callbacks.surnameResolved(surname);
    SaveSurname(db, surname);
    SaveFilters(db, request.filters);
    Schema::startRun(db);
    setUp.commit();
    return surname;
}

RowCondition firstCharacterCondition(const GenerationRequest &request)
{
    const CopyClause first = filterClause(request.filters, 1);
    RowCondition c;
    c.sql = u"1=1 "_s;
    // A fixed first character brings its own tone, and the any-combination mode uses none, so YD
    // is bound only otherwise.
    if (request.mode != GenerationMode::AnyCombination && !first.fixed) {
        c.sql = u"YD=? "_s;
        c.values << request.firstTone;
    }
    c.sql += rowClause(request.exclusion, request.nameReadingsOnly, request.filters.commonOnly) + first.sql;
    c.values << first.values;
    if (request.mode == GenerationMode::OneByTone) {
        // A one-character name has no second character to fix.
        if (request.filters.fixedPosition == 2)
            c.sql += u" and 0"_s;
        // A one-character name is its first character: it must have a wanted element.
        const QStringList &wanted = request.filters.wantedElements;
        if (!wanted.isEmpty()) {
            // Numbering starts after the values already collected, so each wanted element takes
            // the next placeholder number.
            c.sql += u" and "_s + wantedElementsClause(wanted.size(), int(c.values.size()) + 1);
            c.values << QVariantList(wanted.cbegin(), wanted.cend());
        }
    }
    return c;
}

RowCondition secondCharacterCondition(const GenerationRequest &request, std::optional<int> tone)
{
    const CopyClause second = filterClause(request.filters, 2);
    RowCondition c;
    c.sql = (tone ? u"YD=? "_s : u"1=1 "_s) + rowClause(request.exclusion, request.nameReadingsOnly, request.filters.commonOnly)
            + second.sql;
    if (tone)
        c.values << *tone;
    c.values << second.values;
    return c;
}

} // namespace orv
