// The generation panel on its own, over a small dictionary and plain widgets:
// the checks before a run, a run and what it tells the others, a stop, and the
// stored surname and conditions brought back.
#include "TestSupport.h"

#include "GenerationPanel.h"
#include "GenerationProgress.h"
#include "Exclusion.h"
#include "Session.h"
#include "Surname.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

struct PanelWidgets
{
    // Declared first so it exists before the member initializers below give it to each widget as
    // parent; being destroyed last, it deletes them all.
    QWidget page;
    QLineEdit *surname = new QLineEdit(&page);
    QSpinBox *length = new QSpinBox(&page);
    QComboBox *firstTone = new QComboBox(&page), *secondTone = new QComboBox(&page);
    QPushButton *generate = new QPushButton(&page);
    QLabel *currentWord = new QLabel(&page);
    // Null until the constructor creates the nine boxes; init checks box 0 (去凶).
    std::array<QCheckBox *, 9> exclusion{};
    QCheckBox *nameReading = new QCheckBox(&page), *commonOnly = new QCheckBox(&page);
    // Null until the constructor fills them; wantedElementsIgnoreOthers expects box 1 checked
    // after 木 is set.
    std::array<QCheckBox *, 5> elements{};
    GenerationProgress *progress = new GenerationProgress(&page);

    PanelWidgets()
    {
        for (auto &box : exclusion)
            box = new QCheckBox(&page);
        for (auto &box : elements)
            box = new QCheckBox(&page);
        // One- or two-character names; init picks 1.
        length->setRange(1, 2);
        for (QComboBox *tones : {firstTone, secondTone}) {
            // Editable so a text with no digit, such as "x", can be typed into a tone box, which
            // the "tone no digit" row relies on.
            tones->setEditable(true);
            tones->addItems({u"0"_s, u"1"_s, u"2"_s, u"3"_s, u"4"_s});
        }
    }
    // The braced list fills GenerationPanel::Widgets in this order, the page last, so it must
    // follow that type's members.
    [[nodiscard]] orv::GenerationPanel::Widgets widgets()
    {
        return {surname, length, firstTone, secondTone, generate, currentWord, exclusion, nameReading, commonOnly,
                elements, progress, &page};
    }
};

} // namespace

