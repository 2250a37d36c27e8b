#pragma once

#include "Dialogs.h"
#include "GenerationFilters.h"
#include "Session.h"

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
class QPushButton;
class QStyleOptionViewItem;
class QWebEngineView;

namespace orv {
class AnalysisPanel;
class BirthTimePanel;
class CandidateBrowser;
class CandidateModel;
class GenerationPanel;
class PoemSourceView;
class ShortlistTable;
class ShortlistPanel;
class WebLookups;
class WordListPage;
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

class GenerationProgress;

// The one window of Orvasel: a form that builds its controls under their
// designer names (UNameLayout.cpp) and binds every event to the handler of the
// same name. The handlers are thin: they forward to the controller of their
// role, and each runs inside one guard that shows an error through the dialog
// interface instead of letting it cross the event loop.
class TFName : public QWidget
{
    Q_OBJECT
public:
    // The data file and the shortlist file lie beside the executable; tests
    // pass files of their own, and their own dialogs, which then answer
    // FormCreate's too.
    explicit TFName(const QString &dataFile = QString(), const QString &shortlistFile = QString(),
                    orv::Dialogs *dialogs = nullptr, QWidget *parent = nullptr);
    ~TFName() override;

    // Dialogs go through this interface; a test installs its own. Not owned.
    void setDialogs(orv::Dialogs *dialogs);
    [[nodiscard]] orv::Dialogs &dialogs() const { return m_session.dialogs(); }

    [[nodiscard]] const QString &dataFile() const { return m_session.dataFile(); }
    [[nodiscard]] const QString &shortlistFile() const { return m_session.shortlistFile(); }
    [[nodiscard]] orv::Session &session() { return m_session; }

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
    void avoidCommonClick();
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
    void moreFiltersClick();
    void classicsClick(); // 诗词取名

    // --- judging a name ---
    void setWantedElements(const QStringList &elements);
    [[nodiscard]] QStringList wantedElements() const;
    // Every generation condition: the top panel's and the 更多条件 dialog's.
    [[nodiscard]] orv::GenerationFilters generationFilters() const;
    // The score a run writes weighs the five grids when the analysis panel's
    // box is ticked (and the wanted elements always).
    [[nodiscard]] bool fiveGridsInScore() const;
    // Made by the first 五格分析 that has no web address set; null till then.
    [[nodiscard]] orv::AnalysisPanel *analysisPanel() const { return m_analysisPanel; }
    // The birth-time panel (生辰分字), made on first use.
    orv::BirthTimePanel *birthPanel();

    // --- web lookups ---
    void NavigateSearchPages(const QString &givenName, const QString &fullName);

    // --- the controllers ---
    [[nodiscard]] orv::GenerationPanel *generation() const { return m_generation; }
    [[nodiscard]] orv::CandidateBrowser *browser() const { return m_browser; }
    [[nodiscard]] orv::ShortlistPanel *shortlist() const { return m_shortlist; }

    // Runs a delete or insert on the connection, opening it first when it is closed.
    void execute(const QString &sql, const QVariantList &params = {});

    // --- components ---
    orv::skin::Form *suiForm1 = nullptr;
    QWidget *Panel1 = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr,
           *Label6 = nullptr, *Label7 = nullptr, *Label8 = nullptr;
    QLabel *lName = nullptr, *lPY = nullptr, *lYD = nullptr;
    QLabel *lStatus = nullptr; // under the grid: how many names it lists
    orv::PoemSourceView *m_poemSource = nullptr; // over the grid: 诗词取名 and the clicked name's source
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
    QAction *avoidCommon = nullptr; // 避开常见名, checkable: best first prefers names few children share

private:
    orv::Session m_session;

public:
    // The session's parts under the designer's names: the connection, the
    // candidate view and the grid's data source.
    orv::Database &adoConnData = m_session.db;
    orv::CandidateView &ADOQuery2 = m_session.candidates;
    orv::CandidateModel *DataSource1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // The analysis panel on the current candidate (or its hint without one).
    void showAnalysis();
    void buildWindow();
    void buildTopPanel();
    void buildPages();
    void makeControllers();
    void bindEvents();
    // Enter in the surname edit, Esc, Ctrl+F and F3 (WindowKeys.cpp).
    void bindKeys();

    std::unique_ptr<orv::MessageBoxDialogs> m_messageBoxes;
    orv::GenerationPanel *m_generation = nullptr;
    orv::CandidateBrowser *m_browser = nullptr;
    orv::ShortlistPanel *m_shortlist = nullptr;
    orv::WebLookups *m_web = nullptr;
    orv::WordListPage *m_wordLists = nullptr;
    orv::AnalysisPanel *m_analysisPanel = nullptr;
    orv::BirthTimePanel *m_birthPanel = nullptr;
    bool m_shown = false;
    // The window was closed during a run: close once the run has stopped.
    bool m_closeAfterRun = false;
    bool m_closing = false; // inside the close, which may wait for the compaction
};
