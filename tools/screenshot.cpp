// orvasel-shot: starts the real window on a copy of the dictionary, plays a
// scene a parent would play, and saves a picture of the window. Run it under
// a virtual display (see the README's development section).
#include "AnalysisPanel.h"
#include "BirthTimePanel.h"
#include "CandidateModel.h"
#include "CellLook.h"
#include "CompareView.h"
#include "Dialogs.h"
#include "PoemSourceView.h"
#include "ShortlistTable.h"
#include "Skin.h"
#include "UName.h"
#include "WebAddresses.h"

#include <QAbstractButton>
#include <QApplication>
#include <QAction>
#include <QCheckBox>
#include <QCommandLineParser>
#include <QFile>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHeaderView>
#include <QPixmap>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace {

// Answers every question with yes and keeps every message for the report.
class YesDialogs : public orv::Dialogs
{
public:
    // Every text the window passes to inform or showError, in order. Nothing pops up during the
    // scene, and main prints them all to stderr just before the main picture is saved.
    QStringList messages;
    QString saveTo; // the file every save dialog answers
    // Any yes/no question the window asks during a scene goes ahead, so no scene waits on a
    // person.
    bool confirm(const QString &, const QString &) override { return true; }
    QString saveFileName(const QString &, const QString &) override { return saveTo; }
    void inform(const QString &text) override { messages << text; }
    void showError(const QString &text) override { messages << text; }
};

} // namespace

