#pragma once

#include "CandidateCommands.h"
#include "CandidateView.h"
#include "Database.h"
#include "Dialogs.h"
#include "GenerationFilters.h"
#include "Query.h"

#include <QWidget>

#include <array>

#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QModelIndex;
class QPainter;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStyleOptionViewItem;
class QUrl;
class QWebEngineView;

namespace orv {
class AdStrip;
class AnalysisPanel;
class BirthTimePanel;
class CandidateModel;
class CopyLock;
class SearchPages;
class ShortlistTable;
enum class WordListFormat;
namespace skin {
class Button;
class ComboBox;
class DBGrid;
class Edit;
class Form;
class Memo;
class PageControl;
class ScrollBar;
class SpinEdit;
} // namespace skin
} // namespace orv

class GridDelegate;
class GenerationProgress;

// The one window of Orvasel. Components keep their designer names; every event
// is bound to the handler of the same name, and every handler runs inside one
// guard that shows an error through the dialog interface instead of letting it
// cross the event loop. The handlers are thin: the work lives in the subsystems.
class TFName : public QWidget
{
    Q_OBJECT
public:
    // The data file and the shortlist file lie beside the executable; tests
    // pass files of their own.
    // A test passes its own dialogs, which then answer FormCreate's too.
    explicit TFName(const QString &dataFile = QString(), const QString &shortlistFile = QString(),
                    orv::Dialogs *dialogs = nullptr, QWidget *parent = nullptr);
    ~TFName() override;

    // Dialogs go through this interface; a test installs its own. Not owned.
    void setDialogs(orv::Dialogs *dialogs);
    [[nodiscard]] orv::Dialogs &dialogs() const { return *m_dialogs; }

    [[nodiscard]] const QString &dataFile() const { return m_dataFile; }
    [[nodiscard]] const QString &shortlistFile() const { return m_shortlistFile; }

    // Runs a handler; an error it raises goes to the default error display.
    // Returns false when the handler failed.
    bool guarded(const std::function<void()> &handler);

    // Told the name of every handler an event starts, before it runs (for tests).
    std::function<void(const QString &handler)> handlerStarted;

    // --- handlers ---
    void FormCreate();
    void FormShow();
    void FormClose();
    void suiButton1Click();
    void suiEdit1Exit();
    void suiButton2Click();
    void suiDBGrid1CellClick();
    void CheckBox1Click();
    void suiDBGrid1DblClick();
    void suiDBGrid1DrawDataCell(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index);
    void suiButton3Click();
    void suiButton4Click();
    void suiDBGrid1DrawColumnCell(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index);
    void N1Click();
    void N2Click();
    void N3Click();
    void N4Click();
    void N5Click();
    void N6Click();
    void N8Click();
    void ADOQuery2AfterScroll();
    void WebBrowser1DocumentComplete(bool ok);
    void N7Click();
    void cn1Click();
    void suiButton5Click();
    void Button2Click();
    void Button3Click();
    void Memo1DblClick();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void suiButton7Click();
    void suiButton8Click();
    void suiButton6Click();
    void suiButton9Click();
    void suiButton10Click();
    void Memo2DblClick();

    // --- judging a name ---
    // Ticks exactly the given elements (金 木 水 火 土; others are ignored)
    // for the next run: a given name must hold at least one of them.
    void setWantedElements(const QStringList &elements);
    [[nodiscard]] QStringList wantedElements() const;
    // Every generation condition: the top panel's and the 更多条件 dialog's.
    [[nodiscard]] orv::GenerationFilters generationFilters() const;
    void moreFiltersClick();
    // The score a run writes weighs the five grids when the analysis panel's
    // box is ticked (and the wanted elements always).
    [[nodiscard]] bool fiveGridsInScore() const;
    // Made by the first 五格分析 that has no web address set; null till then.
    [[nodiscard]] orv::AnalysisPanel *analysisPanel() const { return m_analysisPanel; }

    // --- web lookups ---
    // The strip to its page; the four search tabs to their start pages, or to
    // a search for a chosen candidate (given name in the engines, full name in "so").
    void NavigateAdStrip();
    void NavigateStartPages();
    void NavigateSearchPages(const QString &givenName, const QString &fullName);
    void OpenInSystemBrowser(const QUrl &address);

    // The birth-time panel (生辰分字), made on first use.
    orv::BirthTimePanel *birthPanel();

