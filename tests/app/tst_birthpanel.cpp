// The birth-time panel: the chart it shows for its inputs, the element bars,
// the chosen elements, and its birth data kept in data.db across starts.
#include "TestSupport.h"

#include "BirthRecord.h"
#include "BirthTimePanel.h"
#include "Skin.h"
#include "UName.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QImage>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimeEdit>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The value of one line of ChartText ("农历：乙巳年腊月十七"), without a
// trailing note in brackets.
QString ChartLine(const QString &text, const QString &head)
{
    for (const QString &line : text.split(u'\n')) {
        if (!line.startsWith(head + u'：'))
            continue;
        const QString value = line.mid(head.size() + 1);
        const qsizetype bracket = value.indexOf(u'（');
        return bracket > 0 ? value.left(bracket) : value;
    }
    return u"<no line %1>"_s.arg(head);
}

QString PillarsShown(const orv::BirthTimePanel &panel)
{
    QStringList shown;
    for (const QLabel *label : panel.pillars)
        shown << label->text();
    return shown.join(u' ');
}

// The height of the run of an element's colour in the middle column of its bar.
int BarHeight(const QImage &image, const orv::ElementBars &bars, orv::Element element)
{
    const QRect slot = bars.slot(element);
    const QRgb colour = orv::ElementBars::color(element).rgb();
    int height = 0;
    for (int y = slot.top(); y <= slot.bottom(); ++y)
        if (image.pixel(slot.center().x(), y) == colour)
            ++height;
    return height;
}

} // namespace

