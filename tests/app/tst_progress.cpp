// A generation run's progress (the expected row count, the bar) and the
// window's keys, on a small dictionary made here.
#include "TestSupport.h"

#include "CandidateModel.h"
#include "GenerationProgress.h"
#include "Generator.h"
#include "TableGenerator.h"
#include "Skin.h"
#include "UName.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

struct Report
{
    qint64 written = 0, expected = 0;
};

} // namespace

class TestProgress : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    QString dataPath() const { return m_dir->filePath(u"data.db"_s); }

    std::unique_ptr<TFName> start(ScriptedDialogs &dialogs)
    {
        auto w = startWindow(dataPath(), m_dir->filePath(u"orvasel.txt"_s), &dialogs);
        w->activateWindow();
        if (!QTest::qWaitForWindowActive(w.get()))
            qFatal("the window did not become active");
        return w;
    }
    // The names the run left in the grid.
    static qint64 candidates(TFName &w) { return w.ADOQuery2.isActive() ? w.ADOQuery2.rowCount() : -1; }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        makeDataFile(dataPath());
        orv::Database db(dataPath());
        addSmallDictionary(db);
    }

    // The count known before the first statement is what the run writes, and
    // the last report says so; a changed second tone box or a bad one changes it.
    void expectedRows_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("wanted");
        QTest::addColumn<QStringList>("secondTones"); // per first row, the last one for the rest
        QTest::addColumn<qint64>("atStart");
        QTest::addColumn<qint64>("rows");
        const auto A = int(orv::GenerationMode::OneByTone), B = int(orv::GenerationMode::TwoByTones),
                   C = int(orv::GenerationMode::AnyCombination);
        QTest::newRow("A") << A << QStringList() << QStringList() << 3LL << 3LL;
        QTest::newRow("A wanted") << A << QStringList{u"水"_s} << QStringList() << 1LL << 1LL;
        QTest::newRow("B") << B << QStringList() << QStringList{u"1"_s} << 6LL << 6LL;
        // 华 takes both tone-1 seconds; 明 and 阳 only a second with water: none.
        QTest::newRow("B wanted") << B << QStringList{u"水"_s} << QStringList{u"1"_s} << 2LL << 2LL;
        // 华 × 安 欧, then 明 阳 × 死.
        QTest::newRow("B tone changed") << B << QStringList() << QStringList{u"1"_s, u"3"_s} << 6LL << 4LL;
        QTest::newRow("B tone made bad") << B << QStringList() << QStringList{u"1"_s, u"x"_s} << 6LL << 2LL;
        QTest::newRow("C") << C << QStringList() << QStringList() << 36LL << 36LL;
        // 华 × all six, the five others × 华.
        QTest::newRow("C wanted") << C << QStringList{u"水"_s} << QStringList() << 11LL << 11LL;
    }
    void expectedRows()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, wanted);
        QFETCH(QStringList, secondTones);
        QFETCH(qint64, atStart);
        QFETCH(qint64, rows);
        orv::Database db(dataPath());
        orv::GenerationRequest request;
        request.mode = orv::GenerationMode(mode);
        request.surname = u"欧阳"_s;
        request.firstTone = 2;
        request.filters.wantedElements = wanted;
        int row = 0;
        request.secondToneText = [&] { return secondTones.value(qBound(0, row - 1, int(secondTones.size()) - 1)); };
        QList<Report> reports;
        orv::GenerationCallbacks callbacks;
        callbacks.rowStarted = [&](const QString &) { ++row; };
        callbacks.progress = [&](qint64 written, qint64 expected) { reports << Report{written, expected}; };
        const orv::GenerationResult result = orv::Generate(db, request, callbacks);

        QCOMPARE(result.rows, rows);
        orv::Statement written = db.prepare(u"select count(*) from tName"_s);
        QVERIFY(written.step());
        QCOMPARE(written.int64(0), rows);
        QVERIFY(reports.size() >= 2);
        QCOMPARE(reports.first().written, 0);
        QCOMPARE(reports.first().expected, atStart);
        QCOMPARE(reports.last().written, rows);
        QCOMPARE(reports.last().expected, rows);
        for (qsizetype i = 1; i < reports.size(); ++i) {
            QVERIFY(reports[i].written >= reports[i - 1].written);
            QVERIFY(reports[i].written <= reports[i].expected);
        }
    }

    void progressText_data()
    {
        QTest::addColumn<qint64>("written");
        QTest::addColumn<qint64>("expected");
        QTest::addColumn<qint64>("elapsedMs");
        QTest::addColumn<QString>("text");
        QTest::newRow("running") << 1234567LL << 9876543LL << 2000LL
                                 << u"已写 1,234,567 / 共 9,876,543 个名字，每秒 617,283 个，约剩 15 秒"_s;
        QTest::newRow("done") << 36LL << 36LL << 10LL << u"已写 36 / 共 36 个名字，每秒 3,600 个，约剩 0 秒"_s;
        QTest::newRow("no rate yet") << 0LL << 44000000LL << 0LL << u"已写 0 / 共 44,000,000 个名字"_s;
    }
    void progressText()
    {
        QFETCH(qint64, written);
        QFETCH(qint64, expected);
        QFETCH(qint64, elapsedMs);
        QFETCH(QString, text);
        QCOMPARE(GenerationProgress::describe(written, expected, elapsedMs), text);
    }

    // The bar shows while the run goes, reaches the count and hides at the end.
    void barFollowsTheRun()
    {
        ScriptedDialogs dialogs;
        dialogs.answers = {true};
        auto w = start(dialogs);
        QVERIFY(!w->pbGeneration->isVisible());
        w->suiEdit1->setText(u"欧阳"_s);
        w->CheckBox2->setChecked(false);
        int maximum = -1, value = -1;
        bool shown = false;
        QString text;
        connect(w->pbGeneration, &QProgressBar::valueChanged, this, [&](int v) {
            shown = w->pbGeneration->isVisible();
            maximum = w->pbGeneration->maximum();
            value = v;
            text = w->pbGeneration->text();
        });
        w->suiButton4->click();
        QCOMPARE(candidates(*w), 36);
        QVERIFY(shown);
        QCOMPARE(maximum, 36);
        QCOMPARE(value, 36);
        QVERIFY2(text.startsWith(u"已写 "_s) && text.contains(u" / 共 36 个名字"_s), qPrintable(text));
        QVERIFY(!w->pbGeneration->isVisible());
        QCOMPARE(w->Label5->text(), u"阳"_s); // the last first character
    }

    void enterInTheSurnameGenerates()
    {
        ScriptedDialogs dialogs;
        dialogs.answers = {true, true};
        auto w = start(dialogs);
        w->suiEdit1->setFocus();
        w->suiEdit1->setText(u"欧阳"_s);
        QTest::keyClick(w->suiEdit1, Qt::Key_Return);
        QCOMPARE(dialogs.texts(u"confirm"_s).size(), 1); // once, not twice
        QCOMPARE(candidates(*w), 6);
        QVERIFY(w->suiButton1->toolTip().contains(u"回车"_s));
    }

    void escapeStopsARun()
    {
        ScriptedDialogs dialogs;
        dialogs.answers = {true};
        auto w = start(dialogs);
        w->suiEdit1->setText(u"欧阳"_s);
        w->CheckBox2->setChecked(false);
        connect(w->pbGeneration, &QProgressBar::valueChanged, this, [&](int v) {
            if (v > 0)
                QTest::keyClick(w.get(), Qt::Key_Escape);
        });
        w->suiButton4->click();
        QCOMPARE(candidates(*w), 6); // the first character's row of pairs, then the stop
        QCOMPARE(w->lStatus->text(), u"已中断，共 6 个名字。点表头“评分”，最好的名字排在最前"_s);
        QVERIFY(w->suiButton3->toolTip().contains(u"Esc"_s));
    }

    void ctrlFGoesToTheSearch()
    {
        ScriptedDialogs dialogs;
        auto w = start(dialogs);
        w->suiEdit1->setFocus();
        QTest::keyClick(w.get(), Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget(), w->Edit4);
        QCOMPARE(w->Edit4->selectedText(), w->Edit4->text());
        QVERIFY(w->Edit4->toolTip().contains(u"Ctrl+F"_s));
    }

    // F3 searches when the text is new, then walks the result, round to its start.
    void f3RepeatsTheSearch()
    {
        ScriptedDialogs dialogs;
        dialogs.answers = {true};
        auto w = start(dialogs);
        w->suiEdit1->setText(u"欧阳"_s);
        w->CheckBox2->setChecked(false);
        w->suiButton4->click();
        w->Edit4->setText(u"华"_s);
        QTest::keyClick(w.get(), Qt::Key_F3);
        QCOMPARE(w->lStatus->text(), u"找到 11 个名字"_s);
        QCOMPARE(w->ADOQuery2.currentPosition(), 0);
        QTest::keyClick(w.get(), Qt::Key_F3);
        QCOMPARE(w->ADOQuery2.currentPosition(), 1);
        QVERIFY(w->ADOQuery2.currentRow().name.contains(u"华"_s));
        w->ADOQuery2.setCurrentPosition(10);
        QTest::keyClick(w.get(), Qt::Key_F3);
        QCOMPARE(w->ADOQuery2.currentPosition(), 0);
        w->Edit4->setText(u"死"_s);
        QTest::keyClick(w.get(), Qt::Key_F3);
        QCOMPARE(w->ADOQuery2.currentPosition(), 0);
        QVERIFY(w->ADOQuery2.currentRow().name.contains(u"死"_s)); // a new search, not the next 华
        QVERIFY(w->suiButton2->toolTip().contains(u"F3"_s));

        // The same text again, but the grid now lists a sort of every name:
        // F3 searches instead of stepping down the unrelated list.
        w->Edit4->clear();
        w->N1->trigger();
        const qint64 all = w->ADOQuery2.rowCount();
        QVERIFY(all > 11);
        w->Edit4->setText(u"死"_s);
        QTest::keyClick(w.get(), Qt::Key_F3);
        QVERIFY(w->ADOQuery2.rowCount() < all);
        QVERIFY(w->lStatus->text().startsWith(u"找到"_s));
        QVERIFY(w->ADOQuery2.currentRow().name.contains(u"死"_s));
    }
};

ORVASEL_GUI_TEST_MAIN(TestProgress)
#include "tst_progress.moc"
