// The window's surname and generation handlers, on a real window offscreen.
#include "TestSupport.h"

#include "CandidateModel.h"
#include "Exclusion.h"
#include "GenerationPanel.h"
#include "Surname.h"
#include "Skin.h"
#include "UName.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Opens its own connection to the data file on each call, so a query sees only what the window has
// already written there; each row comes back as one string with its columns joined by "|".
QStringList column(const QString &dataFile, const QString &sql)
{
    orv::Database db(dataFile);
    return rowsOf(db, sql);
}

} // namespace

// Every test starts from init's fresh folder and data file, which holds a small dictionary, the
// stored surname 丹 and a single tName row 旧.
class TestWindowGeneration : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Only valid after init has created m_dir.
    QString dataPath() const { return m_dir->filePath(u"data.db"_s); }

    // The shortlist file lives in the same temporary folder, so nothing outside it is touched; the
    // scripted dialogs answer every confirm the window asks.
    std::unique_ptr<TFName> start(ScriptedDialogs &dialogs)
    {
        return startWindow(dataPath(), m_dir->filePath(u"orvasel.txt"_s), &dialogs);
    }
    // tName in insertion order; init's 旧 row shows whether a start touched the table: a refused
    // start leaves ["旧"], a finished run leaves it empty.
    QStringList names() { return column(dataPath(), u"select Name from tName order by id"_s); }
    // The stored surname row, e.g. "丹|dān|1|4|火|0" at start: word, pinyin, Dao, strokes, element
    // and xiong.
    QStringList stored() { return column(dataPath(), u"select word,xing,Dao,strokes,wuxing,xiong from TXing"_s); }

    // The names the grid lists, in its order.
    static QStringList shown(TFName &w)
    {
        // Reads every row of the view by position, not only the page the grid draws, so a long
        // run's names are all compared.
        QStringList out;
        for (qint64 p = 0; p < w.ADOQuery2.rowCount(); ++p)
            out << w.ADOQuery2.row(p).name;
        return out;
    }

    // The window is idle again: its button, data source and view are back.
    void verifyIdle(TFName &w, qsizetype rows)
    {
        QVERIFY(w.suiButton1->isEnabled());
        QVERIFY(w.DataSource1->isEnabled());
        QVERIFY(w.ADOQuery2.isActive());
        // After any run the view is back on the pinyin-ordered query, whatever it showed before.
        QCOMPARE(w.ADOQuery2.query(), orv::CandidateQuery::ordered(orv::CandidateOrder::NamePy));
        QCOMPARE(w.ADOQuery2.rowCount(), rows);
        // The grid shows the rows that fit it; its scroll bar spans the rest.
        QCOMPARE(w.DataSource1->rowCount(), qMin<qsizetype>(rows, w.DataSource1->pageRows()));
    }

