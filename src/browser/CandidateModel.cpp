/*
 * Presents a sliding window of the candidate view as a Qt table model: only pageRows rows starting
 * at m_top exist as model rows, and positionOf and rowOf translate between model rows and view
 * positions. The view's reset, row and current signals drive model resets, cell refreshes and
 * scrolling, while a separate scroll bar follows scrollRangeChanged and topChanged. The grid's
 * selection model and the view's current row are kept equal both ways, with m_syncing stopping the
 * echo. Keys, wheel and resize reach the model through its event filter.
 */
#include "CandidateModel.h"

#include "Error.h"

#include <QBrush>
#include <QEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QSize>
#include <QWheelEvent>

namespace orv {

CandidateModel::CandidateModel(CandidateView *view, QObject *parent) : QAbstractTableModel(parent), m_view(view)
{
    connect(view, &CandidateView::aboutToReset, this, &CandidateModel::viewAboutToReset);
    connect(view, &CandidateView::resetDone, this, &CandidateModel::viewReset);
    connect(view, &CandidateView::rowChanged, this, &CandidateModel::viewRowChanged);
    connect(view, &CandidateView::currentChanged, this, &CandidateModel::viewCurrentChanged);
}

qint64 CandidateModel::total() const
{
    // A disabled model, a deleted view or an inactive view counts as empty.
    return m_enabled && m_view && m_view->isActive() ? m_view->rowCount() : 0;
}

qint64 CandidateModel::maxTop() const
{
    // For example, 1000 rows and 30 page rows give 970; fewer rows than a page give 0.
    return qMax<qint64>(0, total() - m_pageRows);
}

int CandidateModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    // The last window may be short: with 1000 rows and top 985, it has 15 rows.
    return int(qMin<qint64>(m_pageRows, total() - m_top));
}

int CandidateModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : CandidateColumnCount;
}

int CandidateModel::rowOf(qint64 position) const
{
    const qint64 row = position - m_top;
    return row >= 0 && row < rowCount() ? int(row) : -1;
}

QVariant CandidateModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case DrawnTextRole:
    case Qt::BackgroundRole:
    case Qt::ForegroundRole:
    case AtCornerRole: {
        CandidateRow row;
        try {
            // Each role reads the row through the view again; the model caches nothing.
            row = m_view->row(positionOf(index.row()));
        } catch (const Error &e) {
            // Painting never throws: the cell stays empty, and the failure
            // is told once, after the paint, until the view is shown afresh.
            if (!m_fetchFailed) {
                // Set before the queued emit, so only the first failing cell reports; reload and
                // viewReset clear it. It is mutable because data is const.
                m_fetchFailed = true;
                auto *self = const_cast<CandidateModel *>(this);
                // Queued, so receivers run after the paint and outside this const call.
                QMetaObject::invokeMethod(
                    self, [self, message = e.message()] { emit self->fetchFailed(message); }, Qt::QueuedConnection);
            }
            return {};
        }
        if (!row.isValid())
            return {};
        if (role == Qt::DisplayRole)
            return fieldText(row, index.column());
        const CellLook look = cellLook(row, index.column());
        if (role == DrawnTextRole)
            return look.text;
        if (role == AtCornerRole)
            return look.atCorner;
        const QColor colour = role == Qt::BackgroundRole ? look.background : look.foreground;
        // An invalid colour gives no brush, leaving the grid's own palette.
        return colour.isValid() ? QVariant(QBrush(colour)) : QVariant();
    }
    default:
        return {};
    }
}

QVariant CandidateModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= CandidateColumnCount)
            return {};
        if (role == Qt::DisplayRole)
            return columnTitle(section);
        return {};
    }
    return {}; // the row indicator column shows no numbers
}

Qt::ItemFlags CandidateModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // No Qt::ItemIsEditable, so cells cannot be edited in the grid.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

void CandidateModel::reload()
{
    // The reset makes the grid drop everything it shows; afterwards the window moves so the
    // current row is visible.
    beginResetModel();
    m_top = 0;
    m_fetchFailed = false;
    endResetModel();
    if (m_view && m_view->hasCurrentRow())
        ensureVisible(m_view->currentPosition());
    emitRange();
    syncSelection();
}

void CandidateModel::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    // Toggling returns the window to the top without bringing the current row into view.
    beginResetModel();
    m_enabled = enabled;
    m_top = 0;
    endResetModel();
    emitRange();
    syncSelection();
}

void CandidateModel::setPageRows(int rows)
{
    // At least one row, so maxTop and the page keys always have a step.
    rows = qMax(1, rows);
    if (rows == m_pageRows)
        return;
    beginResetModel();
    m_pageRows = rows;
    // A larger page lowers maxTop; top is pulled down to stay within it.
    m_top = qMin(m_top, maxTop());
    endResetModel();
    if (m_view && m_view->hasCurrentRow())
        ensureVisible(m_view->currentPosition());
    emitRange();
    syncSelection();
}

void CandidateModel::setRowHeight(int pixels)
{
    // Used only by the resize handling in eventFilter; while this is 0, resizes change nothing.
    m_rowHeight = qMax(1, pixels);
}

void CandidateModel::setTop(qint64 top)
{
    top = qBound<qint64>(0, top, maxTop());
    if (top == m_top)
        return;
    m_top = top;
    // The window keeps its size; only what it shows changes.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, CandidateColumnCount - 1));
    emit topChanged(int(m_top));
    syncSelection();
}

