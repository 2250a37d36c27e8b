#pragma once

#include "CandidateView.h"
#include "CellLook.h"

#include <QAbstractTableModel>
#include <QPointer>

class QItemSelectionModel;

namespace orv {

// The grid's table model (DataSource1) over the candidate view.
//
// A table view with tens of millions of rows spends a quarter of a second and
// hundreds of megabytes on its row header alone, so the model shows a window:
// the rows that fit the grid, from position top() on. A separate scroll bar
// (scrollRangeChanged/topChanged, setTop) covers the whole view, and the keys
// and the wheel that would leave the window are handled here (eventFilter on
// the grid and its viewport). The current row is the view's current row; the
// model keeps the grid's selection model in step with it both ways.
class CandidateModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // Display: the field's own text ("True"/"False" for Flag). The drawing
    // handler draws DrawnTextRole instead (the marks), from the top-left
    // corner without the usual inset where AtCornerRole is true.
    static constexpr int DrawnTextRole = Qt::UserRole + 1;
    static constexpr int AtCornerRole = Qt::UserRole + 2;

    explicit CandidateModel(CandidateView *view, QObject *parent = nullptr);

    [[nodiscard]] CandidateView *view() const { return m_view; }

    // Designed column widths in pixels.
    [[nodiscard]] static int columnWidth(int column) { return orv::columnWidth(column); }
    // Shows the view afresh (the model also follows the view's own signals).
    void reload();

    // A disabled model shows no rows (the grid while a generation run fills
    // the table).
    void setEnabled(bool enabled);
    [[nodiscard]] bool isEnabled() const { return m_enabled; }

    // How many rows the grid shows at once.
    void setPageRows(int rows);
    [[nodiscard]] int pageRows() const { return m_pageRows; }
    void setRowHeight(int pixels);

    [[nodiscard]] qint64 top() const { return m_top; }
    [[nodiscard]] qint64 positionOf(int row) const { return m_top + row; }
    // The model row showing a position, or -1 outside the window.
    [[nodiscard]] int rowOf(qint64 position) const;

    // Keeps this selection model's current row and the view's current row
    // the same.
    void setSelectionModel(QItemSelectionModel *selection);

    // Navigation keys (arrows, page keys, Ctrl+Home/End) and wheel steps.
    bool handleKey(int key, Qt::KeyboardModifiers modifiers);
    void handleWheel(int steps);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
    // Shows the window starting at this position (clamped).
    void setTop(qint64 top);
    void setTopRow(int top) { setTop(qint64(top)); }

signals:
    // For the scroll bar: range 0..maximum, page step.
    void scrollRangeChanged(int maximum, int pageStep);
    void topChanged(int top);
    // A row could not be read (the data file failed under the view): its
    // cells show empty. Sent once, after the paint that met it, till the view
    // is shown afresh.
    void fetchFailed(const QString &message);

private:
    void viewAboutToReset();
    void viewReset();
    void viewRowChanged(qint64 position);
    void viewCurrentChanged(qint64 position);
    void gridCurrentChanged(const QModelIndex &current);
    void syncSelection();
    void ensureVisible(qint64 position);
    [[nodiscard]] qint64 total() const;
    [[nodiscard]] qint64 maxTop() const;
    void emitRange();

    QPointer<CandidateView> m_view;
    QPointer<QItemSelectionModel> m_selection;
    bool m_enabled = true;
    mutable bool m_fetchFailed = false;
    bool m_syncing = false;
    int m_pageRows = 30;
    int m_rowHeight = 0;
    qint64 m_top = 0;
};

} // namespace orv
