// Judging a name in the window: the score column, best first, the analysis
// panel on the clicked name, and the generation filters.
#include "TestSupport.h"

#include "AnalysisPanel.h"
#include "BestFirst.h"
#include "BirthTimePanel.h"
#include "FiltersDialog.h"
#include "CandidateModel.h"
#include "GenerationFilters.h"
#include "Skin.h"
#include "Text.h"
#include "UName.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <memory>

using namespace Qt::StringLiterals;

class TestJudging : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    ScriptedDialogs m_dialogs;

    QString dataPath() const { return m_dir->filePath(u"data.db"_s); }

    // 刘 德 华 as the checks count them (naming strokes 15 15 14), two more
    // given-name characters, and 鬯, a rare one.
    void makeData()
    {
        makeDataFile(dataPath());
        orv::Database db(dataPath());
        db.exec(u"INSERT INTO tWord(Word,PY,YD,PY1,strokes,fnORln,sex,xiong,wuxing,remark,kxStrokes,gloss,common,"
                "freqRank,nameRank) VALUES"
                "('刘','liú',2,'liu',6,'1','','0','火','',15,'',1,900,NULL),"
                "('德','dé',2,'de',15,'0','男','0','火','',15,'品行，德行',1,120,150),"
                "('华','huá',2,'hua',6,'0','','0','水','',14,'繁盛，光彩',1,300,40),"
                "('林','lín',2,'lin',8,'0','','0','木','',8,'树林',1,400,60),"
                "('安','ān',1,'an',6,'0','','0','土','',6,'平安',1,250,20),"
                "('鬯','chàng',4,'chang',10,'0','','0','木','',10,'古时祭祀用的香酒',0,NULL,NULL)"_s);
    }

    using Window = ParkedWindow;

    Window start()
    {
        Window w = startParkedWindow(dataPath(), m_dir->filePath(u"orvasel.txt"_s), &m_dialogs, {900, 700});
        if (!w)
            return nullptr;
        w->suiEdit1->setText(u"刘"_s);
        return w;
    }

    // Any combination of the dictionary's characters for 刘.
    static bool generate(TFName &w, ScriptedDialogs &dialogs)
    {
        dialogs.answers = {true};
        w.suiButton4->click();
        return dialogs.texts(u"error"_s).isEmpty() && w.ADOQuery2.rowCount() > 0;
    }

    static QStringList shownNames(TFName &w)
    {
        QStringList names;
        for (qint64 p = 0; p < w.ADOQuery2.rowCount(); ++p)
            names << w.ADOQuery2.row(p).name;
        return names;
    }

    static void clickRow(TFName &w, const QString &name)
    {
        const QStringList names = shownNames(w);
        const int row = int(names.indexOf(name));
        QVERIFY2(row >= 0, qPrintable(name));
        w.suiDBGrid1->scrollTo(w.DataSource1->index(row, 0));
        const QPoint at = w.suiDBGrid1->visualRect(w.DataSource1->index(row, 0)).center();
        QTest::mouseClick(w.suiDBGrid1->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(w.ADOQuery2.currentRow().name, name);
    }

    // Fills the 更多条件 dialog as a parent would and presses OK.
    static void setMoreFilters(TFName &w, const QString &fixed, int position, const QString &blocked, int sex)
    {
        QTimer::singleShot(0, &w, [&w, fixed, position, blocked, sex] {
            auto *d = w.findChild<orv::FiltersDialog *>();
            if (!d)
                return;
            d->findChild<QLineEdit *>(u"fixedCharacter"_s)->setText(fixed);
            d->findChild<QComboBox *>(u"fixedPosition"_s)->setCurrentIndex(position);
            d->findChild<QLineEdit *>(u"blocked"_s)->setText(blocked);
            d->findChild<QComboBox *>(u"sex"_s)->setCurrentIndex(sex);
            d->accept();
        });
        w.bMoreFilters->click();
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_dialogs = ScriptedDialogs();
    }

    // 按评分 lists the best first, ties in pinyin order, as the names' scores
    // say; the 评分 column shows them.
    void bestFirst()
    {
        makeData();
        auto w = start();
        QVERIFY(w);
        QVERIFY(generate(*w, m_dialogs));
        QCOMPARE(w->N8->text(), u"按评分"_s);
        QCOMPARE(w->DataSource1->headerData(orv::ScoreColumn, Qt::Horizontal).toString(), u"评分"_s);

        // The run shows pinyin order; best first is that, stably by score.
        QList<std::pair<QString, qint64>> rows;
        for (qint64 p = 0; p < w->ADOQuery2.rowCount(); ++p)
            rows.append({w->ADOQuery2.row(p).name, w->ADOQuery2.row(p).score.toLongLong()});
        std::stable_sort(rows.begin(), rows.end(), [](const auto &a, const auto &b) { return a.second > b.second; });
        QStringList sorted;
        QSet<qint64> scores;
        for (const auto &[name, score] : rows) {
            sorted << name;
            scores << score;
        }
        // Its head varied: a sound once, a character at most thrice in twenty.
        QStringList expected;
        const auto key = [&](size_t i) {
            const QList<uint> c = sorted[qsizetype(i)].toUcs4();
            QString sound;
            for (qint64 p = 0; p < w->ADOQuery2.rowCount(); ++p)
                if (w->ADOQuery2.row(p).name == sorted[qsizetype(i)])
                    sound = w->ADOQuery2.row(p).py1;
            return orv::VarietyKey{sound, c.value(0), c.value(1)};
        };
        for (size_t i : orv::varietyOrder(size_t(sorted.size()), key))
            expected << sorted[qsizetype(i)];
        w->N8->trigger();
        QVERIFY2(scores.size() > 2, "the names should not all score alike");
        QCOMPARE(shownNames(*w), expected);
        for (int p = 0; p < 3; ++p)
            QCOMPARE(w->DataSource1->index(p, orv::ScoreColumn).data().toString(),
                     orv::scoreText(w->ADOQuery2.row(p).score.toInt()));
        QVERIFY(m_dialogs.shown.size() == 1); // the run's question only
    }

    // 五格分析 opens our panel on the clicked name; another click updates it;
    // its box weighs the five grids.
    void analysisPanel()
    {
        makeData();
        auto w = start();
        QVERIFY(w);
        QVERIFY(generate(*w, m_dialogs));
        clickRow(*w, u"德华"_s);
        QVERIFY(!w->analysisPanel());
        w->suiButton6->click();
        orv::AnalysisPanel *panel = w->analysisPanel();
        QVERIFY(panel);
        QVERIFY(QTest::qWaitForWindowExposed(panel));
        QCOMPARE(m_dialogs.shown.size(), 1); // no message: the panel is the answer

        const QString text = panel->text();
        QVERIFY2(text.contains(u"姓名：刘德华（liú dé huá）"_s), qPrintable(text));
        QVERIFY2(text.contains(u"五格（民俗参考）：天16 人30 地29 总44 外15"_s), qPrintable(text));
        QVERIFY(text.contains(u"三才（民俗参考）"_s));
        QVERIFY(text.contains(u"八十一数（民俗参考）"_s));
        QVERIFY(text.contains(u"品行，德行"_s) && text.contains(u"繁盛，光彩"_s));
        QVERIFY(text.contains(u"声调：平平平"_s));
        // The score and every part, the five grids not counted by default.
        const int score = int(w->ADOQuery2.currentRow().score.toLongLong());
        QVERIFY2(text.contains(u"评分：%1 分"_s.arg(orv::scoreText(score))), qPrintable(text));
        QVERIFY2(text.contains(u"\n  五格（民俗参考） 不计入 人格30半吉"_s), qPrintable(text));

        clickRow(*w, u"林安"_s);
        QVERIFY2(panel->text().contains(u"姓名：刘林安"_s), qPrintable(panel->text()));
        QVERIFY(panel->text().contains(u"树林"_s));

        const QString before = panel->text();
        panel->cbFiveGrids->click();
        QVERIFY(w->fiveGridsInScore());
        QVERIFY(panel->text() != before);
        QCOMPARE(panel->text().count(u"不计入"_s), before.count(u"不计入"_s) - 1);
    }

    // 只用常用字, on by default, leaves the rare 鬯 out.
    void commonOnly_data()
    {
        QTest::addColumn<bool>("commonOnly");
        QTest::addColumn<bool>("rareShown");
        QTest::newRow("default: on") << true << false;
        QTest::newRow("off") << false << true;
    }
    void commonOnly()
    {
        QFETCH(bool, commonOnly);
        QFETCH(bool, rareShown);
        makeData();
        auto w = start();
        QVERIFY(w);
        QVERIFY(w->cbCommonOnly->isChecked());
        w->cbCommonOnly->setChecked(commonOnly);
        QVERIFY(generate(*w, m_dialogs));
        const QStringList names = shownNames(*w);
        QCOMPARE(names.filter(u"鬯"_s).isEmpty(), !rareShown);
        QCOMPARE(names.size(), rareShown ? 36 : 25);
    }

    // The birth panel's call: the next run holds only names with a wanted
    // element, and the choice is kept with the surname for the next start.
    void setWantedElements()
    {
        makeData();
        auto w = start();
        QVERIFY(w);
        w->setWantedElements({u"木"_s, u"x"_s});
        QCOMPARE(w->wantedElements(), QStringList{u"木"_s});
        QVERIFY(w->cbElements[1]->isChecked());
        QVERIFY(generate(*w, m_dialogs));
        const QStringList names = shownNames(*w);
        QCOMPARE(names.size(), 9); // 林 with each of the five, and each of the others with 林
        for (const QString &name : names)
            QVERIFY2(name.contains(u"林"_s), qPrintable(name));

        w->setWantedElements({});
        QVERIFY(generate(*w, m_dialogs));
        QCOMPARE(w->ADOQuery2.rowCount(), 25);

        // The birth panel's 按此五行取名 (水 土 for this birth) ticks the boxes.
        w->suiButton8->click();
        orv::BirthRecord birth;
        birth.birth = QDateTime(QDate(2026, 2, 4), QTime(5, 0));
        w->birthPanel()->setBirth(birth);
        w->birthPanel()->chooseElements->click();
        QCOMPARE(w->wantedElements(), (QStringList{u"水"_s, u"土"_s}));
        w->cbCommonOnly->setChecked(false);
        QVERIFY(generate(*w, m_dialogs));
        auto again = start();
        QVERIFY(again);
        QCOMPARE(again->wantedElements(), (QStringList{u"水"_s, u"土"_s}));
        QVERIFY(!again->cbCommonOnly->isChecked());
    }

    // 更多条件: each condition changes the next run of 刘's any-combination
    // names (刘 德 华 林 安, 德 marked 男), and a new window shows it again.
    void moreFilters_data()
    {
        QTest::addColumn<QString>("fixed");
        QTest::addColumn<int>("position"); // the dialog's index: 0 first, 1 second
        QTest::addColumn<QString>("blocked");
        QTest::addColumn<int>("sex"); // 0 不限, 1 男, 2 女
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("pattern"); // every name matches it
        QTest::newRow("辈分字 德 first") << u"德"_s << 0 << QString() << 0 << 5 << u"^德.$"_s;
        QTest::newRow("辈分字 华 second") << u"华"_s << 1 << QString() << 0 << 5 << u"^.华$"_s;
        QTest::newRow("blocked 德 林") << QString() << 0 << u"德，林"_s << 0 << 9 << u"^[^德林]+$"_s;
        QTest::newRow("女: no 男 character") << QString() << 0 << QString() << 2 << 16 << u"^[^德]+$"_s;
        QTest::newRow("男: all") << QString() << 0 << QString() << 1 << 25 << u"^..$"_s;
    }
    void moreFilters()
    {
        QFETCH(QString, fixed);
        QFETCH(int, position);
        QFETCH(QString, blocked);
        QFETCH(int, sex);
        QFETCH(int, count);
        QFETCH(QString, pattern);
        makeData();
        orv::GenerationFilters wanted;
        {
            auto w = start();
            QVERIFY(w);
            setMoreFilters(*w, fixed, position, blocked, sex);
            wanted = w->generationFilters();
            QCOMPARE(wanted.fixedCharacter, fixed);
            QVERIFY(generate(*w, m_dialogs));
            const QStringList names = shownNames(*w);
            QCOMPARE(names.size(), count);
            const QRegularExpression re(pattern);
            for (const QString &name : names)
                QVERIFY2(re.match(name).hasMatch(), qPrintable(name));
        }
        auto again = start();
        QVERIFY(again);
        QVERIFY(again->generationFilters() == wanted);
        QVERIFY(generate(*again, m_dialogs));
        QCOMPARE(again->ADOQuery2.rowCount(), count);
    }
};

ORVASEL_GUI_TEST_MAIN(TestJudging)
#include "tst_judging.moc"