    // --- components ---
    orv::skin::Form *suiForm1 = nullptr;
    QWidget *Panel1 = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr,
           *Label6 = nullptr, *Label7 = nullptr, *Label8 = nullptr;
    QLabel *lName = nullptr, *lPY = nullptr, *lYD = nullptr;
    QLabel *lStatus = nullptr; // under the grid: how many names it lists
    GenerationProgress *pbGeneration = nullptr; // under the grid while a run writes
    orv::skin::Edit *suiEdit1 = nullptr;
    orv::skin::SpinEdit *suiSpinEdit1 = nullptr;
    orv::skin::ComboBox *suiComboBox1 = nullptr, *suiComboBox2 = nullptr;
    orv::skin::Button *suiButton1 = nullptr, *suiButton2 = nullptr, *suiButton3 = nullptr, *suiButton4 = nullptr,
                      *suiButton5 = nullptr, *suiButton6 = nullptr, *suiButton7 = nullptr, *suiButton8 = nullptr,
                      *suiButton9 = nullptr, *suiButton10 = nullptr;
    QLineEdit *Edit1 = nullptr, *Edit2 = nullptr, *Edit3 = nullptr, *Edit4 = nullptr, *Edit5 = nullptr,
              *Edit6 = nullptr, *Edit7 = nullptr, *Edit8 = nullptr, *Edit9 = nullptr;
    QCheckBox *CheckBox1 = nullptr, *CheckBox2 = nullptr, *CheckBox3 = nullptr, *CheckBox4 = nullptr,
              *CheckBox5 = nullptr, *CheckBox6 = nullptr, *CheckBox7 = nullptr, *CheckBox8 = nullptr,
              *CheckBox9 = nullptr, *CheckBox10 = nullptr;
    QCheckBox *cbNameReading = nullptr; // generation: only the reading used in given names
    QCheckBox *cbCommonOnly = nullptr;  // generation: only common characters
    orv::skin::Button *bMoreFilters = nullptr; // 更多条件…
    // The 更多条件 dialog's conditions (fixed character, block list, sex).
    orv::GenerationFilters m_moreFilters;
    std::array<QCheckBox *, 5> cbElements{}; // generation: wanted elements 金 木 水 火 土
    orv::skin::Memo *suiMemo1 = nullptr, *Memo1 = nullptr, *Memo2 = nullptr;
    orv::ShortlistTable *shortlistTable = nullptr; // beside Memo2
    orv::skin::PageControl *suiPageControl1 = nullptr;
    QWidget *suiTabSheet1 = nullptr, *suiTabSheet2 = nullptr, *suiTabSheet3 = nullptr, *suiTabSheet4 = nullptr,
            *suiTabSheet5 = nullptr, *suiTabSheet6 = nullptr, *suiTabSheet7 = nullptr;
    orv::skin::DBGrid *suiDBGrid1 = nullptr;
    orv::skin::ScrollBar *suiScrollBar1 = nullptr;
    QWebEngineView *WebBrowser1 = nullptr, *yahoo = nullptr, *baidu = nullptr, *google = nullptr,
                   *WebBrowser3 = nullptr;
    QPushButton *Button2 = nullptr, *Button3 = nullptr, *Button4 = nullptr, *Button5 = nullptr, *Button6 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *N1 = nullptr, *N2 = nullptr, *N3 = nullptr, *N4 = nullptr, *N5 = nullptr, *N6 = nullptr,
            *N7 = nullptr, *cn1 = nullptr, *N8 = nullptr;

    // The connection and the query roles.
    orv::Database adoConnData;
    orv::CandidateView ADOQuery2{&adoConnData}; // the candidate view
    orv::Query ADOQuery3{&adoConnData}; // remarks and the stored surname
    orv::Query ADOQuery4{&adoConnData}; // sound look-ups
    orv::CandidateModel *DataSource1 = nullptr; // the grid's data source

    // The surname record.
    QString FXingWord, FXingPY, FXingYD, FXingStrokes, FXingWuxing, FXingXiong;
    bool FStopRequested = false;
    // A generation run is going (its loop pumps the event queue).
    bool FGenerating = false;

    // Runs a delete or insert on the connection, opening it first when it is closed.
    void execute(const QString &sql, const QVariantList &params = {});
    // Opens the connection on the data file; the error names the file and the
    // command that makes it.
    void openConnection();
    // The grid's own drawing of a cell, for a handler that draws nothing special.
    void defaultDrawColumnCell(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index);
    void drawCell(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index,
                  const QString &text, bool atCorner);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void RestoreSurname();
    // A shortlist that could not be written: write it again, elsewhere, or not.
    void saveShortlistAtClose();
    // Both generate buttons: confirmation, checks, the run, the view reopened.
    void GenerateCandidates(bool anyCombination);
    // The exclusion boxes CheckBox2 … CheckBox10, ticked or not.
    [[nodiscard]] std::array<bool, 9> exclusionBoxes() const;
    // The analysis panel on the current candidate (or its hint without one).
    void showAnalysis();
    orv::AdStrip *adStrip();
    orv::SearchPages *searchPages();
    // Loads the lines of Memo1 in one of the test page's formats.
    void ImportMemoLines(orv::WordListFormat format);
    // The grid over a window of the candidate view, its scroll bar and keys.
    void bindCandidateGrid();
    // Runs an open of the candidate view with a wait cursor and progress.
    void openCandidates(const std::function<void()> &open);
    void sortCandidates(orv::SortKey key);
    // The status line: the pattern with the view's row count for %1.
    void showCount(const QString &pattern);
    void buildWindow();
    void buildTopPanel();
    void buildPages();
    void bindEvents();
    // Enter in the surname edit, Esc, Ctrl+F and F3 (WindowKeys.cpp).
    void bindKeys();
    // F3: the search again when its text changed, else the result's next row.
    void findNext();

    QString m_dataFile;
    QString m_shortlistFile;
    std::unique_ptr<orv::MessageBoxDialogs> m_messageBoxes;
    orv::Dialogs *m_dialogs = nullptr;
    GridDelegate *m_gridDelegate = nullptr;
    QProgressBar *FOpenProgress = nullptr; // shown while a sort or search lists millions of rows
    bool m_shown = false;
    // This running copy's lock beside the data file.
    std::unique_ptr<orv::CopyLock> m_copyLock;
    // The data file cannot be written: found at start, told once.
    bool m_readOnly = false;
    // The shortlist memo holds a change its file did not take.
    bool m_shortlistUnsaved = false;
    // The window was closed during a run: close once the run has stopped.
    bool m_closeAfterRun = false;
    bool m_closing = false; // inside the close, which may wait for the compaction
    // The text of the search the view shows, if it shows one.
    QString m_searchedText;
    orv::AdStrip *m_adStrip = nullptr;
    orv::AnalysisPanel *m_analysisPanel = nullptr;
    orv::SearchPages *m_searchPages = nullptr;
    orv::BirthTimePanel *m_birthPanel = nullptr;
};
