#include "CandidateModel.h"

#include "CandidateView.h"

using namespace Qt::StringLiterals;

namespace orv {

CandidateModel::CandidateModel(CandidateView *view, QObject *parent) : QAbstractTableModel(parent), m_view(view) {}

void CandidateModel::setEnabled(bool enabled)
{
    beginResetModel();
    m_enabled = enabled;
    endResetModel();
}

void CandidateModel::reload()
{
    beginResetModel();
    endResetModel();
}

int CandidateModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_enabled || !m_view->isActive())
        return 0;
    return int(qMin<qint64>(m_view->rowCount(), INT_MAX));
}

int CandidateModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant CandidateModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    const CandidateRow r = m_view->row(index.row());
    switch (index.column()) {
    case ColName: return r.name;
    case ColPY: return r.py;
    case ColYD: return r.yd;
    case ColPy1: return r.py1;
    case ColWuxing: return r.wuxing;
    case ColStrokes: return r.strokes;
    case ColSex: return r.sex;
    case ColXiong: return r.xiong;
    case ColFnORln: return r.fnORln;
    case ColFlag: return r.flag ? u"True"_s : u"False"_s;
    }
    return {};
}

QVariant CandidateModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const QStringList titles = {u"姓名"_s, u"拼音"_s, u"音调"_s, u"拼音(无调)"_s, u"五行"_s,
                                       u"笔画"_s, u"性别"_s, u"凶(不雅)"_s, u"姓"_s, u"选中"_s};
    return titles.value(section);
}

int CandidateModel::columnWidth(int column)
{
    switch (column) {
    case ColName: return 50;
    case ColPY: return 100;
    case ColYD: return 70;
    case ColPy1: return 94;
    case ColFnORln: return 50;
    default: return 0;
    }
}

} // namespace orv
