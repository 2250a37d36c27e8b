#include "CandidateBrowser.h"

#include "BusyOpen.h"
#include "CandidateDetails.h"
#include "CandidateModel.h"
#include "CellLook.h"
#include "DataFileCheck.h"
#include "Dialogs.h"
#include "NameAnalysis.h"
#include "Session.h"
#include "Skin.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace orv {

namespace {

// The grid's own drawing is off: every cell is drawn by the browser, inside
// the guard, so a failing fetch never crosses the paint event.
class GridDelegate : public QStyledItemDelegate
{
public:
    GridDelegate(const CandidateBrowser *browser, CandidateBrowser::Guard guard, QObject *parent)
        : QStyledItemDelegate(parent), m_browser(browser), m_guard(std::move(guard))
    {
    }
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        m_guard([&] { m_browser->drawCell(painter, option, index); });
    }

private:
    const CandidateBrowser *m_browser;
    CandidateBrowser::Guard m_guard;
};

} // namespace

CandidateBrowser::CandidateBrowser(Session &session, const Widgets &widgets, Guard guard, QObject *parent)
    : QObject(parent), m_session(session), m_w(widgets)
{
    m_model = new CandidateModel(&m_session.candidates, this);
    m_model->setObjectName(u"DataSource1"_s);
    m_w.grid->setModel(m_model);
    for (int c = 0; c < m_model->columnCount(); ++c)
        if (const int w = CandidateModel::columnWidth(c))
            m_w.grid->setColumnWidth(c, skin::scaled(w));
    m_w.grid->setItemDelegate(new GridDelegate(this, std::move(guard), this));
    // 评分 stands beside 姓名, in sight at the window's normal size; a click
    // on a title sorts by its column (best first for 评分).
    QHeaderView *titles = m_w.grid->horizontalHeader();
    titles->moveSection(titles->visualIndex(ScoreColumn), 1);
    titles->setSectionsClickable(true);
    connect(titles, &QHeaderView::sectionClicked, this, [this](int column) {
        if (const std::optional<CandidateOrder> order = columnOrder(column))
            sort(*order);
    });
    connect(m_model, &CandidateModel::fetchFailed, this, [this](const QString &message) {
        m_session.dialogs().showProblem(u"读取候选名单时出错，读不出的名字在表格里显示为空。"_s, message);
    });
    bindGrid();
}

void CandidateBrowser::bindGrid()
{
    m_model->setSelectionModel(m_w.grid->selectionModel());
    m_model->setRowHeight(m_w.grid->verticalHeader()->defaultSectionSize());
    m_w.grid->installEventFilter(m_model); // keys that leave the window
    m_w.grid->viewport()->installEventFilter(m_model); // the wheel and the grid's height
    QScrollBar *bar = m_w.scrollBar;
    connect(m_model, &CandidateModel::scrollRangeChanged, this, [bar](int maximum, int pageStep) {
        const QSignalBlocker quiet(bar);
        bar->setRange(0, maximum);
        bar->setPageStep(pageStep);
        bar->setEnabled(maximum > 0);
        bar->setVisible(maximum > 0);
    });
    connect(m_model, &CandidateModel::topChanged, this, [bar](int top) {
        const QSignalBlocker quiet(bar);
        bar->setValue(top);
    });
    connect(bar, &QScrollBar::valueChanged, m_model, &CandidateModel::setTopRow);
}

void CandidateBrowser::showDetails()
{
    CandidateView &view = m_session.candidates;
    if (!view.hasCurrentRow())
        return;
    const CandidateRow row = view.currentRow();
    const SurnameRecord &s = m_session.surname;
    // Each step writes its edit; the first that fails stops the rest, and
    // what was written before it stays.
    try {
        const CandidateDetails d = candidateDetails(m_session.typedSurname, {s.py, s.yd, s.strokes, s.wuxing, s.xiong}, row);
        m_w.fullName->setText(d.fullName);
        m_w.pinyin->setText(d.pinyin);
        m_w.tones->setText(d.tones);
        m_w.elements->setText(d.elements);
        if (!d.strokesValid)
            return;
        m_w.strokes->setText(d.strokes);
        m_w.xiong->setText(d.xiong);
        m_w.remarks->clear();
        // One line per dictionary row; an empty remark is an empty line, the
        // first one too.
        QStringList lines = remarkLines(m_session.db, row.name);
        // How many children may share it, after the characters' lines.
        if (const QString common = commonnessLine(m_session.dictionary(), row.name); !common.isEmpty())
            lines << common;
        m_w.remarks->setPlainText(lines.join(u'\n'));
    } catch (const std::exception &e) {
        qWarning("The details of %s stopped: %s", qUtf8Printable(row.name), e.what());
    }
}

