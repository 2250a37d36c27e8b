/*
 * The main window, TFName. The constructor builds the widgets, hands groups of them to controllers
 * that share m_session (generation, candidate browser, shortlist, web lookups, word lists), links
 * the controllers' signals, binds each widget signal to a named handler run through guarded, and
 * restores the saved place. Most handlers pass straight to one controller. Closing stops a running
 * generation first, then saves the place, closes the panels, finishes the session and saves the
 * shortlist. The analysis and birth panels are made on first use.
 */
#include "UName.h"

#include "AnalysisPanel.h"
#include "AppIcon.h"
#include "AppPaths.h"
#include "BirthTimePanel.h"
#include "CandidateBrowser.h"
#include "CandidateModel.h"
#include "DataFileCheck.h"
#include "GenerationPanel.h"
#include "GenerationProgress.h"
#include "PoemSourceView.h"
#include "ShortlistPanel.h"
#include "Skin.h"
#include "WebAddresses.h"
#include "WebLookups.h"
#include "WordListImport.h"
#include "WordListPage.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QSettings>
#include <QUrl>
#include <QWebEngineView>

using namespace Qt::StringLiterals;

namespace {

// Where the window's place and size are kept between runs: beside the
// shortlist file, in the user's data folder (a test's own folder in tests).
QString windowPlaceFile(const QString &shortlistFile)
{
    // The file sits in the folder of the shortlist file, whatever that folder is.
    return QFileInfo(shortlistFile).dir().filePath(u"orvasel-window.ini"_s);
}

} // namespace

