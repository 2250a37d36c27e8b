#include "CellLook.h"

using namespace Qt::StringLiterals;

namespace orv {

namespace {

struct ColumnDesign
{
    const char16_t *field;
    const char16_t *title;
    int width;
};

constexpr ColumnDesign Columns[CandidateColumnCount] = {
    {u"Name", u"姓名", 50},
    {u"PY", u"拼音", 100},
    {u"YD", u"音调", 70},
    {u"Py1", u"拼音(无调)", 94},
    {u"wuxing", u"五行", DefaultColumnWidth},
    {u"strokes", u"笔画", DefaultColumnWidth},
    {u"sex", u"性别", DefaultColumnWidth},
    {u"xiong", u"凶(不雅)", DefaultColumnWidth},
    {u"fnORln", u"姓", 50},
    {u"Flag", u"选中", DefaultColumnWidth},
};

QString numberText(const QVariant &v)
{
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

CellLook cellLook(const CandidateRow &row, int column)
{
    CellLook look;
    if (row.flag)
        look.background = QColor(255, 255, 0);
    switch (column) {
    case NameColumn: look.text = row.name; break;
    case PyColumn: look.text = row.py; break;
    case YdColumn: look.text = row.yd; break;
    case Py1Column: look.text = row.py1; break;
    case WuxingColumn: look.text = row.wuxing; break;
    case StrokesColumn: look.text = numberText(row.strokes); break;
    case SexColumn: look.text = row.sex; break;
    case FnOrLnColumn: look.text = row.fnORln; break;
    case XiongColumn:
        if (!row.xiong.isNull() && row.xiong.toLongLong() > 0) {
            look.text = u"凶"_s;
            look.foreground = QColor(255, 0, 0);
            look.atCorner = true;
        } else {
            look.text = numberText(row.xiong);
        }
        break;
    case FlagColumn:
        if (row.flag) {
            look.text = u"选中"_s;
            look.foreground = QColor(0, 0, 255);
            look.atCorner = true;
        } else {
            look.text = u"False"_s;
        }
        break;
    default: break;
    }
    return look;
}

} // namespace orv