void CandidateModel::ensureVisible(qint64 position)
{
    // Scrolls as little as possible: a position above the window becomes the top row, and one
    // below it becomes the bottom row. For example, page 30, top 0 and position 40 give top 11.
    if (position < m_top)
        setTop(position);
    else if (position >= m_top + m_pageRows)
        setTop(position - m_pageRows + 1);
}

void CandidateModel::emitRange()
{
    emit scrollRangeChanged(int(maxTop()), m_pageRows);
    emit topChanged(int(m_top));
}

void CandidateModel::viewAboutToReset()
{
    // Paired with endResetModel in viewReset, so the grid reads no rows while the view is
    // refilled.
    beginResetModel();
}

void CandidateModel::viewReset()
{
    m_top = 0;
    m_fetchFailed = false;
    endResetModel();
    emitRange();
}

void CandidateModel::viewRowChanged(qint64 position)
{
    // Changes outside the window are ignored.
    const int row = rowOf(position);
    if (row >= 0)
        emit dataChanged(index(row, 0), index(row, CandidateColumnCount - 1));
}

void CandidateModel::viewCurrentChanged(qint64 position)
{
    if (!m_enabled)
        return;
    ensureVisible(position);
    syncSelection();
}

void CandidateModel::setSelectionModel(QItemSelectionModel *selection)
{
    // Drops every connection from the previous selection model.
    if (m_selection)
        disconnect(m_selection, nullptr, this, nullptr);
    m_selection = selection;
    if (selection) {
        connect(selection, &QItemSelectionModel::currentChanged, this,
                [this](const QModelIndex &current) { gridCurrentChanged(current); });
        syncSelection();
    }
}

// The grid's current cell follows the view's current row.
void CandidateModel::syncSelection()
{
    // Only a selection model over this model is synced. m_syncing stops re-entry, because
    // setCurrentIndex below emits currentChanged back into gridCurrentChanged.
    if (!m_selection || m_selection->model() != this || m_syncing)
        return;
    m_syncing = true;
    const int row = m_view && m_view->hasCurrentRow() ? rowOf(m_view->currentPosition()) : -1;
    if (row < 0) {
        m_selection->clearCurrentIndex();
        m_selection->clearSelection();
    } else {
        // Keeps the column the user was in; no current index, column -1, becomes 0.
        const int column = qMax(0, m_selection->currentIndex().column());
        // Only the current cell is selected: a whole row in colour would look
        // like a chosen one.
        m_selection->setCurrentIndex(index(row, column), QItemSelectionModel::ClearAndSelect);
    }
    m_syncing = false;
}

// A click or a key inside the window moves the view's current row.
void CandidateModel::gridCurrentChanged(const QModelIndex &current)
{
    if (m_syncing || !current.isValid() || !m_view || !m_view->hasCurrentRow())
        return;
    const qint64 position = positionOf(current.row());
    // Even at the same position, the view is set again while it reports eof or bof, so a click on
    // the shown row still goes through setCurrentPosition.
    if (position != m_view->currentPosition() || m_view->eof() || m_view->bof()) {
        // Blocks syncSelection while the view's own currentChanged comes back through
        // viewCurrentChanged.
        m_syncing = true;
        m_view->setCurrentPosition(position);
        m_syncing = false;
    }
}

bool CandidateModel::handleKey(int key, Qt::KeyboardModifiers modifiers)
{
    if (!m_view || !m_view->hasCurrentRow() || !m_enabled)
        return false;
    const qint64 pos = m_view->currentPosition();
    const bool ctrl = modifiers & Qt::ControlModifier;
    switch (key) {
    case Qt::Key_Down: m_view->next(); return true; // past the last row: at its end, last row current
    case Qt::Key_Up: m_view->prior(); return true;
    // For example, from position 10 with 30 page rows this asks for 40; the position is passed
    // unclamped.
    case Qt::Key_PageDown: m_view->setCurrentPosition(pos + m_pageRows); return true;
    case Qt::Key_PageUp: m_view->setCurrentPosition(pos - m_pageRows); return true;
    case Qt::Key_Home:
        // Returning false lets plain Home and End go on to the grid.
        if (!ctrl)
            return false;
        m_view->first();
        return true;
    case Qt::Key_End:
        if (!ctrl)
            return false;
        m_view->last();
        return true;
    default: return false;
    }
}

void CandidateModel::handleWheel(int steps)
{
    // Each step scrolls three rows without moving the current row; a positive step (wheel up)
    // lowers top.
    setTop(m_top - qint64(steps) * 3);
}

bool CandidateModel::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        return handleKey(key->key(), key->modifiers());
    }
    case QEvent::Wheel: {
        auto *wheel = static_cast<QWheelEvent *>(event);
        // One notch is 120. Smaller high-resolution deltas give 0 steps but are still consumed.
        const int steps = wheel->angleDelta().y() / 120;
        if (steps != 0)
            handleWheel(steps);
        return true;
    }
    case QEvent::Resize:
        if (m_rowHeight > 0)
            setPageRows(qMax(1, static_cast<QResizeEvent *>(event)->size().height() / m_rowHeight));
        return false;
    default: return QAbstractTableModel::eventFilter(watched, event);
    }
}

} // namespace orv