class TestBirthPanel : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    ScriptedDialogs m_dialogs;

    QString dataPath() const { return m_dir->filePath(u"data.db"_s); }

    using Window = ParkedWindow;

    Window start() { return startParkedWindow(dataPath(), m_dir->filePath(u"orvasel.txt"_s), &m_dialogs); }

    static orv::BirthRecord sample()
    {
        orv::BirthRecord r;
        r.birth = QDateTime(QDate(1988, 8, 8), QTime(23, 30));
        r.longitude = 87.6;
        r.useLongitude = true;
        r.midnight = 0;
        r.zodiac = u"newyear"_s;
        r.hiddenStems = true;
        return r;
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_dialogs = ScriptedDialogs();
    }

    // Every input reaches the reckoning: the panel shows what the library
    // says for the same birth and options.
    void showsTheChart_data()
    {
        QTest::addColumn<QDateTime>("birth");
        QTest::addColumn<int>("midnight");
        QTest::addColumn<bool>("newYearZodiac");
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<double>("longitude"); // 0: Beijing clock

        auto row = [](const char *name, QDateTime birth, int midnight, bool newYear, bool hidden, double longitude) {
            QTest::newRow(name) << birth << midnight << newYear << hidden << longitude;
        };
        const QDateTime lichun2026(QDate(2026, 2, 4), QTime(5, 0));
        row("2026 after 立春", lichun2026, 23, false, false, 0);
        row("2026, hidden stems", lichun2026, 23, false, true, 0);
        row("2024 one minute before 立春", QDateTime(QDate(2024, 2, 4), QTime(16, 26)), 23, false, false, 0);
        row("23:30, day changes at 23", QDateTime(QDate(2025, 6, 1), QTime(23, 30)), 23, false, false, 0);
        row("23:30, day changes at 0", QDateTime(QDate(2025, 6, 1), QTime(23, 30)), 0, false, false, 0);
        row("23:30 at Ürümqi's solar time", QDateTime(QDate(2025, 6, 1), QTime(23, 30)), 23, false, false, 87.6);
        row("before the new year, 立春 zodiac", QDateTime(QDate(2026, 2, 10), QTime(9, 0)), 23, false, false, 0);
        row("before the new year, new-year zodiac", QDateTime(QDate(2026, 2, 10), QTime(9, 0)), 23, true, false, 0);
        row("leap month", QDateTime(QDate(2023, 4, 1), QTime(12, 0)), 23, false, false, 0);
    }
    void showsTheChart()
    {
        QFETCH(QDateTime, birth);
        QFETCH(int, midnight);
        QFETCH(bool, newYearZodiac);
        QFETCH(bool, hidden);
        QFETCH(double, longitude);

        orv::BirthTimePanel panel(nullptr);
        // Through the controls, as a parent enters it.
        panel.birthDate->setDate(birth.date());
        panel.birthTime->setTime(birth.time());
        panel.midnightRule->setCurrentIndex(panel.midnightRule->findData(midnight));
        panel.zodiacRule->setCurrentIndex(newYearZodiac ? 1 : 0);
        panel.hiddenStems->setChecked(hidden);
        panel.useLongitude->setChecked(longitude > 0);
        if (longitude > 0)
            panel.longitude->setValue(longitude);
        QCOMPARE(panel.longitude->isEnabled(), longitude > 0);

        orv::ChartOptions options;
        options.dayChange = midnight == 0 ? orv::DayChange::AtMidnight : orv::DayChange::At23;
        options.zodiac = newYearZodiac ? orv::ZodiacYear::LunarNewYear : orv::ZodiacYear::LiChun;
        options.hiddenStems = hidden;
        if (longitude > 0)
            options.longitude = longitude;
        const std::optional<orv::BirthChart> chart = orv::MakeChart(birth.date(), birth.time(), options);
        QVERIFY(chart);
        const QString text = orv::ChartText(*chart);

        QCOMPARE(PillarsShown(panel), ChartLine(text, u"四柱八字"_s));
        QCOMPARE(panel.lunarDate->text(), ChartLine(text, u"农历"_s));
        QCOMPARE(panel.zodiac->text(), ChartLine(text, u"生肖"_s));
        QCOMPARE(panel.missing->text(), ChartLine(text, u"缺"_s));
        QCOMPARE(panel.weak->text(), ChartLine(text, u"弱"_s));
        QCOMPARE(panel.suggested->text(), ChartLine(text, u"宜补"_s));
        QCOMPARE(panel.elementBars->counts(), chart->elements.counts);
        if (longitude > 0)
            QCOMPARE(panel.solarTime->text(), ChartLine(text, u"真太阳时"_s).trimmed());
        QVERIFY(panel.folkNote->text().contains(u"民俗参考"_s));
    }

    // One birth the calendar's own tests pin down, written out in full.
    void showsKnownPillars()
    {
        orv::BirthTimePanel panel(nullptr);
        orv::BirthRecord r;
        r.birth = QDateTime(QDate(2026, 2, 4), QTime(5, 0));
        panel.setBirth(r);
        QCOMPARE(PillarsShown(panel), u"丙午 庚寅 己酉 丁卯"_s);
        QCOMPARE(panel.zodiac->text(), u"马"_s);
        QCOMPARE(panel.suggested->text(), u"水、土"_s);
        // Live: a birth before 立春 (04:02) falls in the year before.
        panel.birthTime->setTime(QTime(4, 0));
        QCOMPARE(panel.pillars[0]->text(), u"乙巳"_s);
    }

    // Bar heights in proportion to the counts; the largest fills its column,
    // a zero count draws no bar; each count is written above its bar.
    void drawsBars_data()
    {
        QTest::addColumn<QList<double>>("counts");
        QTest::newRow("whole counts, one missing") << QList<double>{2, 2, 0, 3, 1};
        QTest::newRow("weighted counts") << QList<double>{1.3, 3.5, 0.5, 2, 0.8};
        QTest::newRow("one element only") << QList<double>{0, 0, 8, 0, 0};
    }
    void drawsBars()
    {
        QFETCH(QList<double>, counts);
        std::array<double, orv::kElementCount> array{};
        std::copy(counts.begin(), counts.end(), array.begin());
        orv::ElementBars bars;
        bars.resize(300, 160);
        bars.setCounts(array);
        const QImage image = bars.grab().toImage();

        const double largest = *std::max_element(array.begin(), array.end());
        for (int i = 0; i < orv::kElementCount; ++i) {
            const auto element = static_cast<orv::Element>(i);
            const QRect slot = bars.slot(element);
            const int height = BarHeight(image, bars, element);
            QVERIFY2(std::abs(height - array[i] / largest * slot.height()) <= 1.0,
                     qPrintable(u"%1: %2 px for %3 of %4"_s.arg(i).arg(height).arg(array[i]).arg(largest)));
            // The count's digits, dark on white, just above the bar.
            const int top = slot.bottom() - height;
            bool written = false;
            for (int y = std::max(0, top - 16); y < top; ++y)
                for (int x = slot.left(); x <= slot.right(); ++x)
                    written = written || qGray(image.pixel(x, y)) < 100;
            QVERIFY2(written, qPrintable(u"no count above bar %1"_s.arg(i)));
        }
        // The colours tell the elements apart.
        QSet<QRgb> colours;
        for (int i = 0; i < orv::kElementCount; ++i)
            colours.insert(orv::ElementBars::color(static_cast<orv::Element>(i)).rgb());
        QCOMPARE(colours.size(), orv::kElementCount);
    }

    void chooseSendsTheSuggestedElements()
    {
        orv::BirthTimePanel panel(nullptr);
        orv::BirthRecord r;
        r.birth = QDateTime(QDate(2026, 2, 4), QTime(5, 0));
        panel.setBirth(r);
        panel.show();
        QSignalSpy chosen(&panel, &orv::BirthTimePanel::wantedElementsChosen);
        QVERIFY(panel.chooseElements->isEnabled());
        panel.chooseElements->click();
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.at(0).at(0).toStringList(), (QStringList{u"水"_s, u"土"_s}));
        QVERIFY(!panel.isVisible());
    }

    // Saved at close, restored by the next panel; the row holds plain values.
    void keepsTheBirthData()
    {
        makeDataFile(dataPath());
        {
            orv::Database db(dataPath());
            orv::BirthTimePanel panel(&db);
            panel.show();
            panel.setBirth(sample());
            panel.close();
        }
        orv::Database db(dataPath());
        orv::Statement row = db.prepare(
            u"SELECT birth, longitude, useLongitude, midnight, zodiac, hiddenStems, count(*) FROM TBirth"_s);
        QVERIFY(row.step());
        QCOMPARE(row.text(0), u"1988-08-08 23:30"_s);
        QCOMPARE(row.real(1), 87.6);
        QCOMPARE(row.int64(2), 1);
        QCOMPARE(row.int64(3), 0);
        QCOMPARE(row.text(4), u"newyear"_s);
        QCOMPARE(row.int64(5), 1);
        QCOMPARE(row.int64(6), 1);
        row.reset();

        orv::BirthTimePanel restored(&db);
        QCOMPARE(restored.birth(), sample());
        // A second save replaces the one row.
        orv::BirthRecord later = sample();
        later.useLongitude = false;
        QVERIFY(orv::SaveBirth(db, later));
        QCOMPARE(orv::LoadBirth(db), later);
    }

    // The window's 生辰分字 button opens the panel; its birth data survives
    // closing the window and comes back at the next start.
    void windowOpensAndRestoresThePanel()
    {
        makeDataFile(dataPath());
        {
            Window w = start();
            QVERIFY(w);
            w->suiButton8->click();
            orv::BirthTimePanel *panel = w->findChild<orv::BirthTimePanel *>();
            QVERIFY(panel);
            QVERIFY(panel->isVisible());
            QCOMPARE(panel, w->birthPanel());
            panel->setBirth(sample());
        } // the window closes with the panel open
        Window w = start();
        QVERIFY(w);
        w->suiButton8->click();
        QCOMPARE(w->birthPanel()->birth(), sample());
        QCOMPARE(m_dialogs.shown.size(), 0);
    }

    // A data file made before TBirth existed: start-up says once that the
    // file is out of date; the panel starts from the defaults, writes
    // nothing, says nothing more, and creates no table.
    void oldDataFileKeepsNothing()
    {
        makeDataFile(dataPath());
        orv::Database(dataPath()).exec(u"DROP TABLE TBirth"_s);
        {
            Window w = start();
            QVERIFY(w);
            w->suiButton8->click();
            orv::BirthTimePanel *panel = w->birthPanel();
            QCOMPARE(panel->birth().birth, QDateTime(QDate::currentDate(), QTime(12, 0)));
            panel->setBirth(sample());
            panel->close();
            QCOMPARE(PillarsShown(*panel).size(), 11);
        }
        orv::Database db(dataPath());
        QVERIFY(!orv::LoadBirth(db));
        QVERIFY(!orv::SaveBirth(db, sample()));
        orv::Statement tables = db.prepare(u"SELECT count(*) FROM sqlite_master WHERE name='TBirth'"_s);
        QVERIFY(tables.step());
        QCOMPARE(tables.int64(0), 0);
        QCOMPARE(m_dialogs.shown.size(), 1);
        QVERIFY(m_dialogs.texts(u"error"_s).first().contains(u"旧版本"_s));
        QVERIFY(m_dialogs.details(u"error"_s).first().contains(u"TBirth"_s));
    }
};

ORVASEL_GUI_TEST_MAIN(TestBirthPanel)
#include "tst_birthpanel.moc"
