#pragma once

#include <QAbstractTableModel>

namespace orv {

class CandidateView;

// The grid's table model over the candidate view (the data source of the grid).
class CandidateModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { ColName, ColPY, ColYD, ColPy1, ColWuxing, ColStrokes, ColSex, ColXiong, ColFnORln, ColFlag, ColumnCount };

    explicit CandidateModel(CandidateView *view, QObject *parent = nullptr);

    // A disabled data source shows no rows.
    void setEnabled(bool enabled);
    [[nodiscard]] bool isEnabled() const { return m_enabled; }
    // Re-reads the view after it was opened, closed or changed.
    void reload();

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Designed column widths in pixels; 0 for the grid's default.
    static int columnWidth(int column);

private:
    CandidateView *m_view;
    bool m_enabled = true;
};

} // namespace orv