private slots:
    void init()
    {
        // A new folder per test, so no run sees the data file or shortlist of another.
        m_dir = std::make_unique<QTemporaryDir>();
        makeDataFile(dataPath());
        orv::Database db(dataPath());
        addSmallDictionary(db);
        // A marker row that tells a refused start (row kept) from a run that cleared tName.
        db.exec(u"INSERT INTO tName(Name) VALUES('旧')"_s);
    }

    void restoresTheSurnameAtStart()
    {
        ScriptedDialogs dialogs;
        auto w = start(dialogs);
        // Each field comes from the stored row in stored()'s column order: Edit2 the pinyin, Edit3
        // Dao, Edit5 the element, Edit6 strokes, Edit7 xiong.
        QCOMPARE(w->suiEdit1->text(), u"丹"_s);
        QCOMPARE(w->Edit1->text(), u"丹"_s);
        QCOMPARE(w->Edit2->text(), u"dān"_s);
        QCOMPARE(w->Edit3->text(), u"1"_s);
        QCOMPARE(w->Edit5->text(), u"火"_s);
        QCOMPARE(w->Edit6->text(), u"4"_s);
        QCOMPARE(w->Edit7->text(), u"0"_s);
        QCOMPARE(w->session().surname.word, u"丹"_s);
        QCOMPARE(w->session().surname.strokes, u"4"_s);
        QVERIFY(dialogs.shown.isEmpty());
    }

    void trimsTheSurnameOnExit()
    {
        ScriptedDialogs dialogs;
        auto w = start(dialogs);
        // Leading space and tab, an inner space and a trailing ideographic space then an ASCII
        // space.
        w->suiEdit1->setText(u" \t欧 阳\u3000 "_s);
        emit w->suiEdit1->exited();
        // Only the ASCII space and tab at the ends go; the inner space and the ideographic space
        // stay.
        QCOMPARE(w->suiEdit1->text(), u"欧 阳\u3000"_s);
    }

    void generatesWithTheDefaults()
    {
        ScriptedDialogs dialogs;
        // One Yes for the single confirm this run asks.
        dialogs.answers = {true};
        auto w = start(dialogs);
        w->suiEdit1->setText(u"欧阳"_s);
        w->suiButton1->click();
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].kind, u"confirm"_s);
        QCOMPARE(dialogs.shown[0].text, u"是否要生成吗?"_s);
        QCOMPARE(dialogs.shown[0].caption, u"你要耐心等一段时间"_s);
        // Tones 2 and 1 without the inauspicious: 华 明 阳 × 安 欧, held in
        // memory; tRun records the run, tName stays for chosen names.
        QCOMPARE(shown(*w), (QStringList{u"华安"_s, u"华欧"_s, u"明安"_s, u"明欧"_s, u"阳安"_s, u"阳欧"_s}));
        QCOMPARE(names(), QStringList());
        // Mode 1 with the default tones, first 2 and second 1.
        QCOMPARE(column(dataPath(), u"select mode, firstTone, secondTone from tRun"_s), QStringList{u"1|2|1"_s});
        // The new surname's values are its two characters' values laid side by side: Dao 1 and 2
        // make "12", elements 土 and 火 make "土火", xiong "0" and "0" make "00"; strokes are the sum,
        // 14.
        QCOMPARE(stored(), QStringList{u"欧阳|ōuyáng|12|14|土火|00"_s});
        QCOMPARE(w->session().surname.py, u"ōuyáng"_s);
        QCOMPARE(w->Edit2->text(), u"ōuyáng"_s);
        QCOMPARE(w->Edit3->text(), u"12"_s);
        // The last character of the surname.
        QCOMPARE(w->Label5->text(), u"阳"_s);
        // 3 first characters × 2 second characters = 6 names.
        verifyIdle(*w, 6);
        QCOMPARE(w->DataSource1->index(0, 0).data().toString(), u"华安"_s);

        // Any combination, every box clear: every pair, a character with
        // itself too, held in memory: tName stays empty, tRun records the run.
        for (QCheckBox *box : {w->CheckBox2})
            box->setChecked(false);
        // The first answer was used up by the first run, so this run needs its own.
        dialogs.answers = {true};
        w->suiButton4->click();
        // 6 characters × 6 = 36; with the exclusion box clear the inauspicious 死 is among them.
        QCOMPARE(shown(*w).size(), 36);
        QVERIFY(shown(*w).contains(u"死死"_s));
        QCOMPARE(names(), QStringList());
        // After two runs tRun still holds a single row.
        QCOMPARE(column(dataPath(), u"select count(*) from tRun"_s), QStringList{u"1"_s});
        verifyIdle(*w, 36);
    }

    void refusedStartsChangeNothing_data()
    {
        // count goes to the spin box; message is the one inform expected, empty for a plain No.
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QString>("surname");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("firstTone");
        QTest::addColumn<QString>("secondTone");
        QTest::addColumn<QString>("message");
        QTest::newRow("answered No") << false << u"欧阳"_s << 2 << u"2"_s << u"1"_s << QString();
        QTest::newRow("no surname") << true << QString() << 2 << u"2"_s << u"1"_s << u"请输入姓"_s;
        QTest::newRow("first tone 5") << true << u"欧阳"_s << 1 << u"5"_s << u"1"_s
                                      << orv::BadToneBoxMessage(u"第一字音调"_s);
        QTest::newRow("second tone not a digit")
            << true << u"欧阳"_s << 2 << u"2"_s << u"1 or 1=1"_s << orv::BadToneBoxMessage(u"第二字音调"_s);
        QTest::newRow("first tone empty") << true << u"欧阳"_s << 2 << QString() << u"1"_s
                                          << orv::BadToneBoxMessage(u"第一字音调"_s);
        // Only a surname the dictionary knows replaces the stored one.
        const QString bad = QString::fromUtf16(orv::BadSurnameMessage);
        // Each is refused with the same message, from quote and escape characters to a
        // 500-character surname; the row tag takes only the first four characters.
        for (const QString &surname : {u"'"_s, u"\""_s, u";"_s, u"%"_s, u"\\"_s, u"😀"_s, u"明"_s, u"死"_s,
                                       u"欧阳明"_s, u"欧x"_s, u"张"_s.repeated(500)})
            QTest::addRow("surname %s", qPrintable(surname.left(4))) << true << surname << 2 << u"2"_s << u"1"_s << bad;
    }
    void refusedStartsChangeNothing()
    {
        QFETCH(bool, answer);
        QFETCH(QString, surname);
        QFETCH(int, count);
        QFETCH(QString, firstTone);
        QFETCH(QString, secondTone);
        QFETCH(QString, message);
        ScriptedDialogs dialogs;
        dialogs.answers = {answer};
        auto w = start(dialogs);
        w->suiEdit1->setText(surname);
        w->suiSpinEdit1->setValue(count);
        w->suiComboBox1->setCurrentText(firstTone);
        w->suiComboBox2->setCurrentText(secondTone);
        // A stop request left over before the click must be cleared even by a start that is
        // refused.
        w->generation()->requestStop();
        w->suiButton1->click();
        QVERIFY(!w->generation()->stopRequested());
        QCOMPARE(dialogs.texts(u"inform"_s), message.isEmpty() ? QStringList() : QStringList{message});
        // Neither table nor the session's surname changed.
        QCOMPARE(names(), QStringList{u"旧"_s});
        QCOMPARE(stored(), QStringList{u"丹|dān|1|4|火|0"_s});
        QCOMPARE(w->session().surname.word, u"丹"_s);
        QVERIFY(w->suiButton1->isEnabled());
        QVERIFY(w->DataSource1->isEnabled());
        // The grid still shows init's single row 旧.
        QCOMPARE(w->DataSource1->rowCount(), 1);
    }

    // During a run the pump lets other handlers in: an action posted before
    // the start is taken at the run's first pump, while it reads the dictionary.
    void duringARun_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("stop") << u"stop"_s;
        QTest::newRow("second start") << u"start"_s;
        QTest::newRow("close") << u"close"_s;
    }
    void duringARun()
    {
        QFETCH(QString, action);
        ScriptedDialogs dialogs;
        // The second answer is never used: the second start asks nothing.
        dialogs.answers = {true, true};
        auto w = start(dialogs);
        w->suiEdit1->setText(u"欧阳"_s);
        // One-character names, exclusion box clear.
        w->suiSpinEdit1->setValue(1);
        w->CheckBox2->setChecked(false);
        // Posted before the click; since the click runs the whole generation before it returns,
        // the action is only taken when the run pumps events.
        QTimer::singleShot(0, w.get(), [&] {
            if (action == u"stop"_s)
                w->suiButton3->click();
            else if (action == u"start"_s)
                w->suiButton4->click();
            else
                w->close();
        });
        w->suiButton1->click();
        QCOMPARE(dialogs.texts(u"confirm"_s).size(), 1); // the second start asks nothing
        QCOMPARE(names(), QStringList());
        if (action == u"start"_s) {
            // The run that was going gives way to the second start, whose names are the three
            // given-name characters.
            QCOMPARE(shown(*w), (QStringList{u"华"_s, u"明"_s, u"阳"_s}));
            QVERIFY(w->lStatus->text().startsWith(u"共 3 个名字"_s));
        } else if (action == u"stop"_s) {
            // Stopped before a name was laid down: nothing to keep, and said so.
            QCOMPARE(shown(*w), QStringList());
            QVERIFY(w->lStatus->text().startsWith(u"已中断，共 0 个名字"_s));
        } else {
            // Stopped, then closed as usual.
            QTRY_VERIFY_WITH_TIMEOUT(!w->isVisible(), 30000);
            // The data connection is closed once the window goes.
            QVERIFY(!w->adoConnData.isOpen());
            return;
        }
        verifyIdle(*w, shown(*w).size());
        QVERIFY(w->isVisible());
    }

    void failureRestoresTheWindow()
    {
        ScriptedDialogs dialogs;
        dialogs.answers = {true};
        auto w = start(dialogs);
        w->suiEdit1->setText(u"欧阳"_s);
        // The surname is checked first: the run fails when it stores it.
        orv::Database(dataPath()).exec(u"ALTER TABLE TXing RENAME TO TXing_gone"_s);
        // The surname is found in the dictionary, then storing it in the missing TXing fails.
        w->suiButton4->click();
        // The detail is the database's own message; the text names the data file's path.
        QCOMPARE(dialogs.details(u"error"_s), QStringList{u"no such table: TXing"_s});
        QVERIFY(dialogs.texts(u"error"_s).value(0).contains(dataPath()));
        // tName still holds 旧 after the failed run.
        QCOMPARE(names(), QStringList{u"旧"_s});
        verifyIdle(*w, names().size());
    }
};

ORVASEL_GUI_TEST_MAIN(TestWindowGeneration)
#include "tst_window_generation.moc"