class TestGenerationPanel : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Gives scripted answers and records every dialog the panel shows; init replaces it so each
    // test reads only its own messages.
    ScriptedDialogs m_dialogs;
    std::unique_ptr<orv::Session> m_session;
    std::unique_ptr<PanelWidgets> m_w;
    // Built after the session and widgets it refers to; cleanup resets these in reverse, panel
    // first, so the panel never outlives them.
    std::unique_ptr<orv::GenerationPanel> m_panel;

    QString dataPath() const { return m_dir->filePath(u"data.db"_s); }
    QStringList column(const QString &sql) const { return firstColumn(dataPath(), sql); }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_dialogs = ScriptedDialogs();
        makeDataFile(dataPath());
        {
            orv::Database db(dataPath());
            // 欧 and 安 have tone 1, and the other four have tone 2. 死 alone has xiong 1. The tName
            // row 旧 shows whether a run or a refusal touched that table.
            db.exec(u"INSERT INTO tWord(Word,PY,YD,PY1,strokes,fnORln,sex,xiong,wuxing) VALUES"
                    "('欧','ōu',1,'ou',8,'1','','0','土'),('阳','yáng',2,'yang',6,'1','男','0','火'),"
                    "('明','míng',2,'ming',8,'0','','0','火'),('华','huá',2,'hua',6,'1','','0','水'),"
                    "('安','ān',1,'an',6,'0','','0','土'),('死','sǐ',2,'si',6,'0','','1','金');"
                    "INSERT INTO tName(Name) VALUES('旧');"_s);
        }
        m_session = std::make_unique<orv::Session>(dataPath(), m_dir->filePath(u"orvasel.txt"_s), &m_dialogs);
        m_session->openConnection();
        m_w = std::make_unique<PanelWidgets>();
        m_panel = std::make_unique<orv::GenerationPanel>(*m_session, m_w->widgets());
        // With 去凶 checked, a tone-2 one-character run keeps 华, 明 and 阳 but drops 死.
        m_w->exclusion[0]->setChecked(true); // 去凶
        // Padded so the run can be seen trimming the edit before it uses it.
        m_w->surname->setText(u" 欧阳 "_s);
        m_w->length->setValue(1);
        // Tone 2 for the only character, so the two tone-1 characters are left out.
        m_w->firstTone->setCurrentText(u"2"_s);
    }
    void cleanup()
    {
        m_panel.reset();
        m_w.reset();
        m_session.reset();
    }

    void aRunFillsTheListAndTellsTheOthers()
    {
        QSignalSpy started(m_panel.get(), &orv::GenerationPanel::runStarted);
        QSignalSpy resolved(m_panel.get(), &orv::GenerationPanel::surnameResolved);
        QSignalSpy ended(m_panel.get(), &orv::GenerationPanel::runEnded);
        // The single answer meets the one confirmation question; without it the run would be
        // refused.
        m_dialogs.answers = {true};
        m_panel->generate(false);

        QCOMPARE(m_dialogs.texts(u"confirm"_s).size(), 1);
        QCOMPARE(m_w->surname->text(), u"欧阳"_s); // trimmed first
        // Held in memory, listed in dictionary order; tName keeps chosen names only.
        QStringList listed;
        for (qint64 r = 0; r < m_session->candidates.rowCount(); ++r)
            listed << m_session->candidates.row(r).name;
        // The three tone-2 characters left after 去凶, in dictionary order rather than by score.
        QCOMPARE(listed, (QStringList{u"华"_s, u"明"_s, u"阳"_s}));
        QCOMPARE(column(u"select count(*) from tName"_s), QStringList{u"0"_s});
        QCOMPARE(m_session->surname.py, u"ōuyáng"_s);
        QCOMPARE(column(u"select word from TXing"_s), QStringList{u"欧阳"_s});
        QCOMPARE(started.size(), 1);
        QCOMPARE(resolved.size(), 1);
        QCOMPARE(resolved.first().first().value<orv::SurnameRecord>().word, u"欧阳"_s);
        QCOMPARE(ended.size(), 1);
        QCOMPARE(ended.first().first().toString(), u"共 %1 个名字。点表头“评分”，最好的名字排在最前"_s);
        // Idle again, the view open on what the run wrote.
        QVERIFY(!m_panel->isGenerating());
        QVERIFY(m_w->generate->isEnabled());
        QVERIFY(m_session->candidates.isActive());
        QCOMPARE(m_session->candidates.rowCount(), 3);
        // Once the run ends, the button comes back and the progress widget is hidden.
        QVERIFY(m_w->progress->isHidden());
    }

    void aStopEndsTheRunEarly()
    {
        QSignalSpy ended(m_panel.get(), &orv::GenerationPanel::runEnded);
        // Stops from inside the run, once the surname is known, so fewer than all three names get
        // listed.
        connect(m_panel.get(), &orv::GenerationPanel::surnameResolved, m_panel.get(),
                [this] { m_panel->requestStop(); });
        m_dialogs.answers = {true};
        m_panel->generate(false);
        QCOMPARE(ended.size(), 1);
        QCOMPARE(ended.first().first().toString(), u"已中断，共 %1 个名字。点表头“评分”，最好的名字排在最前"_s);
        QVERIFY(m_session->candidates.rowCount() < 3);
        QVERIFY(m_w->generate->isEnabled());
    }

    void refusedRunsChangeNothing_data()
    {
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("firstTone");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QString>("kind");
        // An empty kind means no message, only the confirm question; an empty message accepts any
        // text of that kind.
        QTest::addColumn<QString>("message"); // empty: any text
        QTest::newRow("not confirmed") << false << u"欧阳"_s << u"2"_s << false << QString() << QString();
        QTest::newRow("no surname") << true << QString() << u"2"_s << false << u"inform"_s << u"请输入姓"_s;
        QTest::newRow("unknown surname") << true << u"明"_s << u"2"_s << false << u"inform"_s
                                         << QString::fromUtf16(orv::BadSurnameMessage);
        QTest::newRow("tone no digit") << true << u"欧阳"_s << u"x"_s << false << u"inform"_s
                                       << orv::BadToneBoxMessage(orv::FirstToneBoxLabel);
        QTest::newRow("read-only file") << true << u"欧阳"_s << u"2"_s << true << u"error"_s << QString();
    }
    void refusedRunsChangeNothing()
    {
        QFETCH(bool, confirmed);
        QFETCH(QString, surname);
        QFETCH(QString, firstTone);
        QFETCH(bool, readOnly);
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QSignalSpy started(m_panel.get(), &orv::GenerationPanel::runStarted);
        m_dialogs.answers = {confirmed};
        m_w->surname->setText(surname);
        m_w->firstTone->setCurrentText(firstTone);
        // Set directly, with the file itself still writable, so the refusal comes from the flag
        // alone.
        m_session->readOnly = readOnly;
        // A stop pending from before this press; the check after generate shows that pressing
        // clears it.
        m_panel->requestStop();
        m_panel->generate(false);

        QVERIFY(!m_panel->stopRequested()); // a new press forgets an old stop
        QCOMPARE(started.size(), 0);
        QVERIFY(m_w->generate->isEnabled());
        // Every refusal leaves tName with 旧 and TXing empty, because nothing was stored.
        QCOMPARE(column(u"select Name from tName"_s), QStringList{u"旧"_s});
        QCOMPARE(column(u"select word from TXing"_s), QStringList());
        if (kind.isEmpty()) {
            QCOMPARE(m_dialogs.shown.size(), 1); // the question only
        } else {
            const QStringList told = m_dialogs.texts(kind);
            QCOMPARE(told.size(), 1);
            if (!message.isEmpty())
                QCOMPARE(told.first(), message);
        }
    }

    void theStoredSurnameAndConditionsComeBack()
    {
        orv::GenerationFilters stored;
        stored.commonOnly = true;
        stored.wantedElements = {u"水"_s, u"火"_s};
        // Stores 丹 with 4 strokes and the filters straight into the file, so restore must read
        // them back from there and not from widget state.
        orv::SaveSurname(m_session->db, {u"丹"_s, u"dān"_s, u"1"_s, u"4"_s, u"火"_s, u"0"_s});
        orv::SaveFilters(m_session->db, stored);
        QSignalSpy restored(m_panel.get(), &orv::GenerationPanel::surnameRestored);
        m_panel->restore();
        QCOMPARE(m_w->surname->text(), u"丹"_s);
        QCOMPARE(m_session->typedSurname, u"丹"_s);
        QCOMPARE(m_session->surname.strokes, u"4"_s);
        QCOMPARE(restored.size(), 1);
        QVERIFY(m_w->commonOnly->isChecked());
        QCOMPARE(m_panel->wantedElements(), (QStringList{u"水"_s, u"火"_s}));
        QVERIFY(m_panel->filters().commonOnly);
        QCOMPARE(m_panel->filters().wantedElements, stored.wantedElements);
    }

    void wantedElementsIgnoreOthers()
    {
        // "x" is no element and is dropped; the others keep their order.
        m_panel->setWantedElements({u"木"_s, u"x"_s, u"土"_s});
        QCOMPARE(m_panel->wantedElements(), (QStringList{u"木"_s, u"土"_s}));
        QVERIFY(m_w->elements[1]->isChecked());
        // An empty list unchecks every element box.
        m_panel->setWantedElements({});
        QCOMPARE(m_panel->wantedElements(), QStringList());
    }
};

QTEST_MAIN(TestGenerationPanel)
#include "tst_generationpanel.moc"