// Exit status: 1 when the copy, a window, a panel or a picture fails; 2 for a bad --sex or an
// unknown --scene; 0 once every picture is written.
int main(int argc, char **argv)
{
    // Qt honours this attribute only when it is set before the QApplication is created, so this
    // line must stay above the next one.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(orv::appTitle());
    QCommandLineParser parser;
    parser.setApplicationDescription(u"Saves a picture of Orvasel's window after a scene."_s);
    parser.addHelpOption();
    // The default is built from applicationDirPath, which is only valid once the QApplication
    // above exists.
    const QCommandLineOption data(u"data"_s, u"The dictionary to copy (default: data.db beside this program)."_s,
                                  u"file"_s, QCoreApplication::applicationDirPath() + u"/data.db"_s);
    const QCommandLineOption out(u"out"_s, u"The PNG file to write."_s, u"file"_s, u"orvasel.png"_s);
    const QCommandLineOption surname(u"surname"_s, u"The surname to type."_s, u"text"_s, u"欧阳"_s);
    const QCommandLineOption scene(u"scene"_s,
                                   u"names (generate two-character names, tones 2 and 1), "
                                   "one (one-character names of tone 2), "
                                   "analysis (the same, best first, the first name in the analysis panel, saved "
                                   "beside --out as NAME-panel.png), "
                                   "any (any combination, held in memory, best first by a click on 评分, the first name clicked), "
                                   "birth (the birth-time panel for 2026-02-04 05:00), "
                                   "classics (诗词取名 over every book, the first name clicked, its line shown) or "
                                   "compare (the same names best first, the first three shortlisted and compared "
                                   "side by side; the shortlist page saved beside --out as NAME-shortlist.png, the "
                                   "exported report as NAME.pdf)."_s,
                                   u"scene"_s, u"names"_s);
    const QCommandLineOption offline(u"offline"_s, u"Point every web page at a closed local port."_s);
    const QCommandLineOption twice(u"twice"_s, u"Make the scene's run twice and time both: the second shows the "
                                               "window once it has read what it keeps between runs."_s);
    const QCommandLineOption sex(u"sex"_s, u"男 or 女: tick 去女 or 去男 before the run, as a parent who wants a "
                                           "boy or a girl does."_s,
                                 u"sex"_s);
    parser.addOptions({data, out, surname, scene, offline, twice, sex});
    parser.process(app);
    QTextStream err(stderr);

    // QTemporaryDir removes itself when main returns, so the copied dictionary and the orvasel.txt
    // the window writes last only for this run.
    QTemporaryDir dir;
    const QString copy = dir.filePath(u"data.db"_s);
    // QFile::copy will not overwrite, but the temporary directory is new, so a failure here points
    // at the --data path.
    if (!QFile::copy(parser.value(data), copy)) {
        err << "orvasel-shot: cannot copy " << parser.value(data) << '\n';
        return 1;
    }
    if (parser.isSet(offline))
        orv::WebAddresses::overrideAllBases(u"http://127.0.0.1:9"_s);
    YesDialogs dialogs;
    TFName window(copy, dir.filePath(u"orvasel.txt"_s), &dialogs);
    window.show();
    window.activateWindow();
    // The scenes send clicks through QTest, so the window must be on screen and active before any
    // of them start.
    if (!QTest::qWaitForWindowExposed(&window) || !QTest::qWaitForWindowActive(&window)) {
        err << "orvasel-shot: the window was not shown\n";
        return 1;
    }
    // --sex is checked only after the window is shown. 男 ticks CheckBox5 and 女 ticks CheckBox4,
    // matching the option's text.
    if (parser.isSet(sex)) {
        if (parser.value(sex) != u"男"_s && parser.value(sex) != u"女"_s) {
            err << "orvasel-shot: --sex takes 男 or 女\n";
            return 2;
        }
        (parser.value(sex) == u"男"_s ? window.CheckBox5 : window.CheckBox4)->setChecked(true);
    }
    // The birth and compare scenes later replace this with a single panel.
    QWidget *shot = &window; // what the picture shows
    const bool compare = parser.value(scene) == u"compare";
    const bool analysis = parser.value(scene) == u"analysis";
    const bool classics = parser.value(scene) == u"classics";
    const QFileInfo outInfo(parser.value(out));
    // For example, --out shots/a.b.png has the complete base name a.b, so the suffix -panel.png
    // gives shots/a.b-panel.png.
    const auto beside = [&](const QString &suffix) {
        return outInfo.dir().filePath(outInfo.completeBaseName() + suffix);
    };
    // Clicks a run's button (twice with --twice), telling how long each took
    // to list its names.
    const auto timedRun = [&](QAbstractButton *button, const char *what) {
        // With --twice the same button is clicked twice. Each time printed covers only what
        // click() does before returning, and the count is read from ADOQuery2 right after.
        for (int run = 0; run < (parser.isSet(twice) ? 2 : 1); ++run) {
            QElapsedTimer clock;
            clock.start();
            button->click();
            err << "orvasel-shot: " << what << " listed " << window.ADOQuery2.rowCount() << " names in "
                << clock.elapsed() << " ms\n";
        }
    };
    if (classics) {
        window.suiEdit1->setText(parser.value(surname));
        window.suiSpinEdit1->setValue(2);
        timedRun(window.findChild<orv::PoemSourceView *>()->bClassics, "诗词取名");
    } else if (parser.value(scene) == u"any") {
        // Any combination, held in memory, then best first.
        window.suiEdit1->setText(parser.value(surname));
        // The names are listed first, and then the time for the sort is measured on its own.
        timedRun(window.suiButton4, "any combination");
        QElapsedTimer clock;
        clock.start();
        // Best first, as a parent asks for it: a click on the 评分 title.
        QHeaderView *titles = window.suiDBGrid1->horizontalHeader();
        // The x is 5 pixels right of the left edge of the ScoreColumn title, and the y is halfway
        // down the header. The click therefore lands inside that title, not on its border.
        QTest::mouseClick(titles->viewport(), Qt::LeftButton, {},
                          QPoint(titles->sectionViewportPosition(orv::ScoreColumn) + 5, titles->height() / 2));
        err << "orvasel-shot: best first in " << clock.elapsed() << " ms\n";
        // Makes row 0 current, as a parent's click on the first name would.
        QTest::mouseClick(window.suiDBGrid1->viewport(), Qt::LeftButton, {},
                          window.suiDBGrid1->visualRect(window.DataSource1->index(0, 0)).center());
    } else if (parser.value(scene) == u"names" || parser.value(scene) == u"one" || analysis || compare) {
        window.suiEdit1->setText(parser.value(surname));
        // Only the "one" scene asks for one-character names. The two tone boxes are set by their
        // shown text, to 2 and 1.
        window.suiSpinEdit1->setValue(parser.value(scene) == u"one" ? 1 : 2);
        window.suiComboBox1->setCurrentText(u"2"_s);
        window.suiComboBox2->setCurrentText(u"1"_s);
        timedRun(window.suiButton1, "生成名子");
    } else if (parser.value(scene) == u"birth") {
        // birthPanel() is read only after this click, and then becomes what the picture shows.
        window.suiButton8->click();
        orv::BirthRecord birth;
        birth.birth = QDateTime(QDate(2026, 2, 4), QTime(5, 0));
        window.birthPanel()->setBirth(birth);
        shot = window.birthPanel();
    } else {
        err << "orvasel-shot: unknown scene " << parser.value(scene) << '\n';
        return 2;
    }
    if (analysis)
        window.N8->trigger(); // best first
    // The analysis and classics scenes both need a current first row: suiButton6 analyses it, and
    // the classics picture shows its line.
    if (analysis || classics) {
        const QModelIndex first = window.DataSource1->index(0, 0);
        QTest::mouseClick(window.suiDBGrid1->viewport(), Qt::LeftButton, {},
                          window.suiDBGrid1->visualRect(first).center());
    }
    if (analysis) {
        window.suiButton6->click();
        if (!window.analysisPanel() || !QTest::qWaitForWindowExposed(window.analysisPanel())) {
            err << "orvasel-shot: the analysis panel was not shown\n";
            return 1;
        }
        // Beside the window, so the grid stays in sight.
        window.analysisPanel()->move(window.frameGeometry().topRight() - QPoint(window.analysisPanel()->width(), 0));
    }
    if (compare) {
        window.N8->trigger(); // best first
        // Rows 0 to 2 are each made current by a click. The double-click handler is then called
        // directly, with no double-click event sent.
        for (int row = 0; row < 3; ++row) {
            const QModelIndex index = window.DataSource1->index(row, 0);
            QTest::mouseClick(window.suiDBGrid1->viewport(), Qt::LeftButton, {},
                              window.suiDBGrid1->visualRect(index).center());
            window.suiDBGrid1DblClick();
        }
        window.suiPageControl1->setCurrentWidget(window.suiTabSheet7);
        orv::ShortlistTable *table = window.shortlistTable;
        // Each row of the shortlist table is selected in turn before Compare is clicked.
        for (int row = 0; row < table->tNames->rowCount(); ++row)
            table->tNames->selectRow(row);
        table->bCompare->click();
        if (!table->compareView() || !QTest::qWaitForWindowExposed(table->compareView())) {
            err << "orvasel-shot: the comparison was not shown\n";
            return 1;
        }
        // Set before the export, so the save dialog YesDialogs answers points at NAME.pdf beside
        // --out.
        dialogs.saveTo = beside(u".pdf"_s);
        table->bExportPdf->click();
        // The shortlist picture is grabbed from the whole window while suiTabSheet7 is the current
        // page. It is grabbed before the fixed wait below, unlike the main picture.
        if (!window.grab().save(beside(u"-shortlist.png"_s))) {
            err << "orvasel-shot: cannot write " << beside(u"-shortlist.png"_s) << '\n';
            return 1;
        }
        shot = table->compareView();
    }
    // A fixed pause, not a wait on any signal, so slow pages may still be loading when the grab is
    // taken.
    QTest::qWait(1500); // the pages settle, the grid paints
    // std::as_const keeps the range loop from detaching the shared list.
    for (const QString &m : std::as_const(dialogs.messages))
        err << "orvasel-shot: the window said: " << m << '\n';
    // grab() renders the widget into a pixmap, and save() picks the image format from the file's
    // suffix.
    if (!shot->grab().save(parser.value(out))) {
        err << "orvasel-shot: cannot write " << parser.value(out) << '\n';
        return 1;
    }
    if (analysis) {
        // The analysis panel is saved after the main picture, so a failure here still leaves the
        // main PNG written.
        const QString panelFile = beside(u"-panel.png"_s);
        if (!window.analysisPanel()->grab().save(panelFile)) {
            err << "orvasel-shot: cannot write " << panelFile << '\n';
            return 1;
        }
    }
    return 0;
}