// Empty paths fall back to the AppPaths defaults; m_messageBoxes exists before setDialogs so a
// null dialogs can fall back to it.
TFName::TFName(const QString &dataFile, const QString &shortlistFile, orv::Dialogs *dialogs, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      m_session(dataFile.isEmpty() ? orv::AppPaths::dataFile() : dataFile,
                shortlistFile.isEmpty() ? orv::AppPaths::shortlistFile() : shortlistFile, dialogs),
      m_messageBoxes(std::make_unique<orv::MessageBoxDialogs>(this))
{
    setDialogs(dialogs);
    setWindowIcon(orv::appIcon());
    // The widgets must exist before the controllers take their pointers, and both before the
    // signals are bound.
    buildWindow();
    makeControllers();
    bindEvents();
    bindKeys();
    // The place and size of the last close, when there was one.
    restoreGeometry(QSettings(windowPlaceFile(m_session.shortlistFile()), QSettings::IniFormat)
                        .value(u"window/geometry"_s)
                        .toByteArray());
    // Runs after the restore, so it works on the restored geometry.
    orv::skin::fitOnScreen(this);
    // Guarded, so a failure while loading shows a box instead of leaving the constructor by an
    // exception.
    guarded([this] { FormCreate(); });
}

TFName::~TFName() = default;

void TFName::setDialogs(orv::Dialogs *dialogs)
{
    // A null argument means the real message boxes.
    m_session.setDialogs(dialogs ? dialogs : m_messageBoxes.get());
}

// True when the handler ran through; false after its error has been shown. Catch clauses are tried
// in order, so DatabaseError is taken before the broader ones and gets its own sentence with
// SQLite's text as detail.
bool TFName::guarded(const std::function<void()> &handler)
{
    QString message;
    try {
        handler();
        return true;
    } catch (const orv::DatabaseError &e) {
        // A sentence of our own says what happened and what to do; SQLite's
        // text goes with it as detail.
        dialogs().showProblem(orv::dataFileMessage(e, dataFile(), orv::AppPaths::makeDataFileCommand(dataFile())),
                              e.message());
        return false;
    } catch (const orv::Error &e) {
        message = e.message();
    } catch (const std::exception &e) {
        message = QString::fromLocal8Bit(e.what());
    } catch (...) {
        message = u"Unknown error"_s;
    }
    // Every other failure goes to the plain error display with the best text available.
    dialogs().showError(message);
    return false;
}

// --- wiring --------------------------------------------------------------------

void TFName::makeControllers()
{
    orv::GenerationPanel::Widgets g;
    g.surname = suiEdit1;
    g.length = suiSpinEdit1;
    g.firstTone = suiComboBox1;
    g.secondTone = suiComboBox2;
    g.generate = suiButton1;
    g.currentWord = Label5;
    g.exclusion = {CheckBox2, CheckBox3, CheckBox4, CheckBox5, CheckBox6, CheckBox7, CheckBox8, CheckBox9, CheckBox10};
    g.nameReading = cbNameReading;
    g.commonOnly = cbCommonOnly;
    g.elements = cbElements;
    g.progress = pbGeneration;
    g.poems = m_poemSource;
    g.dialogParent = this;
    m_generation = new orv::GenerationPanel(m_session, g, this);
    // Asked at scoring time, so it follows the analysis panel's current choice.
    m_generation->fiveGridsInScore = [this] { return fiveGridsInScore(); };

    orv::CandidateBrowser::Widgets b;
    b.grid = suiDBGrid1;
    b.scrollBar = suiScrollBar1;
    b.status = lStatus;
    b.fullName = Edit1;
    b.pinyin = Edit2;
    b.tones = Edit3;
    b.elements = Edit5;
    b.strokes = Edit6;
    b.xiong = Edit7;
    b.remarks = suiMemo1;
    b.searchText = Edit4;
    b.searchButton = suiButton2;
    b.chosenOnly = CheckBox1;
    // The browser runs its own steps through guarded, so its failures show the same boxes.
    m_browser = new orv::CandidateBrowser(m_session, b, [this](const auto &step) { return guarded(step); }, this);
    // The grid's data source is the browser's model from here on.
    DataSource1 = m_browser->model();

    m_shortlist = new orv::ShortlistPanel(m_session, Memo2, this);
    m_web = new orv::WebLookups({WebBrowser1, yahoo, baidu, google, WebBrowser3}, this);
    m_wordLists = new orv::WordListPage(m_session, {Memo1, Edit8, Edit9}, this);

    // What one controller learns that another shows.
    connect(m_generation, &orv::GenerationPanel::surnameRestored, m_browser, &orv::CandidateBrowser::showSurname);
    connect(m_generation, &orv::GenerationPanel::surnameResolved, m_browser,
            &orv::CandidateBrowser::showSurnameReadings);
    connect(m_generation, &orv::GenerationPanel::runStarted, m_browser, &orv::CandidateBrowser::beginRun);
    connect(m_generation, &orv::GenerationPanel::runEnded, this, [this](const QString &countPattern) {
        m_browser->endRun(countPattern);
        // A close asked for during the run is redone, queued, once the run has ended, so
        // closeEvent sees no generation and goes on.
        if (m_closeAfterRun) {
            m_closeAfterRun = false;
            QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        }
    });
}

void TFName::bindEvents()
{
    // handlerStarted, when set, hears the handler's name before it runs.
    auto bindNamed = [this](auto *sender, auto signal, void (TFName::*handler)(), const QString &name) {
        connect(sender, signal, this, [this, handler, name] {
            if (handlerStarted)
                handlerStarted(name);
            guarded([this, handler] { (this->*handler)(); });
        });
    };
// The handler's own name, without "&TFName::", goes with it.
#define BIND(sender, signal, handler) bindNamed(sender, signal, handler, QStringLiteral(#handler).mid(9))
    // For example #handler gives "&TFName::suiEdit1Exit", and dropping its first 9 characters
    // leaves "suiEdit1Exit".
    BIND(suiEdit1, &orv::skin::Edit::exited, &TFName::suiEdit1Exit);
    BIND(suiButton1, &QPushButton::clicked, &TFName::suiButton1Click);
    BIND(suiButton2, &QPushButton::clicked, &TFName::suiButton2Click);
    BIND(suiButton3, &QPushButton::clicked, &TFName::suiButton3Click);
    BIND(suiButton4, &QPushButton::clicked, &TFName::suiButton4Click);
    BIND(suiButton5, &QPushButton::clicked, &TFName::suiButton5Click);
    BIND(suiButton6, &QPushButton::clicked, &TFName::suiButton6Click);
    BIND(suiButton7, &QPushButton::clicked, &TFName::suiButton7Click);
    BIND(suiButton8, &QPushButton::clicked, &TFName::suiButton8Click);
    BIND(bMoreFilters, &QPushButton::clicked, &TFName::moreFiltersClick);
    BIND(suiButton9, &QPushButton::clicked, &TFName::suiButton9Click);
    BIND(suiButton10, &QPushButton::clicked, &TFName::suiButton10Click);
    // All ten boxes, the exclusion boxes given to the generation panel included, also refilter the
    // grid through CheckBox1Click.
    for (QCheckBox *box : {CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5, CheckBox6, CheckBox7, CheckBox8,
                           CheckBox9, CheckBox10})
        BIND(box, &QCheckBox::clicked, &TFName::CheckBox1Click);
    BIND(suiDBGrid1, &QAbstractItemView::clicked, &TFName::suiDBGrid1CellClick);
    BIND(suiDBGrid1, &orv::skin::DBGrid::gridDoubleClicked, &TFName::suiDBGrid1DblClick);
    BIND(N1, &QAction::triggered, &TFName::N1Click);
    BIND(N2, &QAction::triggered, &TFName::N2Click);
    BIND(N3, &QAction::triggered, &TFName::N3Click);
    BIND(N4, &QAction::triggered, &TFName::N4Click);
    BIND(N5, &QAction::triggered, &TFName::N5Click);
    BIND(N6, &QAction::triggered, &TFName::N6Click);
    BIND(N8, &QAction::triggered, &TFName::N8Click);
    BIND(avoidCommon, &QAction::triggered, &TFName::avoidCommonClick);
    BIND(N7, &QAction::triggered, &TFName::N7Click);
    BIND(cn1, &QAction::triggered, &TFName::cn1Click);
    BIND(Memo1, &orv::skin::Memo::doubleClicked, &TFName::Memo1DblClick);
    BIND(Memo2, &orv::skin::Memo::doubleClicked, &TFName::Memo2DblClick);
    BIND(Button2, &QPushButton::clicked, &TFName::Button2Click);
    BIND(Button3, &QPushButton::clicked, &TFName::Button3Click);
    BIND(Button4, &QPushButton::clicked, &TFName::Button4Click);
    BIND(Button5, &QPushButton::clicked, &TFName::Button5Click);
    BIND(Button6, &QPushButton::clicked, &TFName::Button6Click);
    BIND(m_poemSource->bClassics, &QPushButton::clicked, &TFName::classicsClick);
#undef BIND
    // Bound by hand because this handler takes the load result.
    connect(WebBrowser1, &QWebEngineView::loadFinished, this, [this](bool ok) {
        if (handlerStarted)
            handlerStarted(u"WebBrowser1DocumentComplete"_s);
        guarded([this, ok] { WebBrowser1DocumentComplete(ok); });
    });
}

void TFName::execute(const QString &sql, const QVariantList &params)
{
    // The session is opened first if needed, so execute works even before anything else touched
    // the file.
    m_session.ensureOpen();
    m_session.db.exec(sql, params);
}

// --- lifecycle -------------------------------------------------------------------

void TFName::FormCreate()
{
    // The shortlist loads before the session starts, and the query opens before the model reloads
    // from it.
    m_shortlist->load();
    m_session.start();
    ADOQuery2.setQuery(orv::CandidateQuery());
    ADOQuery2.open();
    DataSource1->reload();
}

void TFName::FormShow()
{
    m_web->navigateAdStrip();
    m_generation->restore();
    m_web->navigateStartPages();
}

void TFName::FormClose()
{
    // Every step that fails says so and the close goes on: no fault keeps the
    // window open, and nothing here can lose the file's content.
    if (m_birthPanel)
        m_birthPanel->close(); // keeps its birth data while the file is open
    if (m_analysisPanel)
        m_analysisPanel->close();
    // The query is closed and the model reloaded before the session finishes.
    ADOQuery2.close();
    DataSource1->reload();
    m_session.finish(this);
    m_shortlist->saveAtClose();
}

void TFName::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // FormShow runs on the first show only, not on later ones after a hide.
    if (!m_shown) {
        m_shown = true;
        guarded([this] { FormShow(); });
    }
}

