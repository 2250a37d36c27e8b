#pragma once

#include "CandidateQuery.h"
#include "CandidateView.h"

#include <QColor>
#include <QString>

namespace orv {

// The grid's designed columns, in order.
enum CandidateColumn {
    NameColumn,
    PyColumn,
    YdColumn,
    Py1Column,
    WuxingColumn,
    StrokesColumn,
    SexColumn,
    XiongColumn,
    FnOrLnColumn,
    FlagColumn,
    ScoreColumn,
    CandidateColumnCount
};

// The column's field name, title and width in pixels (the grid's default
// width where none is designed).
[[nodiscard]] QString columnField(int column);
[[nodiscard]] QString columnTitle(int column);
[[nodiscard]] int columnWidth(int column);
constexpr int DefaultColumnWidth = 64;
// The order a click on the column's title sorts by; none for the columns
// nobody sorts by (音调, 性别, 姓, 选中).
[[nodiscard]] std::optional<CandidateOrder> columnOrder(int column);

// How one data cell is drawn: its text, a background and a text colour (an
// invalid colour leaves the grid's own), and whether the text starts at the
// cell's top-left corner (the marks) instead of the usual small inset.
struct CellLook
{
    QString text;
    QColor background;
    QColor foreground;
    bool atCorner = false;
};

// The field's own display text: "True"/"False" for Flag, numbers in decimal.
[[nodiscard]] QString fieldText(const CandidateRow &row, int column);

// A chosen row is yellow in every cell; its Flag cell shows a blue "选中"; a
// row not chosen shows "False" there. The xiong cell shows a red "凶" for a
// mark above 0, else the number. Drawn the same whether or not the view is at
// its end.
[[nodiscard]] CellLook cellLook(const CandidateRow &row, int column);

} // namespace orv
