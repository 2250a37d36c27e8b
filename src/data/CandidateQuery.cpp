#include "CandidateQuery.h"

#include "Text.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace orv {

namespace {

// The text is matched as it is: % _ and the escape character stand for themselves.
const QString SearchCondition = u"(Name LIKE ?1 ESCAPE '\\' OR py LIKE ?1 ESCAPE '\\' OR wuxing LIKE ?1 ESCAPE '\\'"
                                " OR py1 LIKE ?1 ESCAPE '\\')"_s;

} // namespace

CandidateQuery CandidateQuery::bestFirst()
{
    CandidateQuery q;
    q.order = CandidateOrder::Score;
    q.descending = true;
    return q;
}

CandidateQuery CandidateQuery::ordered(CandidateOrder order)
{
    CandidateQuery q;
    q.order = order;
    return q;
}

bool CandidateQuery::byValue() const
{
    switch (order) {
    case CandidateOrder::Table:
    case CandidateOrder::Name:
    case CandidateOrder::NamePy:
    case CandidateOrder::Py: return false;
    default: return true;
    }
}

QString CandidateQuery::valueColumn() const
{
    switch (order) {
    case CandidateOrder::Py1: return u"py1"_s;
    case CandidateOrder::Wuxing: return u"wuxing"_s;
    case CandidateOrder::Strokes: return u"strokes"_s;
    case CandidateOrder::Xiong: return u"xiong"_s;
    case CandidateOrder::Score: return u"score"_s;
    default: return {};
    }
}

QStringList CandidateQuery::conditions() const
{
    QStringList all;
    if (chosenOnly)
        all << u"Flag=1"_s; // answered by the partial index on chosen rows
    if (search)
        all << SearchCondition;
    return all;
}

QString CandidateQuery::whereSql() const
{
    const QStringList all = conditions();
    return all.isEmpty() ? QString() : u" WHERE "_s + all.join(u" AND "_s);
}

QVariantList CandidateQuery::params() const
{
    if (!search)
        return {};
    return {containsPattern(*search)};
}

QString CandidateQuery::orderBySql() const
{
    // Names and pinyin go by the order key first (Chinese dictionary order),
    // every other column's ties by it too.
    switch (order) {
    case CandidateOrder::Table: return u"id"_s;
    case CandidateOrder::Name: return u"pyKey, Name, id"_s;
    case CandidateOrder::NamePy: return u"pyKey, Name, py, id"_s;
    case CandidateOrder::Py: return u"pyKey, py, id"_s;
    default: return valueColumn() + (descending ? u" DESC"_s : QString()) + u", pyKey, id"_s;
    }
}

} // namespace orv