void TFName::closeEvent(QCloseEvent *event)
{
    if (m_generation->isGenerating()) {
        // The run stops at its next row; the window closes when it has ended.
        m_generation->requestStop();
        // The close event is ignored now; runEnded closes the window again.
        m_closeAfterRun = true;
        event->ignore();
        return;
    }
    // The compaction waits in an event loop: a second close meanwhile is the same close.
    if (m_closing) {
        event->ignore();
        return;
    }
    // m_closing drops back to false when this scope ends.
    const QScopedValueRollback closing(m_closing, true);
    // The place is saved before FormClose, so it is kept even when a step there fails.
    QSettings(windowPlaceFile(m_session.shortlistFile()), QSettings::IniFormat)
        .setValue(u"window/geometry"_s, saveGeometry());
    guarded([this] { FormClose(); });
    // Accepted whatever FormClose reported.
    event->accept();
}

// --- judging a name ------------------------------------------------------------

void TFName::setWantedElements(const QStringList &elements)
{
    m_generation->setWantedElements(elements);
}

QStringList TFName::wantedElements() const
{
    return m_generation->wantedElements();
}

orv::GenerationFilters TFName::generationFilters() const
{
    return m_generation->filters();
}

void TFName::moreFiltersClick()
{
    m_generation->editMoreFilters();
}