std::optional<CandidateBrowser::ChosenChange> CandidateBrowser::toggleChosen()
{
    CandidateView &view = m_session.candidates;
    if (!view.hasCurrentRow())
        return std::nullopt;
    if (m_session.readOnly) {
        m_session.dialogs().showProblem(readOnlyDataFileMessage(m_session.dataFile()), QString());
        return std::nullopt;
    }
    if (currentRowGone(view)) {
        // Another copy emptied or refilled tName: say so and show what it holds.
        m_session.dialogs().inform(u"候选名单已经被另一个 Orvasel 窗口清空或重新生成，这里显示的名单已经过时，"
                                   "刚才的名字没有选中。现在显示数据文件里的名单。"_s);
        openCandidates([this, &view] {
            m_session.restoreHeldRun(); // the run the file records now, if any
            view.open();
        });
        return std::nullopt;
    }
    const CandidateRow before = view.currentRow();
    const std::optional<QString> given = orv::toggleChosen(view);
    if (!given)
        return std::nullopt;
    const auto key = std::pair(view.runToken(), before.id);
    if (!before.flag) {
        m_writtenLines.insert(key, fullName());
        return ChosenChange{*given, fullName(), true};
    }
    const QString line = m_writtenLines.take(key);
    return ChosenChange{*given, line.isEmpty() ? m_session.surname.word + *given : line, false};
}

QString CandidateBrowser::fullName() const
{
    return m_w.fullName->text();
}

void CandidateBrowser::search()
{
    m_w.searchButton->setEnabled(false);
    // Enabled again however the search ends.
    const auto enable = qScopeGuard([this] { m_w.searchButton->setEnabled(true); });
    CandidateView &view = m_session.candidates;
    const QString text = m_w.searchText->text();
    openCandidates([&] { searchCandidates(view, text); });
    showCount(u"找到 %1 个名字"_s);
    if (view.isActive() && view.isEmpty())
        m_session.dialogs().inform(u"没有找到含有“%1”的名字。"_s.arg(text));
}

void CandidateBrowser::findNext()
{
    CandidateView &view = m_session.candidates;
    // Steps only through the result of this very text; a grid that lists
    // anything else (another order's whole list, a new run) is searched.
    const QString text = m_w.searchText->text();
    if (text.isEmpty() || !view.isActive() || view.query().search != text) {
        m_w.searchButton->click();
        return;
    }
    if (!view.hasCurrentRow())
        return;
    // The next row of the result, round to the first after the last.
    const qint64 next = view.currentPosition() + 1;
    view.setCurrentPosition(next < view.rowCount() ? next : 0);
    m_w.grid->setFocus();
}

void CandidateBrowser::filterChosen()
{
    CandidateView &view = m_session.candidates;
    const bool on = m_w.chosenOnly->isChecked();
    // Off while off changes nothing; otherwise the filtering goes off and on
    // again, which reopens the view on its first row.
    if (!on && !view.chosenOnly())
        return;
    openCandidates([&] { view.setChosenOnly(on); });
    showCount(view.chosenOnly() ? u"已选中 %1 个名字"_s : u"共 %1 个名字"_s);
}

void CandidateBrowser::sort(CandidateOrder order)
{
    openCandidates([&] { sortCandidates(m_session.candidates, order, m_w.searchText->text(), m_avoidCommon); });
    showCount(u"共 %1 个名字"_s);
}

