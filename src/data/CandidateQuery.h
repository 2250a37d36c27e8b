#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

namespace orv {

// The orders the candidate grid offers. Every order but the table's own puts
// ties in Chinese dictionary order (the order key pyKey), then in table order.
enum class CandidateOrder {
    Table,   // row id order: the order a generation run laid the rows down in
    Name,    // Chinese dictionary order, then the name's text
    NamePy,  // the same, then the name's text and its pinyin
    Py,      // Chinese dictionary order, then the pinyin's text
    Py1,     // toneless pinyin
    Wuxing,  // five elements
    Strokes, // summed strokes
    Xiong,   // inauspicious mark
    Score,   // the name's score
};

// What the parent asked of the candidate list: an order, a search, the
// chosen rows only. The window states it as this value; the SQL over the
// chosen names in tName is made from it.
struct CandidateQuery
{
    CandidateOrder order = CandidateOrder::Table;
    // Largest value first, for the orders by one column (Py1 … Score); an
    // empty value (null) comes last then, as SQLite puts it.
    bool descending = false;
    // Rows whose name, pinyin, elements or toneless pinyin hold this text as
    // it is (% and _ are no wildcards). An empty text keeps the rows with one
    // of those columns set; no text keeps every row.
    std::optional<QString> search;
    bool chosenOnly = false;
    // 避开常见名: best first lets names many children share give way (BestFirst.h).
    bool avoidCommon = false;

    // Best first: the highest score first, ties in dictionary order.
    [[nodiscard]] static CandidateQuery bestFirst();
    // Every candidate in an order, smallest first.
    [[nodiscard]] static CandidateQuery ordered(CandidateOrder order);

    // The order sorts by one column's values (then by pyKey, then id).
    [[nodiscard]] bool byValue() const;
    // That column, for byValue() orders.
    [[nodiscard]] QString valueColumn() const;
    // The conditions rows must meet, the search's text bound as ?1.
    [[nodiscard]] QStringList conditions() const;
    // "WHERE …" (with a leading blank) or empty, and its bound values.
    [[nodiscard]] QString whereSql() const;
    [[nodiscard]] QVariantList params() const;
    // The full order as SQL sorts it, the row id last so that it is total.
    [[nodiscard]] QString orderBySql() const;

    friend bool operator==(const CandidateQuery &, const CandidateQuery &) = default;
};

} // namespace orv
