/*
 * A separate window with one table that sets the analyses of several names side by side. setNames
 * merges each name's analysis rows into lines keyed by section and label, then rebuilds the table:
 * a bold heading row before each section, and one row per line with its label in the vertical
 * header. fitColumns shares the viewport width equally and refits row heights. The viewport's
 * event filter reruns fitColumns on every resize, so wrapping follows the window. text() reads a
 * cell back by its row label.
 */
#include "CompareView.h"

#include "AnalysisRows.h"
#include "NameAnalysis.h"
#include "Skin.h"

#include <QEvent>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace orv {

// Qt::Window makes this a top-level window even with a parent, so it is shown on its own but
// deleted with its owner.
CompareView::CompareView(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(u"CompareView"_s);
    setWindowTitle(u"比较名字"_s);
    setFont(skin::defaultFont());
    tCompare = new QTableWidget(this);
    tCompare->setObjectName(u"tCompare"_s);
    tCompare->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tCompare->setWordWrap(true);
    // The viewport is filtered rather than the table, because its width is the one the columns
    // actually share.
    tCompare->viewport()->installEventFilter(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(tCompare);
    resize(skin::scaled(900), skin::scaled(640));
    skin::fitOnScreen(this);
}

void CompareView::setNames(const QList<NameAnalysis> &names)
{
    // Rows in the order the lines come, a section heading before each
    // section's first line; a line only some names have (a second given
    // character) stays empty in the others' columns.
    struct Line
    {
        QString section, label;
        QStringList texts;
    };
    QList<Line> lines;
    // Lines are matched by their section and label pair. Example: name A has (S1,a),(S2,b) and
    // name B has (S1,a),(S1,c),(S2,b). After A the lines are [S1 a, S2 b]. B's (S1,c) is new and
    // goes after S1's last line, giving [S1 a, S1 c, S2 b], with A's cell for c left empty.
    for (qsizetype column = 0; column < names.size(); ++column)
        for (const AnalysisRow &row : analysisRows(names.at(column))) {
            auto it = std::find_if(lines.begin(), lines.end(), [&](const Line &l) {
                return l.section == row.section && l.label == row.label;
            });
            if (it == lines.end()) {
                // After the last line of its section, or at the end.
                auto after = std::find_if(lines.rbegin(), lines.rend(),
                                          [&](const Line &l) { return l.section == row.section; });
                // A reverse iterator's base() points one past the element found, so the new line
                // lands right after its section's last line. Its texts hold one empty string per
                // name, so indexing by column stays in range.
                it = lines.insert(after == lines.rend() ? lines.end() : after.base(),
                                  {row.section, row.label, QStringList(names.size(), QString())});
            }
            // If one name's rows repeat a section and label, the later text overwrites the
            // earlier.
            it->texts[column] = row.text;
        }

    // clear() drops the items but keeps the counts, and clearSpans removes an earlier call's
    // spans, which would otherwise cover the new rows. Rows are then appended from zero.
    tCompare->clear();
    tCompare->clearSpans();
    tCompare->setColumnCount(int(names.size()));
    QStringList heads;
    for (const NameAnalysis &n : names)
        heads << n.fullName();
    tCompare->setHorizontalHeaderLabels(heads);
    tCompare->setRowCount(0);
    QString section;
    const QFont bold = skin::titleFont();
    for (const Line &line : std::as_const(lines)) {
        if (line.section != section) {
            section = line.section;
            const int at = tCompare->rowCount();
            tCompare->insertRow(at);
            auto *head = new QTableWidgetItem(section);
            head->setFont(bold);
            head->setBackground(skin::FaceColor);
            tCompare->setItem(at, 0, head);
            // The heading row gets an empty header item so it shows no row number.
            tCompare->setVerticalHeaderItem(at, new QTableWidgetItem(QString()));
            if (names.size() > 1)
                tCompare->setSpan(at, 0, 1, int(names.size()));
        }
        const int at = tCompare->rowCount();
        tCompare->insertRow(at);
        tCompare->setVerticalHeaderItem(at, new QTableWidgetItem(line.label));
        for (qsizetype column = 0; column < line.texts.size(); ++column)
            tCompare->setItem(at, int(column), new QTableWidgetItem(line.texts.at(column)));
    }
    // Runs last, so row heights are measured on the final texts.
    fitColumns();
}

void CompareView::fitColumns()
{
    // The names share the width; wrapped lines then take the height their
    // column leaves them.
    const int columns = tCompare->columnCount();
    if (columns == 0)
        return;
    // Integer division: a 901 px viewport and 3 names give 300 px per column, with 1 px unused.
    const int width = tCompare->viewport()->width() / columns;
    for (int column = 0; column < columns; ++column)
        tCompare->setColumnWidth(column, width);
    // Comes after the widths are set, so wrapped heights use the new widths.
    tCompare->resizeRowsToContents();
}

bool CompareView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == tCompare->viewport() && event->type() == QEvent::Resize)
        fitColumns();
    // The event is never consumed; the resize still reaches the viewport.
    return QWidget::eventFilter(watched, event);
}

// Returns the text of the first row whose vertical header matches the label. It is empty when
// there is no such row or that row has no item in the column.
QString CompareView::text(const QString &label, int column) const
{
    for (int row = 0; row < tCompare->rowCount(); ++row)
        if (const QTableWidgetItem *head = tCompare->verticalHeaderItem(row); head && head->text() == label)
            if (const QTableWidgetItem *item = tCompare->item(row, column))
                return item->text();
    return {};
}

} // namespace orv
