/*
 * These tests check the main window TFName as a whole, each building its own window through start,
 * with scripted dialogs and files in a fresh temporary folder. They cover the first page's
 * designed controls, captions and defaults, the rule that only the shown page is enabled, and the
 * wiring from each control to its handler. They also cover the reports for a missing, damaged,
 * locked or outdated data file, and closing, which empties tName and still closes when a step
 * fails. Further tests check the remembered window place and the shortlist loaded at start.
 * controlText reads whatever text a control shows, so one data-driven test compares every control.
 */
#include "TestSupport.h"

#include "AppPaths.h"
#include "CandidateModel.h"
#include "DataFileCheck.h"
#include "Skin.h"
#include "UName.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWebEngineView>

using namespace Qt::StringLiterals;

namespace {

QString controlText(QWidget *w)
{
    // QAbstractButton covers both push buttons and check boxes. Any other kind reads as empty, so
    // it passes only rows whose expected text is empty.
    if (auto *l = qobject_cast<QLabel *>(w))
        return l->text();
    if (auto *b = qobject_cast<QAbstractButton *>(w))
        return b->text();
    if (auto *e = qobject_cast<QLineEdit *>(w))
        return e->text();
    if (auto *c = qobject_cast<QComboBox *>(w))
        return c->currentText();
    // QSpinBox::text is the shown text, including any prefix or suffix.
    if (auto *s = qobject_cast<QSpinBox *>(w))
        return s->text();
    if (auto *m = qobject_cast<QPlainTextEdit *>(w))
        return m->toPlainText();
    return {};
}

} // namespace

class TestWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<TFName> start(ScriptedDialogs &dialogs, bool withData = true)
    {
        // A data file is made only when the folder has none, so a test may make and alter one
        // before calling start. Passing withData false leaves the folder without one.
        if (withData && !QFile::exists(dataPath()))
            makeDataFile(dataPath());
        // The scripted dialogs are passed by pointer, so callers declare them before the window
        // they outlive.
        return std::make_unique<TFName>(dataPath(), shortlistPath(), &dialogs);
    }
    QString dataPath() const { return m_dir->filePath(u"data.db"_s); }
    QString shortlistPath() const { return m_dir->filePath(u"orvasel.txt"_s); }

    std::unique_ptr<QTemporaryDir> m_dir;