bool TFName::fiveGridsInScore() const
{
    // False while the panel has never been opened.
    return m_analysisPanel && m_analysisPanel->weighsFiveGrids();
}

void TFName::showAnalysis()
{
    // Without a current row the surname is empty and the row is default.
    const bool any = ADOQuery2.hasCurrentRow();
    const orv::CandidateRow row = any ? ADOQuery2.currentRow() : orv::CandidateRow{};
    m_analysisPanel->showName(adoConnData, any ? orv::TrimSurname(suiEdit1->text()) : QString(), row.name, row.py,
                              wantedElements());
}

orv::BirthTimePanel *TFName::birthPanel()
{
    if (!m_birthPanel) {
        // Made on first use; it keeps the address of adoConnData and runs its steps through
        // guarded.
        m_birthPanel = new orv::BirthTimePanel(&adoConnData, [this](const auto &step) { return guarded(step); }, this);
        // Centred over the window before being fitted on screen.
        m_birthPanel->move(geometry().center() - m_birthPanel->rect().center());
        orv::skin::fitOnScreen(m_birthPanel);
        // 按此五行取名: the next run wants the suggested elements.
        connect(m_birthPanel, &orv::BirthTimePanel::wantedElementsChosen, this,
                [this](const QStringList &elements) { setWantedElements(elements); });
    }
    return m_birthPanel;
}

void TFName::NavigateSearchPages(const QString &givenName, const QString &fullName)
{
    m_web->navigateSearchPages(givenName, fullName);
}

// --- handlers ------------------------------------------------------------------

void TFName::suiButton1Click()
{
    m_generation->generate(false);
}

void TFName::suiButton4Click()
{
    m_generation->generate(true);
}

void TFName::classicsClick()
{
    m_generation->generate(false, true);
}

void TFName::suiButton3Click()
{
    m_generation->requestStop();
}

void TFName::suiEdit1Exit()
{
    m_generation->trimSurname();
}

void TFName::suiButton2Click()
{
    m_browser->search();
}

void TFName::CheckBox1Click()
{
    m_browser->filterChosen();
}

void TFName::suiDBGrid1CellClick()
{
    // An open analysis panel follows the click, whatever the details do.
    const auto panel = qScopeGuard([this] {
        if (m_analysisPanel && m_analysisPanel->isVisible())
            guarded([this] { showAnalysis(); });
    });
    m_browser->showDetails();
    // A row counts as listed only when there is a current row and the query holds a result;
    // otherwise the poem view gets an empty row and no source.
    const bool listed = ADOQuery2.hasCurrentRow() && ADOQuery2.held();
    const orv::CandidateRow row = listed ? ADOQuery2.currentRow() : orv::CandidateRow();
    m_poemSource->showCandidate(adoConnData, row.name, listed ? ADOQuery2.held()->foundIn(row.id) : std::nullopt);
}