void CandidateBrowser::setAvoidCommon(bool on)
{
    m_avoidCommon = on;
    const CandidateQuery &shown = m_session.candidates.query();
    if (m_session.candidates.isActive() && shown.order == CandidateOrder::Score && shown.descending)
        sort(CandidateOrder::Score);
}

void CandidateBrowser::nextCharacter()
{
    orv::nextCharacter(m_session.candidates);
}

void CandidateBrowser::previousCharacter()
{
    orv::previousCharacter(m_session.candidates);
}

void CandidateBrowser::nextSound()
{
    orv::nextSound(m_session.candidates, m_session.db, [] { QCoreApplication::processEvents(); });
}

void CandidateBrowser::showSurname(const SurnameRecord &record)
{
    m_w.fullName->setText(record.word);
    m_w.tones->setText(record.yd);
    m_w.pinyin->setText(record.py);
    m_w.elements->setText(record.wuxing);
    m_w.strokes->setText(record.strokes);
    m_w.xiong->setText(record.xiong);
}

void CandidateBrowser::showSurnameReadings(const SurnameRecord &record)
{
    m_w.pinyin->setText(record.py);
    m_w.tones->setText(record.yd);
}

void CandidateBrowser::beginRun()
{
    m_model->setEnabled(false);
}

void CandidateBrowser::endRun(const QString &countPattern)
{
    if (!countPattern.isEmpty()) {
        showCount(countPattern);
        m_w.grid->setFocus();
    }
    m_model->setEnabled(true);
}

void CandidateBrowser::openCandidates(const std::function<void()> &open)
{
    QTableView *grid = m_w.grid;
    if (!m_openProgress) {
        m_openProgress = new QProgressBar(grid->parentWidget());
        m_openProgress->setRange(0, 1000);
        m_openProgress->setTextVisible(false);
        m_openProgress->hide();
    }
    QProgressBar *bar = m_openProgress;
    const auto hide = qScopeGuard([bar] { bar->hide(); });
    const BusyOpen busy(m_session.candidates, [grid, bar](int permille) {
        if (permille >= 1000) {
            bar->hide();
            return;
        }
        bar->setGeometry(grid->x() + 20, grid->y() + grid->height() / 2, qMax(100, grid->width() - 40), 16);
        bar->setValue(qMax(0, permille));
        bar->show();
        bar->raise();
    });
    open();
}

void CandidateBrowser::showCount(const QString &pattern)
{
    m_w.status->setText(
        pattern.arg(QLocale(QLocale::Chinese, QLocale::China).toString(m_session.candidates.rowCount())));
}

void CandidateBrowser::drawCell(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The marks are drawn whether or not the view is at its end.
    if (index.data(CandidateModel::AtCornerRole).toBool())
        paintCell(painter, option, index, index.data(CandidateModel::DrawnTextRole).toString(), true);
    else
        paintCell(painter, option, index, index.data(Qt::DisplayRole).toString(), false);
}

// Fills the cell and writes its text, from the top-left corner for a mark or
// with the grid's small inset otherwise. The current cell is green while the
// grid has the focus and yellow when it has not; a chosen row's yellow and
// a mark's colour go over that, so only chosen rows are yellow end to end.
void CandidateBrowser::paintCell(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index,
                                 const QString &text, bool atCorner) const
{
    const bool current = option.state & QStyle::State_Selected;
    const bool focused = current && m_w.grid->hasFocus();
    const QVariant chosen = index.data(Qt::BackgroundRole);
    const QVariant mark = index.data(Qt::ForegroundRole);
    QColor background = option.palette.base().color();
    if (chosen.isValid())
        background = chosen.value<QBrush>().color();
    else if (current)
        background = focused ? skin::FocusedCellColor : skin::SelectedCellColor;
    QColor foreground = Qt::black;
    if (mark.isValid())
        foreground = mark.value<QBrush>().color();
    else if (focused && !chosen.isValid())
        foreground = Qt::white;
    painter->save();
    painter->fillRect(option.rect, background);
    painter->setPen(foreground);
    painter->setFont(option.font);
    const QRect textRect = atCorner ? option.rect : option.rect.adjusted(2, 2, 0, 0);
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    painter->restore();
}

} // namespace orv