private slots:
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }

    void controls_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QRect>("geometry"); // an empty size: the label sizes itself
        // Each row's tag is the control's object name, which controls() looks up with findChild.
        auto row = [](const char *name, const char *kind, const QString &text, QRect g) {
            QTest::newRow(name) << QString::fromLatin1(kind) << text << g;
        };
        row("Label1", "QLabel", u"输入你姓："_s, {16, 14, 0, 0});
        row("suiEdit1", "orv::skin::Edit", QString(), {90, 9, 47, 19});
        row("Label2", "QLabel", u"选择字数："_s, {144, 12, 0, 0});
        row("suiSpinEdit1", "orv::skin::SpinEdit", u"2"_s, {209, 8, 32, 19});
        row("Label3", "QLabel", u"第一字音调："_s, {244, 12, 0, 0});
        row("suiComboBox1", "orv::skin::ComboBox", u"2"_s, {320, 6, 35, 21});
        row("Label4", "QLabel", u"第二字音调："_s, {364, 12, 0, 0});
        row("suiComboBox2", "orv::skin::ComboBox", u"1"_s, {440, 6, 35, 21});
        row("suiButton1", "orv::skin::Button", u"生成名子"_s, {480, 2, 80, 27});
        row("suiButton4", "orv::skin::Button", u"任意组合"_s, {568, 2, 73, 27});
        row("suiButton3", "orv::skin::Button", u"中断"_s, {656, 2, 49, 27});
        row("lName", "QLabel", u"姓名"_s, {49, 40, 32, 13});
        row("Edit1", "QLineEdit", QString(), {88, 36, 78, 21});
        row("lPY", "QLabel", u"拼音"_s, {176, 40, 33, 13});
        row("Edit2", "QLineEdit", QString(), {208, 34, 78, 21});
        row("lYD", "QLabel", u"音调"_s, {288, 38, 33, 13});
        row("Edit3", "QLineEdit", QString(), {320, 32, 78, 21});
        row("Label5", "QLabel", u"处理"_s, {400, 36, 41, 13});
        row("Edit4", "QLineEdit", u"字或者拼音"_s, {456, 32, 97, 21});
        row("suiButton2", "orv::skin::Button", u"查询"_s, {560, 29, 49, 27});
        row("CheckBox1", "QCheckBox", u"选中"_s, {648, 30, 97, 17});
        row("Label6", "QLabel", u"五行"_s, {51, 68, 38, 13});
        row("Edit5", "QLineEdit", QString(), {88, 66, 53, 21});
        row("Label7", "QLabel", u"笔画"_s, {176, 68, 24, 13});
        row("Edit6", "QLineEdit", QString(), {208, 63, 78, 21});
        row("Label8", "QLabel", u"不雅"_s, {288, 68, 33, 13});
        row("Edit7", "QLineEdit", QString(), {320, 62, 78, 21});
        row("suiMemo1", "orv::skin::Memo", u"分析"_s, {456, 54, 289, 99});
        row("CheckBox2", "QCheckBox", u"去凶"_s, {7, 94, 50, 17});
        row("CheckBox3", "QCheckBox", u"去姓"_s, {55, 94, 50, 17});
        row("CheckBox4", "QCheckBox", u"去男"_s, {103, 95, 66, 17});
        row("CheckBox5", "QCheckBox", u"去女"_s, {151, 96, 50, 17});
        row("CheckBox6", "QCheckBox", u"去金"_s, {203, 95, 54, 17});
        row("CheckBox7", "QCheckBox", u"去木"_s, {251, 95, 54, 17});
        row("CheckBox8", "QCheckBox", u"去水"_s, {303, 95, 54, 17});
        row("CheckBox9", "QCheckBox", u"去火"_s, {351, 95, 54, 17});
        row("CheckBox10", "QCheckBox", u"去土"_s, {399, 95, 54, 17});
        row("suiButton5", "orv::skin::Button", u"网上叫这个名子的人多吗"_s, {1, 129, 152, 27});
        row("suiButton6", "orv::skin::Button", u"五格分析"_s, {153, 129, 80, 27});
        row("suiButton8", "orv::skin::Button", u"生辰分字"_s, {233, 129, 80, 27});
        row("suiButton7", "orv::skin::Button", u"下一字"_s, {320, 130, 49, 27});
        row("suiButton9", "orv::skin::Button", u"上一字"_s, {368, 130, 49, 27});
        row("suiButton10", "orv::skin::Button", u"下一音"_s, {416, 130, 49, 27});
    }
    void controls()
    {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(QRect, geometry);
        ScriptedDialogs dialogs;
        auto w = start(dialogs);
        // The data tag doubles as the object name, so a row's tag must match the control exactly.
        auto *c = w->Panel1->findChild<QWidget *>(QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY(c);
        // className is the most-derived class, so a control must be exactly the listed kind.
        QCOMPARE(QString::fromLatin1(c->metaObject()->className()), kind);
        QCOMPARE(controlText(c), text);
        // For labels only the top-left is fixed, since their size follows their text.
        if (geometry.isEmpty())
            QCOMPARE(c->pos(), geometry.topLeft());
        else
            QCOMPARE(c->geometry(), geometry);
    }

    // A data file an older version made is told once at start, with the
    // command that brings it up to date and what it lacks; an up-to-date one
    // says nothing.
    void outdatedDataFileIsTold_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("missing"); // empty: nothing is said
        QTest::newRow("up to date") << QString() << QString();
        // Each change drops one piece of the current layout, and the detail must name it, as
        // tName.score here.
        QTest::newRow("no score column") << u"ALTER TABLE tName DROP COLUMN score"_s << u"tName.score"_s;
        QTest::newRow("first-edition dictionary") << u"ALTER TABLE tWord DROP COLUMN nameReading"_s
                                                  << u"tWord.nameReading"_s;
        QTest::newRow("no filter table") << u"DROP TABLE TFilter"_s << u"TFilter"_s;
    }
    void outdatedDataFileIsTold()
    {
        QFETCH(QString, change);
        QFETCH(QString, missing);
        makeDataFile(dataPath());
        // The file is altered before start, which keeps an existing data file as it is.
        if (!change.isEmpty()) {
            orv::Database db(dataPath());
            db.exec(change);
        }
        ScriptedDialogs dialogs;
        auto w = start(dialogs);
        if (missing.isEmpty()) {
            QVERIFY(dialogs.shown.isEmpty());
            return;
        }
        QCOMPARE(dialogs.texts(u"error"_s).size(), 1);
        QVERIFY(dialogs.texts(u"error"_s).first().contains(u"旧版本"_s));
        // The message must quote the exact command AppPaths gives for this path.
        QVERIFY(dialogs.texts(u"error"_s).first().contains(orv::AppPaths::makeDataFileCommand(dataPath())));
        QVERIFY(dialogs.details(u"error"_s).first().contains(missing));
    }

    // The window's face draws every character of the dictionary, the rare
    // extension characters of levels 1 and 2 included.
    void fontDrawsEveryCharacter()
    {
        const QFontMetrics metrics(orv::skin::defaultFont());
        // Ranging over the literal includes its zero terminator, which the check below skips.
        for (char32_t c : U"㧐㧟䏝𬉼㤘𠳐䥽䁖𥻗䦃㸆欧阳")
            if (c)
                QVERIFY2(metrics.inFontUcs4(c), qPrintable(QString::fromUcs4(&c, 1)));
        // In points, so the desktop's scaling reaches it: 11 pixels at 96 dpi.
        QCOMPARE(orv::skin::defaultFont().pointSizeF(), 8.25);
    }

    void settings()
    {
        ScriptedDialogs dialogs;
        auto w = start(dialogs);
        // The task bar shows the program's title, the skinned title bar the caption.
        QCOMPARE(w->windowTitle(), u"电脑Orvasel"_s);
        QCOMPARE(w->suiForm1->titleBar()->caption(), u"Orvasel www.orvasel.com "_s);
        // The designed size, moved only as far as the screen needs.
        QCOMPARE(w->size(), QSize(744, 513));
        // The whole window must fit inside the screen's available area.
        QVERIFY(w->screen()->availableGeometry().contains(w->geometry()));
        QCOMPARE(w->y(), 114);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        // Panel1 sits 20 pixels below the top of the skinned form.
        QCOMPARE(w->Panel1->mapTo(w->suiForm1, QPoint()).y(), 20);
        QCOMPARE(w->Panel1->height(), 165);
        QCOMPARE(w->suiSpinEdit1->minimum(), 1);
        QCOMPARE(w->suiSpinEdit1->maximum(), 2);
        QCOMPARE(w->suiSpinEdit1->value(), 2);
        // Both tone boxes are editable and offer 0 to 4, in that order.
        for (QComboBox *tone : {static_cast<QComboBox *>(w->suiComboBox1), static_cast<QComboBox *>(w->suiComboBox2)}) {
            QVERIFY(tone->isEditable());
            QStringList items;
            for (int i = 0; i < tone->count(); ++i)
                items << tone->itemText(i);
            QCOMPARE(items, QStringList({u"0"_s, u"1"_s, u"2"_s, u"3"_s, u"4"_s}));
        }
        // Only suiEdit1 and Edit4 take typing; the other edits only display values.
        for (QLineEdit *e : {w->Edit1, w->Edit2, w->Edit3, w->Edit5, w->Edit6, w->Edit7})
            QVERIFY(e->isReadOnly());
        QVERIFY(!w->suiEdit1->isReadOnly() && !w->Edit4->isReadOnly());
        // CheckBox2 alone starts checked.
        QVERIFY(w->CheckBox2->isChecked());
        for (QCheckBox *b : {w->CheckBox1, w->CheckBox3, w->CheckBox4, w->CheckBox5, w->CheckBox6, w->CheckBox7,
                             w->CheckBox8, w->CheckBox9, w->CheckBox10})
            QVERIFY(!b->isChecked());

        // Tab order from the surname edit through the stepping buttons.
        const QList<QWidget *> order = {w->suiEdit1, w->suiSpinEdit1, w->suiComboBox1, w->suiComboBox2,
                                        w->suiButton1, w->Edit1, w->Edit2, w->Edit3, w->Edit4, w->suiButton2,
                                        w->CheckBox1, w->suiButton3, w->suiButton4, w->Edit5, w->Edit6, w->Edit7,
                                        w->suiMemo1, w->CheckBox2};
        // The loop walks the focus chain from suiEdit1, keeping listed widgets in first-seen order
        // and skipping the rest. If the chain cycles before every listed widget is seen, the
        // 1000-step cap ends it, and the shorter list then fails the comparison.
        QList<QWidget *> chain;
        QWidget *next = order.first();
        for (int step = 0; step < 1000 && chain.size() < order.size(); ++step, next = next->nextInFocusChain())
            if (order.contains(next) && !chain.contains(next))
                chain << next;
        QCOMPARE(chain, order);

        // The grid's designed columns.
        const QStringList titles = {u"姓名"_s, u"拼音"_s, u"音调"_s, u"拼音(无调)"_s, u"五行"_s,
                                    u"笔画"_s, u"性别"_s, u"凶(不雅)"_s, u"姓"_s, u"选中"_s, u"评分"_s};
        // There is one width in pixels per title, 11 columns in all. Index 9 is the column that
        // later shows "True" for a flagged candidate.
        const QList<int> widths = {50, 100, 70, 94, 64, 64, 64, 64, 50, 64, 44};
        QCOMPARE(w->DataSource1->columnCount(), 11);
        for (int c = 0; c < 11; ++c) {
            QCOMPARE(w->DataSource1->headerData(c, Qt::Horizontal).toString(), titles.at(c));
            QCOMPARE(w->suiDBGrid1->columnWidth(c), widths.at(c));
        }
        QCOMPARE(w->suiDBGrid1->toolTip(), u"双击选中"_s);

        QStringList menu;
        // The popup's actions are read in menu order, ten in all.
        for (QAction *a : w->PopupMenu1->actions())
            menu << a->text();
        QCOMPARE(menu, QStringList({u"姓名排序"_s, u"拼音排序"_s, u"无调拼音排序"_s, u"五行排序"_s,
                                    u"笔画排序"_s, u"凶吉排序"_s, u"按评分"_s, u"避开常见名"_s, u".com域名查询"_s,
                                    u".cn域名查询"_s}));
    }

    void pagesEnableOnlyTheShownPage()
    {
        ScriptedDialogs dialogs;
        auto w = start(dialogs);
        auto *pages = w->suiPageControl1;
        QStringList captions;
        for (int i = 0; i < pages->count(); ++i)
            captions << pages->tabText(i);
        QCOMPARE(captions, QStringList({u"名子"_s, u"yahoo"_s, u"baidu"_s, u"google"_s, u"so"_s, u"测试"_s,
                                        u"已选择"_s}));
        // The fifth page is suiTabSheet5, and WebBrowser3 is its child.
        QCOMPARE(pages->widget(4), w->suiTabSheet5);
        QCOMPARE(w->WebBrowser3->parentWidget(), w->suiTabSheet5);
        // The lambda collects the indexes of enabled pages; after each switch, the current page
        // must be the only one.
        auto enabled = [&] {
            QList<int> on;
            for (int i = 0; i < pages->count(); ++i)
                if (pages->widget(i)->isEnabled())
                    on << i;
            return on;
        };
        QCOMPARE(pages->currentIndex(), 0);
        QCOMPARE(enabled(), QList<int>{0});
        pages->setCurrentIndex(6);
        QCOMPARE(enabled(), QList<int>{6});
        pages->setCurrentIndex(5);
        QCOMPARE(enabled(), QList<int>{5});
    }

    void eventsReachTheirHandlers_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("handler");
        auto row = [](const char *control, const char *handler) {
            QTest::addRow("%s", control) << QString::fromLatin1(control) << QString::fromLatin1(handler);
        };
        for (int i : {2, 3, 5, 6, 7, 8, 9, 10})
            QTest::addRow("suiButton%d", i) << u"suiButton%1"_s.arg(i) << u"suiButton%1Click"_s.arg(i);
        for (int i = 1; i <= 10; ++i)
            QTest::addRow("CheckBox%d", i) << u"CheckBox%1"_s.arg(i) << u"CheckBox1Click"_s;
        for (int i = 1; i <= 7; ++i)
            QTest::addRow("N%d", i) << u"N%1"_s.arg(i) << u"N%1Click"_s.arg(i);
        row("cn1", "cn1Click");
        for (int i = 2; i <= 6; ++i)
            QTest::addRow("Button%d", i) << u"Button%1"_s.arg(i) << u"Button%1Click"_s.arg(i);
        row("Memo1", "Memo1DblClick");
        row("Memo2", "Memo2DblClick");
        row("suiEdit1", "suiEdit1Exit");
    }
    void eventsReachTheirHandlers()
    {
        QFETCH(QString, control);
        QFETCH(QString, handler);
        ScriptedDialogs dialogs;
        auto w = start(dialogs);
        QStringList started;
        // handlerStarted records handler names as they begin. Only the first recorded name is
        // compared.
        w->handlerStarted = [&](const QString &name) { started << name; };
        QObject *c = w->findChild<QObject *>(control);
        QVERIFY(c);
        if (control.startsWith(u"Button"_s) || control == u"Memo1"_s)
            w->suiPageControl1->setCurrentWidget(w->suiTabSheet6); // only the shown page is enabled
        // Buttons are clicked and actions triggered, while the skinned memo and edit are made to
        // emit their signals directly.
        if (auto *b = qobject_cast<QAbstractButton *>(c))
            b->click();
        else if (auto *a = qobject_cast<QAction *>(c))
            a->trigger();
        else if (auto *m = qobject_cast<orv::skin::Memo *>(c))
            emit m->doubleClicked();
        else if (auto *e = qobject_cast<orv::skin::Edit *>(c))
            emit e->exited();
        QCOMPARE(started.value(0), handler);
    }

    void errorText_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        // A full stop is added only after a message ending in a letter or a Chinese character, so
        // "请输入姓" becomes "请输入姓.". A message ending in either kind of full stop or a blank, or an
        // empty one, is shown unchanged.
        QTest::newRow("letter") << u"no such table: tName"_s << u"no such table: tName."_s;
        QTest::newRow("chinese") << u"请输入姓"_s << u"请输入姓."_s;
        QTest::newRow("chinese full stop") << u"请再试。"_s << u"请再试。"_s;
        QTest::newRow("full stop") << u"done."_s << u"done."_s;
        QTest::newRow("blank") << u"oops "_s << u"oops "_s;
        QTest::newRow("empty") << QString() << QString();
    }
    void errorText()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(orv::errorDisplayText(message), shown);
    }

    void startsWithoutDataFile()
    {
        ScriptedDialogs dialogs;
        // No data file is made here, so the window starts without one.
        TFName w(dataPath(), shortlistPath(), &dialogs);
        const QStringList errors = dialogs.texts(u"error"_s);
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.at(0).contains(dataPath()), qPrintable(errors.at(0)));
        // The error must name the missing path and the command that makes the file.
        QVERIFY2(errors.at(0).contains(u"orvasel-dict"_s), qPrintable(errors.at(0)));
        QVERIFY(!w.adoConnData.isOpen());
        QCOMPARE(w.DataSource1->rowCount(), 0);
        // With nothing to empty, the window still closes.
        w.show();
        QVERIFY(w.close());
        // Closing must not create the missing data file.
        QVERIFY(!QFile::exists(dataPath()));
    }

    void damagedDataFileIsReported()
    {
        QFile junk(dataPath());
        QVERIFY(junk.open(QIODevice::WriteOnly));
        // 8192 bytes of 'x' carry no SQLite header, so the open fails with SQLite's "file is not a
        // database".
        junk.write(QByteArray(8192, 'x'));
        junk.close();
        ScriptedDialogs dialogs;
        TFName w(dataPath(), shortlistPath(), &dialogs);
        // In Chinese, with the path and the command that makes the file again;
        // SQLite's own text as detail.
        const QString error = dialogs.texts(u"error"_s).value(0);
        QVERIFY2(error.contains(u"已损坏"_s) && error.contains(dataPath()) && error.contains(u"orvasel-dict"_s),
                 qPrintable(error));
        QCOMPARE(dialogs.details(u"error"_s).value(0), u"file is not a database"_s);
    }

    void lockedDataFileIsReported()
    {
        makeDataFile(dataPath());
        orv::Database other(dataPath());
        // The second connection holds an exclusive lock, so the window's open outlasts its busy
        // timeout and reports DataFileFault::Busy.
        other.exec(u"BEGIN EXCLUSIVE"_s); // held past the busy timeout
        ScriptedDialogs dialogs;
        TFName w(dataPath(), shortlistPath(), &dialogs);
        const QString error = dialogs.texts(u"error"_s).value(0);
        QCOMPARE(error, orv::dataFileMessage(orv::DataFileFault::Busy, dataPath()));
        QVERIFY(error.contains(u"请关闭另一个 Orvasel 窗口"_s) && error.contains(dataPath()));
        other.exec(u"ROLLBACK"_s);
        // Once the other program lets go, commands that need the file reopen it.
        QVERIFY(w.guarded([&] { w.execute(u"delete from tName"_s); }));
    }

    void showsLeftCandidatesAndEmptiesThemAtClose()
    {
        makeDataFile(dataPath());
        {
            orv::Database db(dataPath());
            // Two candidates, only 明 flagged; table order keeps 明 first, and its Flag shows as
            // "True" in column 9.
            db.exec(u"INSERT INTO tName(Name,PY,YD,py1,wuxing,strokes,fnORln,sex,xiong,Flag) VALUES"
                    "('明','míng','2','ming','火',8,'0','','0',1),('华','huá','2','hua','水',6,'1','','0',0)"_s);
        }
        ScriptedDialogs dialogs;
        auto w = start(dialogs);
        QVERIFY(dialogs.shown.isEmpty());
        QCOMPARE(w->DataSource1->rowCount(), 2);
        QCOMPARE(w->DataSource1->index(0, 0).data().toString(), u"明"_s); // table order
        QCOMPARE(w->DataSource1->index(0, 9).data().toString(), u"True"_s);
        w->show();
        QVERIFY(w->close());
        // After the close, the connection is shut and tName has no rows left.
        QVERIFY(!w->adoConnData.isOpen());
        orv::Database db(dataPath());
        orv::Statement count = db.prepare(u"select count(*) from tName"_s);
        QVERIFY(count.step());
        QCOMPARE(count.int64(0), 0);
    }

    // No fault keeps a parent from closing the window: a failing step says
    // what happened, and the file stays as it was.
    void failedCloseStillCloses()
    {
        ScriptedDialogs dialogs;
        auto w = start(dialogs);
        w->show();
        // Renaming tName from a second connection makes the close's emptying fail with "no such
        // table: tName".
        orv::Database(dataPath()).exec(u"ALTER TABLE tName RENAME TO tName_gone"_s);
        QVERIFY(w->close());
        QVERIFY(!w->isVisible());
        // The detail is SQLite's text alone, while the main text names the data file.
        QCOMPARE(dialogs.details(u"error"_s), QStringList{u"no such table: tName"_s});
        QVERIFY(dialogs.texts(u"error"_s).value(0).contains(dataPath()));
        orv::Database db(dataPath());
        orv::Statement check = db.prepare(u"PRAGMA integrity_check"_s);
        QVERIFY(check.step());
        // integrity_check returning "ok" shows the failed step left the file consistent.
        QCOMPARE(check.text(0), u"ok"_s);
    }

    // Qt's own Chinese translations: the standard buttons read 是, 否, 确定.
    void standardButtonsInChinese()
    {
        // The tests require this call to report that the translations were installed.
        QVERIFY(orv::installChineseTranslations());
        QMessageBox box(QMessageBox::NoIcon, u"t"_s, u"t"_s, QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok);
        QVERIFY2(box.button(QMessageBox::Yes)->text().contains(u"是"_s), qPrintable(box.button(QMessageBox::Yes)->text()));
        QVERIFY(box.button(QMessageBox::No)->text().contains(u"否"_s));
        QVERIFY(box.button(QMessageBox::Ok)->text().contains(u"确定"_s));
    }

    // The window opens where and as large as it was closed.
    void remembersItsPlace()
    {
        ScriptedDialogs dialogs;
        {
            // The first window is closed and destroyed at the end of this block, so the second one
            // opens after the first one's place was stored.
            auto w = start(dialogs);
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w.get()));
            // This geometry differs from the designed 744 by 513 size, so the checks below can
            // only pass if it was remembered.
            w->setGeometry(QRect(60, 40, 700, 560));
            QVERIFY(w->close());
        }
        auto w = start(dialogs);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QCOMPARE(w->size(), QSize(700, 560));
        QCOMPARE(w->pos(), QPoint(60, 40));
    }

    void closes_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("the title bar's close button") << false;
        QTest::newRow("Ctrl+Q") << true;
    }
    void closes()
    {
        QFETCH(bool, byKey);
        ScriptedDialogs dialogs;
        auto w = start(dialogs);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        if (byKey) {
            w->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(w.get()));
            // The shortcut is sent to the grid, a child of the active window, so a shortcut acting
            // across the window is what must close it.
            QTest::keyClick(w->suiDBGrid1, Qt::Key_Q, Qt::ControlModifier);
        } else {
            w->suiForm1->titleBar()->closeButton->click();
        }
        QVERIFY(!w->isVisible());
    }

    // The file's text with every break made one; a final break stays, so the
    // next name is added on a line of its own.
    void shortlistLoadsAtStart_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("memo");
        // The test bytes are GB18030, the encoding in which the shortlist is written.
        QStringEncoder gb("GB18030");
        QTest::newRow("crlf") << QByteArray(gb(u"张明\r\n欧阳华\r\n"_s)) << u"张明\n欧阳华\n"_s;
        QTest::newRow("lone cr and lf") << QByteArray(gb(u"张明\r李华\n王芳"_s)) << u"张明\n李华\n王芳"_s;
        // A character outside GBK takes GB18030's four-byte form and must come back whole.
        QTest::newRow("outside gbk") << QByteArray(gb(u"𠀀明\r\n"_s)) << u"𠀀明\n"_s;
        QTest::newRow("empty lines kept") << QByteArray(gb(u"张明\r\n\r\n李华\r\n"_s)) << u"张明\n\n李华\n"_s;
    }
    void shortlistLoadsAtStart()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, memo);
        QFile f(shortlistPath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        ScriptedDialogs dialogs;
        auto w = start(dialogs);
        // The memo must show the file's text with each CR LF, lone CR or lone LF turned into one
        // LF.
        QCOMPARE(w->Memo2->toPlainText(), memo);
    }

    void missingShortlistIsNoError()
    {
        ScriptedDialogs dialogs;
        auto w = start(dialogs);
        // With no shortlist file, no dialog is shown and the memo stays empty.
        QVERIFY(dialogs.shown.isEmpty());
        QVERIFY(w->Memo2->toPlainText().isEmpty());
    }
};

ORVASEL_GUI_TEST_MAIN(TestWindow)
#include "tst_window.moc"
