#include "CandidateQuery.h"

#include "Text.h"

#include <QRegularExpression>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace orv {

namespace {

// The text is matched as it is: % _ and the escape character stand for themselves.
const QString SearchCondition = u"(Name LIKE ?1 ESCAPE '\\' OR py LIKE ?1 ESCAPE '\\' OR wuxing LIKE ?1 ESCAPE '\\'"
                                " OR py1 LIKE ?1 ESCAPE '\\')"_s;

struct OrderName
{
    const char16_t *text; // as the statements spell it, lower case, no blanks
    CandidateOrder order;
};

constexpr OrderName OrderNames[] = {
    {u"", CandidateOrder::Table},          {u"id", CandidateOrder::Table},
    {u"name,py", CandidateOrder::NamePy}, {u"name", CandidateOrder::Name},
    {u"py", CandidateOrder::Py},           {u"py1", CandidateOrder::Py1},
    {u"wuxing", CandidateOrder::Wuxing},   {u"strokes", CandidateOrder::Strokes},
    {u"xiong", CandidateOrder::Xiong},     {u"score", CandidateOrder::Score},
};

} // namespace

CandidateQuery CandidateQuery::bestFirst()
{
    CandidateQuery q;
    q.order = CandidateOrder::Score;
    q.descending = true;
    return q;
}

std::optional<CandidateQuery> CandidateQuery::fromSql(const QString &sql)
{
    static const QRegularExpression form(
        uR"(^\s*select\s+\*\s+from\s+tname(?:\s+order\s+by\s+([\w\s,]+?))?\s*;?\s*$)"_s,
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = form.match(sql);
    if (!m.hasMatch())
        return std::nullopt;
    QString list = m.captured(1).toLower().simplified();
    CandidateQuery q;
    if (list.endsWith(u" desc"_s)) {
        q.descending = true;
        list.chop(5);
    } else if (list.endsWith(u" asc"_s)) {
        list.chop(4);
    }
    list.remove(u' ');
    for (const OrderName &n : OrderNames) {
        if (list == QStringView(n.text)) {
            q.order = n.order;
            if (q.descending && !q.byValue())
                return std::nullopt;
            return q;
        }
    }
    return std::nullopt;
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

QString CandidateQuery::toSql() const
{
    QString columns;
    switch (order) {
    case CandidateOrder::Table: break;
    case CandidateOrder::Name: columns = u"name"_s; break;
    case CandidateOrder::NamePy: columns = u"Name,py"_s; break;
    case CandidateOrder::Py: columns = u"py"_s; break;
    default: columns = valueColumn() + (descending ? u" desc"_s : QString()); break;
    }
    QString sql = u"select * from tName"_s + whereSql();
    if (!columns.isEmpty())
        sql += u" order by "_s + columns;
    return sql;
}

} // namespace orv
