#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QTableWidget;

namespace orv {

class CompareView;
class Database;
class Dialogs;
namespace skin {
class Button;
}

// The table beside the shortlist memo: each shortlisted name with its pinyin,
// elements, strokes and score, kept in step with the memo. Two to five
// selected names are compared side by side; the whole list with each name's
// analysis is exported to PDF or HTML.
class ShortlistTable : public QWidget
{
    Q_OBJECT
public:
    // What the table reads from the window, asked afresh at each use.
    struct Source
    {
        std::function<Database *()> database; // may be closed
        std::function<QString()> surname;     // the surname record's
        std::function<QStringList()> wantedElements;
        std::function<bool()> fiveGridsInScore;
        std::function<Dialogs &()> dialogs;
    };

    ShortlistTable(QPlainTextEdit *memo, Source source, QWidget *parent = nullptr);
    ~ShortlistTable() override;

    // The names read again from the memo and judged again.
    void refresh();
    // The selected names side by side, when two to five are selected.
    void compareSelected();
    // Ask for a file and write the report there; a failure is told and the
    // shortlist stays as it is.
    void exportPdf();
    void exportHtml();

    // Made by the first comparison; null till then.
    [[nodiscard]] CompareView *compareView() const { return m_compareView; }

    static constexpr int MinCompared = 2;
    static constexpr int MaxCompared = 5;

    QTableWidget *tNames = nullptr;
    skin::Button *bCompare = nullptr;
    skin::Button *bExportPdf = nullptr;
    skin::Button *bExportHtml = nullptr;
    QLabel *lStatus = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The dictionary and the judged names.
    struct State;

    void exportTo(const QString &caption, const QString &suggestedName,
                  const std::function<void(const QString &path, const QString &html)> &write);

    QPlainTextEdit *m_memo;
    Source m_source;
    std::unique_ptr<State> m_state;
    CompareView *m_compareView = nullptr;
};

} // namespace orv
