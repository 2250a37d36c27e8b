#pragma once

#include <QList>
#include <QWidget>

class QTableWidget;

namespace orv {

struct NameAnalysis;

// Two to five names side by side: every line of their analyses in a column
// per name, the lines of one kind on one row.
class CompareView : public QWidget
{
    Q_OBJECT
public:
    explicit CompareView(QWidget *parent = nullptr);

    void setNames(const QList<NameAnalysis> &names);
    // The text on the row of that label (评分, 寓意, 天格 …) in the name's column.
    [[nodiscard]] QString text(const QString &label, int column) const;

    QTableWidget *tCompare = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fitColumns();
};

} // namespace orv
