/*
 * Keeps a table in step with the shortlist memo. refresh runs on every memo change and each time
 * the widget is shown. It reloads the dictionary facts if needed, re-judges every memo line and
 * rebuilds all rows. State holds the facts, cached per data file, and the judged names in row
 * order; compareSelected and the exports index those names by table row. Source callbacks are
 * called at each use, so window changes are picked up on the next refresh.
 */
#include "ShortlistTable.h"

#include "AnalysisRows.h"
#include "CompareView.h"
#include "Database.h"
#include "Dialogs.h"
#include "DictionaryFacts.h"
#include "Error.h"
#include "ShortlistReport.h"
#include "Skin.h"

#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace orv {

struct ShortlistTable::State
{
    DictionaryFacts facts;
    // Compared with the database's path on refresh to decide whether to reload.
    QString factsPath; // the data file the facts were read from
    // One entry per table row, in the same order; selected row numbers index it directly.
    QList<ShortlistName> names;
};

namespace {

enum Column { NameColumn, PinyinColumn, ElementsColumn, StrokesColumn, ScoreColumn, ColumnCount };

} // namespace

ShortlistTable::ShortlistTable(QPlainTextEdit *memo, Source source, QWidget *parent)
    : QWidget(parent), m_memo(memo), m_source(std::move(source)), m_state(std::make_unique<State>())
{
    setObjectName(u"ShortlistTable"_s);
    tNames = new QTableWidget(0, ColumnCount, this);
    tNames->setObjectName(u"tNames"_s);
    tNames->setHorizontalHeaderLabels({u"名字"_s, u"拼音"_s, u"五行"_s, u"笔画"_s, u"评分"_s});
    tNames->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tNames->setSelectionBehavior(QAbstractItemView::SelectRows);
    // In MultiSelection each click toggles a row without modifier keys, so several names can be
    // picked.
    tNames->setSelectionMode(QAbstractItemView::MultiSelection);
    tNames->verticalHeader()->hide();
    tNames->horizontalHeader()->setStretchLastSection(true);
    tNames->setToolTip(u"点选两到五个名字，再按“比较”。"_s);

    bCompare = new skin::Button(u"比较"_s, this);
    bCompare->setObjectName(u"bCompare"_s);
    bCompare->setToolTip(u"把选中的两到五个名字的分析并排列出"_s);
    bExportPdf = new skin::Button(u"导出PDF"_s, this);
    bExportPdf->setObjectName(u"bExportPdf"_s);
    bExportPdf->setToolTip(u"把已选择的名字和每个名字的分析存成 A4 的 PDF 文件，可以打印"_s);
    bExportHtml = new skin::Button(u"导出网页"_s, this);
    bExportHtml->setObjectName(u"bExportHtml"_s);
    bExportHtml->setToolTip(u"把已选择的名字和每个名字的分析存成网页（HTML）文件"_s);
    lStatus = new QLabel(this);
    lStatus->setObjectName(u"lStatus"_s);
    lStatus->setWordWrap(true);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(bCompare);
    buttons->addWidget(bExportPdf);
    buttons->addWidget(bExportHtml);
    buttons->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tNames, 1);
    layout->addLayout(buttons);
    layout->addWidget(lStatus);

    // Each tells its own faults through the window's dialogs.
    connect(bCompare, &QPushButton::clicked, this, [this] { compareSelected(); });
    connect(bExportPdf, &QPushButton::clicked, this, [this] { exportPdf(); });
    connect(bExportHtml, &QPushButton::clicked, this, [this] { exportHtml(); });
    // Every edit of the memo re-judges the whole list.
    connect(m_memo, &QPlainTextEdit::textChanged, this, [this] { refresh(); });
}

// Defined here, where State is complete, as destroying the unique_ptr<State> needs.
ShortlistTable::~ShortlistTable() = default;

void ShortlistTable::showEvent(QShowEvent *event)
{
    // The surname record or the wanted elements may have changed meanwhile.
    refresh();
    QWidget::showEvent(event);
}

