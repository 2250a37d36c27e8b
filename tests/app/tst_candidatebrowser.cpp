// The candidate browser on its own, over a small data file and plain widgets:
// the details of the current name, the chosen mark, the search with its next
// match, the chosen-only filter and the sorts, each with its status line.
#include "TestSupport.h"

#include "CandidateBrowser.h"
#include "CandidateModel.h"
#include "Session.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// The widgets a browser drives, as the form would lay them out.
struct BrowserWidgets
{
    // Declared first: members start in declaration order, so every widget below is parented to an
    // already built page, and deleting the page deletes them all.
    QWidget page;
    QTableView *grid = new QTableView(&page);
    QScrollBar *bar = new QScrollBar(&page);
    QLabel *status = new QLabel(&page);
    QLineEdit *fullName = new QLineEdit(&page), *pinyin = new QLineEdit(&page), *tones = new QLineEdit(&page),
              *elements = new QLineEdit(&page), *strokes = new QLineEdit(&page), *xiong = new QLineEdit(&page);
    QPlainTextEdit *remarks = new QPlainTextEdit(&page);
    QLineEdit *search = new QLineEdit(&page);
    QPushButton *searchButton = new QPushButton(&page);
    QCheckBox *chosenOnly = new QCheckBox(&page);

    // The browser gets raw pointers only; the page keeps ownership, so these must not outlive this
    // struct. They are listed in the order the Widgets type takes them.
    [[nodiscard]] orv::CandidateBrowser::Widgets widgets()
    {
        return {grid, bar, status, fullName, pinyin, tones, elements, strokes, xiong, remarks, search, searchButton,
                chosenOnly};
    }
};

} // namespace

// Each test gets a fresh temporary directory, a data file holding the three candidates, a session,
// the widgets and a browser, all built in init() and torn down in cleanup().
class TestCandidateBrowser : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Tests count what this records to check that an action showed no dialog, or exactly one.
    ScriptedDialogs m_dialogs;
    std::unique_ptr<orv::Session> m_session;
    std::unique_ptr<BrowserWidgets> m_w;
    // The browser works on the session and the widgets, so cleanup() resets it before them.
    std::unique_ptr<orv::CandidateBrowser> m_browser;

    QString dataPath() const { return m_dir->filePath(u"data.db"_s); }

    // Opens its own connection, so it sees what reached the file rather than what the view holds;
    // -1 when no row has that name.
    qint64 flag(const QString &name) const
    {
        orv::Database db(dataPath());
        orv::Statement s = db.prepare(u"SELECT Flag FROM tName WHERE Name=?"_s);
        s.bind(1, name);
        return s.step() ? s.int64(0) : -1;
    }

    // Moves the view's current position to the first row with that name and records a failure when
    // no row has it.
    void at(const QString &name)
    {
        orv::CandidateView &view = m_session->candidates;
        for (qint64 p = 0; p < view.rowCount(); ++p)
            if (view.row(p).name == name) {
                view.setCurrentPosition(p);
                return;
            }
        QFAIL("no such candidate");
    }