void TFName::suiDBGrid1DblClick()
{
    // No change means the shortlist and the web pages are left alone.
    const std::optional<orv::CandidateBrowser::ChosenChange> change = m_browser->toggleChosen();
    if (!change)
        return;
    m_shortlist->setChosen(change->fullName, change->chosen);
    m_web->navigateSearchPages(change->givenName, change->fullName);
}

void TFName::suiDBGrid1DrawColumnCell(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index)
{
    m_browser->drawCell(painter, option, index);
}

void TFName::N1Click()
{
    // Each sort menu action sorts the grid by one column.
    m_browser->sort(orv::CandidateOrder::Name);
}
void TFName::N2Click()
{
    m_browser->sort(orv::CandidateOrder::Py);
}
void TFName::N3Click()
{
    m_browser->sort(orv::CandidateOrder::Py1);
}
void TFName::N4Click()
{
    m_browser->sort(orv::CandidateOrder::Wuxing);
}
void TFName::N5Click()
{
    m_browser->sort(orv::CandidateOrder::Strokes);
}
void TFName::N6Click()
{
    m_browser->sort(orv::CandidateOrder::Xiong);
}
void TFName::N8Click()
{
    m_browser->sort(orv::CandidateOrder::Score);
}
void TFName::avoidCommonClick()
{
    // The menu action's checked state has already toggled when this runs.
    m_browser->setAvoidCommon(avoidCommon->isChecked());
}

void TFName::suiButton7Click()
{
    m_browser->nextCharacter();
}
void TFName::suiButton9Click()
{
    m_browser->previousCharacter();
}
void TFName::suiButton10Click()
{
    m_browser->nextSound();
}

void TFName::WebBrowser1DocumentComplete(bool)
{
    m_web->stripLoaded();
}
void TFName::N7Click()
{
    // Both domain checks read the current query.
    m_web->checkComDomain(ADOQuery2);
}
void TFName::cn1Click()
{
    m_web->checkCnDomain(ADOQuery2);
}
void TFName::suiButton5Click()
{
    m_web->searchPopularity(m_browser->fullName());
}

// Our own panel, unless the settings send the analysis to a web page.
void TFName::suiButton6Click()
{
    const QString given = ADOQuery2.hasCurrentRow() ? ADOQuery2.currentRow().name : QString();
    // The address is built from the surname as typed, not trimmed; an empty address means the
    // program's own panel.
    const QUrl address = orv::WebAddresses::nameAnalysis(suiEdit1->text(), given);
    if (!address.isEmpty()) {
        // With a web page set but no rows, nothing opens.
        if (ADOQuery2.rowCount() > 0)
            orv::WebLookups::openInSystemBrowser(address);
        return;
    }
    // Made on first use and kept; later clicks reuse it.
    if (!m_analysisPanel)
        m_analysisPanel = new orv::AnalysisPanel(this);
    showAnalysis();
    m_analysisPanel->show();
    m_analysisPanel->raise();
    m_analysisPanel->activateWindow();
}

// A page set for it in the settings opens in the browser; otherwise the
// program's own panel.
void TFName::suiButton8Click()
{
    const QUrl address = orv::WebAddresses::birthCharacters();
    if (!address.isEmpty()) {
        orv::WebLookups::openInSystemBrowser(address);
        return;
    }
    // The birth panel is made once and reused.
    orv::BirthTimePanel *panel = birthPanel();
    panel->show();
    panel->raise();
    panel->activateWindow();
}

void TFName::Memo2DblClick()
{
    m_shortlist->selectAll();
}

void TFName::Button2Click()
{
    // Each button imports one word-list format.
    m_wordLists->import(orv::WordListFormat::NewWord);
}
void TFName::Button3Click()
{
    m_wordLists->import(orv::WordListFormat::WordDesc);
}
void TFName::Button4Click()
{
    m_wordLists->import(orv::WordListFormat::WordDesc2);
}
void TFName::Button5Click()
{
    m_wordLists->import(orv::WordListFormat::WordDesc3);
}
void TFName::Button6Click()
{
    m_wordLists->import(orv::WordListFormat::WordDiao);
}
void TFName::Memo1DblClick()
{
    m_wordLists->selectAll();
}