void ShortlistTable::refresh()
{
    State &s = *m_state;
    // Without a dictionary every name is listed without its facts.
    static const DictionaryFacts none;
    const DictionaryFacts *dictionary = &none;
    Database *db = m_source.database();
    if (db && db->isOpen()) {
        try {
            // The dictionary does not change under a running window: read it
            // once per data file.
            if (s.factsPath != db->path() || s.facts.rows().empty()) {
                s.facts = DictionaryFacts::load(*db);
                s.factsPath = db->path();
            }
            dictionary = &s.facts;
        } catch (const Error &) {
            // A data file that cannot be read is told at start.
        }
    }
    const ScoreOptions options = scoreOptionsFor(m_source.wantedElements(), m_source.fiveGridsInScore());
    // The memo is split on '\n', and analyseShortlist gets every piece.
    s.names = analyseShortlist(*dictionary, m_source.surname(), m_memo->toPlainText().split(u'\n'), options);

    // The selection is cleared first, so an old selection cannot point at rows that now hold other
    // names.
    tNames->clearSelection();
    tNames->setRowCount(int(s.names.size()));
    for (int row = 0; row < int(s.names.size()); ++row) {
        const ShortlistName &n = s.names.at(row);
        const std::optional<NameAnalysis> &a = n.analysis;
        const QStringList cells = {n.fullName,
                                   a ? a->pinyin() : u"（字典里查不全）"_s,
                                   a ? nameElements(*a) : QString(),
                                   a ? nameStrokes(*a) : QString(),
                                   a ? scoreText(a->score.score) : QString()};
        for (int column = 0; column < ColumnCount; ++column) {
            auto *item = new QTableWidgetItem(cells.at(column));
            if (column == ScoreColumn)
                item->setData(Qt::TextAlignmentRole, int(Qt::AlignRight | Qt::AlignVCenter));
            tNames->setItem(row, column, item);
        }
    }
    tNames->resizeColumnsToContents();
}

void ShortlistTable::compareSelected()
{
    QList<int> rows;
    // With SelectRows, each picked row counts as selected. The rows are sorted so the comparison
    // columns follow table order, not click order.
    for (const QModelIndex &index : tNames->selectionModel()->selectedRows())
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    Dialogs &dialogs = m_source.dialogs();
    // For example, one or six selected rows give a message with the count, and nothing is
    // compared.
    if (rows.size() < MinCompared || rows.size() > MaxCompared) {
        dialogs.inform(u"请在表里选两到五个名字再比较（现在选了 %1 个）。"_s.arg(rows.size()));
        return;
    }
    QList<NameAnalysis> analyses;
    QStringList unknown;
    for (const int row : std::as_const(rows)) {
        const ShortlistName &n = m_state->names.at(row);
        if (n.analysis)
            analyses << *n.analysis;
        else
            unknown << n.fullName;
    }
    // A single name without an analysis stops the whole comparison; the message lists every such
    // name.
    if (!unknown.isEmpty()) {
        dialogs.inform(u"字典里查不全“%1”的字，没法分析比较。"_s.arg(unknown.join(u"”“"_s)));
        return;
    }
    // Made once and reused. As a child of this table it is deleted with it, yet it shows as its
    // own window.
    if (!m_compareView)
        m_compareView = new CompareView(this);
    m_compareView->setNames(analyses);
    m_compareView->show();
    m_compareView->raise();
    m_compareView->activateWindow();
}

void ShortlistTable::exportPdf()
{
    exportTo(u"导出已选择的名字（PDF）"_s, u"已选择的名字.pdf"_s, writePdfReport);
}

void ShortlistTable::exportHtml()
{
    exportTo(u"导出已选择的名字（网页）"_s, u"已选择的名字.html"_s, writeHtmlReport);
}

void ShortlistTable::exportTo(const QString &caption, const QString &suggestedName,
                              const std::function<void(const QString &, const QString &)> &write)
{
    Dialogs &dialogs = m_source.dialogs();
    if (m_state->names.isEmpty()) {
        dialogs.inform(u"“已选择”名单是空的，没有名字可导出。"_s);
        return;
    }
    // The suggested name is placed in the home folder; an empty path means the dialog was
    // cancelled.
    const QString path = dialogs.saveFileName(caption, QDir::home().filePath(suggestedName));
    if (path.isEmpty())
        return;
    try {
        // The report uses the names from the last refresh, not a fresh reading of the memo.
        write(path, shortlistHtml(m_state->names));
    } catch (const Error &e) {
        // Cleared so an earlier success message does not stand beside the failure.
        lStatus->clear();
        dialogs.showProblem(u"已选择的名字没能导出到 %1。名单本身没有变动；请换一个能写入的文件夹再试。"_s.arg(
                                QDir::toNativeSeparators(path)),
                            e.message());
        return;
    }
    lStatus->setText(u"已导出到 %1"_s.arg(QDir::toNativeSeparators(path)));
}

} // namespace orv