private slots:
    // The fixture rows are written and that connection closed before the session opens the file.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_dialogs = ScriptedDialogs();
        makeDataFile(dataPath());
        {
            orv::Database db(dataPath());
            addThreeCandidates(db);
        }
        m_session = std::make_unique<orv::Session>(dataPath(), m_dir->filePath(u"orvasel.txt"_s), &m_dialogs);
        m_session->openConnection();
        // The surname's tone, stroke and element text lead each name's details: for 七万, 1 and 14
        // give 114, 7 plus 5 gives 12, and 火 with 金水 gives 火金水.
        m_session->surname = {u"张"_s, u"zhāng"_s, u"1"_s, u"7"_s, u"火"_s, u"0"_s};
        m_session->typedSurname = u"张"_s;
        m_w = std::make_unique<BrowserWidgets>();
        // The runner given here calls each step at once and reports success, so every browser
        // action is finished before the next check.
        m_browser = std::make_unique<orv::CandidateBrowser>(*m_session, m_w->widgets(),
                                                             [](const std::function<void()> &step) {
                                                                 step();
                                                                 return true;
                                                             });
        // The form's wiring: the search button runs the search.
        connect(m_w->searchButton, &QPushButton::clicked, m_browser.get(), &orv::CandidateBrowser::search);
        // An empty query, opened and reloaded, shows all three candidates in the default order.
        m_session->candidates.setQuery(orv::CandidateQuery());
        m_session->candidates.open();
        m_browser->model()->reload();
    }
    void cleanup()
    {
        m_browser.reset();
        m_w.reset();
        m_session.reset();
    }

    void detailsOfTheCurrentName_data()
    {
        QTest::addColumn<QString>("strokes"); // the surname's stroke text
        QTest::addColumn<QString>("xiong");   // the surname's mark
        QTest::addColumn<QStringList>("details");
        QTest::addColumn<QString>("remarks");
        // With the surname's mark 0 the mark box stays empty even though 七万 carries mark 2. The
        // remarks come from 七 and both readings of 万.
        QTest::newRow("all of them")
            << u"7"_s << u"0"_s << QStringList{u"张七万"_s, u"zhāngqīwàn"_s, u"114"_s, u"火金水"_s, u"12"_s, QString()}
            << u"seven\nmany\nsurname"_s;
        QTest::newRow("an inauspicious surname marks the name")
            << u"7"_s << u"1"_s << QStringList{u"张七万"_s, u"zhāngqīwàn"_s, u"114"_s, u"火金水"_s, u"12"_s, u"凶(不雅)"_s}
            << u"seven\nmany\nsurname"_s;
        // Strokes that are no number stop the details after the elements.
        QTest::newRow("stops at the strokes")
            << u"x"_s << u"1"_s << QStringList{u"张七万"_s, u"zhāngqīwàn"_s, u"114"_s, u"火金水"_s, u"old"_s, u"old"_s}
            << u"old"_s;
    }
    void detailsOfTheCurrentName()
    {
        QFETCH(QString, strokes);
        QFETCH(QString, xiong);
        QFETCH(QStringList, details);
        QFETCH(QString, remarks);
        m_session->surname.strokes = strokes;
        m_session->surname.xiong = xiong;
        // Preset so that a box the browser leaves untouched still reads old.
        for (QLineEdit *e : {m_w->strokes, m_w->xiong})
            e->setText(u"old"_s);
        m_w->remarks->setPlainText(u"old"_s);
        at(u"七万"_s);
        m_browser->showDetails();
        const QStringList shown{m_w->fullName->text(), m_w->pinyin->text(), m_w->tones->text(),
                                m_w->elements->text(), m_w->strokes->text(), m_w->xiong->text()};
        QCOMPARE(shown, details);
        // Remark lines are compared sorted, so the order the readings arrive in does not matter.
        QStringList lines = m_w->remarks->toPlainText().split(u'\n');
        QStringList expected = remarks.split(u'\n');
        std::sort(lines.begin(), lines.end());
        std::sort(expected.begin(), expected.end());
        QCOMPARE(lines, expected);
        QCOMPARE(m_dialogs.shown.size(), 0);
    }

    // Each toggle is checked against the file through flag(), so both setting and clearing must be
    // written, not just shown.
    void theChosenMarkGoesBothWays()
    {
        at(u"丁"_s);
        auto change = m_browser->toggleChosen();
        QVERIFY(change);
        QCOMPARE(change->givenName, u"丁"_s);
        QVERIFY(change->chosen);
        QCOMPARE(flag(u"丁"_s), 1);
        change = m_browser->toggleChosen();
        QVERIFY(change);
        QVERIFY(!change->chosen);
        QCOMPARE(flag(u"丁"_s), 0);
        QCOMPARE(m_dialogs.shown.size(), 0);
    }

    // A read-only session refuses the change, leaves Flag at 0 and shows exactly one error.
    void aReadOnlyFileChoosesNothing()
    {
        m_session->readOnly = true;
        at(u"丁"_s);
        QVERIFY(!m_browser->toggleChosen());
        QCOMPARE(flag(u"丁"_s), 0);
        QCOMPARE(m_dialogs.texts(u"error"_s).size(), 1);
    }

    // Another connection swaps the list under the view. The toggle finds 七万 gone, informs once,
    // writes nothing, and reloads so that the lone 万 becomes current.
    void aListAnotherCopyReplacedIsShownAfresh()
    {
        at(u"七万"_s);
        {
            orv::Database other(dataPath());
            other.exec(u"DELETE FROM tName"_s);
            other.exec(u"INSERT INTO tName(Name,PY,YD,py1,wuxing,strokes,fnORln,sex,xiong,Flag) VALUES"
                       "('万','wàn','4','wan','水',3,'0','',0,0)"_s);
        }
        QVERIFY(!m_browser->toggleChosen());
        QCOMPARE(m_dialogs.texts(u"inform"_s).size(), 1);
        QCOMPARE(flag(u"万"_s), 0);
        QCOMPARE(m_session->candidates.rowCount(), 1);
        QCOMPARE(m_session->candidates.currentRow().name, u"万"_s);
    }

    // 七 matches both 七 and 七万, so there are two hits and findNext steps between them, wrapping
    // from the second back to the first.
    void searchAndItsNextMatch()
    {
        m_w->search->setText(u"七"_s);
        m_browser->search();
        QCOMPARE(m_session->candidates.rowCount(), 2);
        QCOMPARE(m_w->status->text(), u"找到 2 个名字"_s);
        QVERIFY(m_w->searchButton->isEnabled());
        const qint64 first = m_session->candidates.currentPosition();
        m_browser->findNext();
        QCOMPARE(m_session->candidates.currentPosition(), (first + 1) % 2);
        m_browser->findNext();
        QCOMPARE(m_session->candidates.currentPosition(), first); // round to the first
        // Another text searches again.
        m_w->search->setText(u"没有"_s);
        // Because the text differs from the last search, findNext runs a new search. It finds
        // nothing, empties the view and informs once with the searched text.
        m_browser->findNext();
        QCOMPARE(m_session->candidates.rowCount(), 0);
        QCOMPARE(m_dialogs.texts(u"inform"_s), QStringList{u"没有找到含有“没有”的名字。"_s});
    }

    // Only 七 has Flag 1, so the chosen-only filter leaves one row; clearing it brings back all
    // three.
    void chosenOnlyAndSorts()
    {
        m_w->chosenOnly->setChecked(true);
        m_browser->filterChosen();
        QCOMPARE(m_session->candidates.rowCount(), 1);
        QCOMPARE(m_w->status->text(), u"已选中 1 个名字"_s);
        m_w->chosenOnly->setChecked(false);
        m_browser->filterChosen();
        QCOMPARE(m_w->status->text(), u"共 3 个名字"_s);

        // 七万 is the only name with mark 2, so sorting by mark puts it last, at row 2.
        m_browser->sort(orv::CandidateOrder::Xiong);
        QCOMPARE(m_session->candidates.row(2).name, u"七万"_s);
        QCOMPARE(m_w->status->text(), u"共 3 个名字"_s);
    }

    // With the connection closed, reads of row 0 give invalid values. The error arrives later,
    // hence the long QTRY wait; after processing the pending events there is still only one error,
    // so repeated failing reads are told once.
    void aRowThatCannotBeReadIsToldOnce()
    {
        m_session->candidates.setQuery(orv::CandidateQuery::ordered(orv::CandidateOrder::Name));
        m_session->candidates.open();
        m_session->db.close(); // the file gives way under the view
        orv::CandidateModel *model = m_browser->model();
        for (int column = 0; column < 3; ++column)
            QVERIFY(!model->data(model->index(0, column)).isValid());
        QTRY_COMPARE_WITH_TIMEOUT(m_dialogs.texts(u"error"_s).size(), 1, 30000);
        QVERIFY(!m_dialogs.details(u"error"_s).first().isEmpty());
        QCoreApplication::processEvents();
        QCOMPARE(m_dialogs.texts(u"error"_s).size(), 1);
    }

    void aRunHoldsTheGridTillItEnds()
    {
        m_w->search->setText(u"七"_s);
        m_browser->search();
        // A run disables the model until endRun(). An empty status format leaves the search's
        // status line as it was, and a format gets the row count in place of %1.
        m_browser->beginRun();
        QVERIFY(!m_browser->model()->isEnabled());
        m_browser->endRun(QString()); // a failed run: no count
        QVERIFY(m_browser->model()->isEnabled());
        QCOMPARE(m_w->status->text(), u"找到 2 个名字"_s);
        m_browser->endRun(u"共 %1 个名字"_s);
        QCOMPARE(m_w->status->text(), u"共 2 个名字"_s);
        // The run forgot the search: F3 searches again.
        m_session->candidates.setQuery(orv::CandidateQuery());
        m_session->candidates.open();
        m_browser->findNext();
        QCOMPARE(m_w->status->text(), u"找到 2 个名字"_s);
    }
};

// The plain Qt test main: this test builds no program window and no web page, so the setup in
// ORVASEL_GUI_TEST_MAIN is not used.
QTEST_MAIN(TestCandidateBrowser)
#include "tst_candidatebrowser.moc"
