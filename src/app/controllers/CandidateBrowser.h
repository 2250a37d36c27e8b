#pragma once

#include "CandidateCommands.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QModelIndex;
class QPainter;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QScrollBar;
class QStyleOptionViewItem;
class QTableView;

namespace orv {

class CandidateModel;
class Session;
struct SurnameRecord;

// The candidate grid and what works on it: the details of the current name
// and its remarks, the search, the sorts, the chosen-only filter, stepping by
// character and by sound, and the chosen mark of the double click.
class CandidateBrowser : public QObject
{
    Q_OBJECT
public:
    struct Widgets
    {
        QTableView *grid = nullptr;
        QScrollBar *scrollBar = nullptr; // spans the whole view beside the grid
        QLabel *status = nullptr;        // how many names the grid lists
        // The details of the current name.
        QLineEdit *fullName = nullptr, *pinyin = nullptr, *tones = nullptr, *elements = nullptr,
                  *strokes = nullptr, *xiong = nullptr;
        QPlainTextEdit *remarks = nullptr;
        QLineEdit *searchText = nullptr;
        QPushButton *searchButton = nullptr;
        QCheckBox *chosenOnly = nullptr;
    };
    // Runs a step whose error must not cross the event loop (the grid's painting).
    using Guard = std::function<bool(const std::function<void()> &)>;

    CandidateBrowser(Session &session, const Widgets &widgets, Guard guard, QObject *parent = nullptr);

    [[nodiscard]] CandidateModel *model() const { return m_model; }

    // The cell click: the current name's details and remarks. A step that
    // fails stops the rest; what was written before it stays.
    void showDetails();
    // The double click: the current row's chosen mark negated in tName. Gives
    // the given name, whether it is now chosen and the shortlist's line: the
    // full name in the details when it is chosen, and when it is un-chosen the
    // line its choosing wrote, whatever the surname edit holds now (the run's
    // surname and the given name for a name chosen before this window
    // opened). Nothing when no row is current, the file is read-only (told),
    // or another copy replaced the list (told, and the list shown afresh).
    struct ChosenChange
    {
        QString givenName;
        QString fullName;
        bool chosen = false;
    };
    [[nodiscard]] std::optional<ChosenChange> toggleChosen();
    [[nodiscard]] QString fullName() const;

    void search();
    // F3: the search again when its text changed, else the result's next row.
    void findNext();
    void filterChosen();
    void sort(CandidateOrder order);
    // 避开常见名 for best first; a best-first list is sorted again at once.
    void setAvoidCommon(bool on);
    void nextCharacter();
    void previousCharacter();
    void nextSound();

    // The surname record in the details, as at start.
    void showSurname(const SurnameRecord &record);
    // A run's surname readings (pinyin and tones), as it resolves them.
    void showSurnameReadings(const SurnameRecord &record);
    // A run takes the view over: the grid shows nothing till it ends.
    void beginRun();
    // The run has ended and the view shows what it wrote: the count in the
    // pattern, when there is one, and the focus on the grid.
    void endRun(const QString &countPattern);

    // Opens the view under a wait cursor, with a progress bar over the grid
    // while a large view is listed.
    void openCandidates(const std::function<void()> &open);
    // The status line: the pattern with the view's row count for %1.
    void showCount(const QString &pattern);
    // Draws a cell: the marks from the top-left corner, a chosen row yellow
    // end to end, the current cell green with the focus and yellow without.
    void drawCell(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;

private:
    void bindGrid();
    void paintCell(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index,
                   const QString &text, bool atCorner) const;

    Session &m_session;
    Widgets m_w;
    CandidateModel *m_model = nullptr;
    bool m_avoidCommon = false;
    QProgressBar *m_openProgress = nullptr; // shown while a sort or search lists millions of rows
    // The shortlist line each choosing wrote, by run token and row.
    QHash<std::pair<qint64, qint64>, QString> m_writtenLines;
};

} // namespace orv
