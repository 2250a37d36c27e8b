/*
 * Keeps the grid's column design in one table indexed by CandidateColumn and derives each cell's
 * text, colours and corner placement from a candidate row. Every column lookup checks the range
 * first and falls back to an empty text, the default width or no order.
 */
#include "CellLook.h"

#include "Text.h"

using namespace Qt::StringLiterals;

namespace orv {

namespace {

struct ColumnDesign
{
    const char16_t *field;
    const char16_t *title;
    int width;
    std::optional<CandidateOrder> order;
};

// Entries are indexed directly by the CandidateColumn values, so they must stay in the enum's
// order.
constexpr ColumnDesign Columns[CandidateColumnCount] = {
    {u"Name", u"姓名", 50, CandidateOrder::Name},
    {u"PY", u"拼音", 100, CandidateOrder::Py},
    {u"YD", u"音调", 70, std::nullopt},
    {u"Py1", u"拼音(无调)", 94, CandidateOrder::Py1},
    {u"wuxing", u"五行", DefaultColumnWidth, CandidateOrder::Wuxing},
    {u"strokes", u"笔画", DefaultColumnWidth, CandidateOrder::Strokes},
    {u"sex", u"性别", DefaultColumnWidth, std::nullopt},
    {u"xiong", u"凶(不雅)", DefaultColumnWidth, CandidateOrder::Xiong},
    {u"fnORln", u"姓", 50, std::nullopt},
    {u"Flag", u"选中", DefaultColumnWidth, std::nullopt},
    {u"score", u"评分", 44, CandidateOrder::Score},
};

QString numberText(const QVariant &v)
{
    // A null number shows empty rather than 0.
    return v.isNull() ? QString() : QString::number(v.toLongLong());
}

} // namespace

QString columnField(int column)
{
    return column >= 0 && column < CandidateColumnCount ? QString::fromUtf16(Columns[column].field) : QString();
}

QString columnTitle(int column)
{
    return column >= 0 && column < CandidateColumnCount ? QString::fromUtf16(Columns[column].title) : QString();
}

int columnWidth(int column)
{
    return column >= 0 && column < CandidateColumnCount ? Columns[column].width : DefaultColumnWidth;
}

std::optional<CandidateOrder> columnOrder(int column)
{
    return column >= 0 && column < CandidateColumnCount ? Columns[column].order : std::nullopt;
}

QString fieldText(const CandidateRow &row, int column)
{
    switch (column) {
    case NameColumn: return row.name;
    case PyColumn: return row.py;
    case YdColumn: return row.yd;
    case Py1Column: return row.py1;
    case WuxingColumn: return row.wuxing;
    case StrokesColumn: return numberText(row.strokes);
    case SexColumn: return row.sex;
    case XiongColumn: return numberText(row.xiong);
    case FnOrLnColumn: return row.fnORln;
    case FlagColumn: return row.flag ? u"True"_s : u"False"_s;
    // A null score shows empty; otherwise scoreText formats its integer value.
    case ScoreColumn: return row.score.isNull() ? QString() : scoreText(row.score.toInt());
    default: return {};
    }
}

CellLook cellLook(const CandidateRow &row, int column)
{
    CellLook look;
    look.text = fieldText(row, column);
    // Yellow is set before the column cases, so a chosen row keeps it in every column, the marked
    // ones included.
    if (row.flag)
        look.background = QColor(255, 255, 0);
    if (column == FlagColumn && row.flag) {
        look.text = u"选中"_s;
        look.foreground = QColor(0, 0, 255);
        look.atCorner = true;
    } else if (column == XiongColumn && !row.xiong.isNull() && row.xiong.toLongLong() > 0) {
        look.text = u"凶"_s;
        look.foreground = QColor(255, 0, 0);
        look.atCorner = true;
    }
    return look;
}

} // namespace orv
