#pragma once

#include "BirthChart.h"
#include "BirthRecord.h"

#include <QStringList>
#include <QWidget>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QLabel;
class QTimeEdit;

namespace orv {

class Database;

namespace skin {
class Button;
class Form;
} // namespace skin

// The five elements of a chart as bars: one per element in the order
// 金 木 水 火 土, each in its own colour, its height in proportion to its
// count (the largest count fills the plot), the count written above it.
class ElementBars : public QWidget
{
    Q_OBJECT
public:
    explicit ElementBars(QWidget *parent = nullptr);
    void setCounts(const std::array<double, kElementCount> &counts);
    [[nodiscard]] const std::array<double, kElementCount> &counts() const { return m_counts; }

    [[nodiscard]] static QColor color(Element element);
    // Where an element's bar stands (its full column, bottom = the baseline),
    // for tests that read the picture.
    [[nodiscard]] QRect slot(Element element) const;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    [[nodiscard]] QRect plot() const;

    std::array<double, kElementCount> m_counts{};
};

// The birth-time panel (生辰分字): a birth time in, the eight characters, the
// lunar date, the zodiac and the chart's five elements out, recomputed as the
// inputs change. Its own skinned window; the birth data is read from the data
// file when it is made and written back when it is closed.
class BirthTimePanel : public QWidget
{
    Q_OBJECT
public:
    // Runs a step that may fail on the data file and shows the failure; the
    // window passes its own guard. Without one, steps run unguarded.
    using Guard = std::function<bool(const std::function<void()> &)>;

    // `db` may be closed or null: the panel then starts from the defaults and keeps nothing.
    explicit BirthTimePanel(Database *db, Guard guard = {}, QWidget *parent = nullptr);

    [[nodiscard]] BirthRecord birth() const;
    void setBirth(const BirthRecord &record);
    // The chart of the inputs as they stand; nothing outside 1900–2100.
    [[nodiscard]] const std::optional<BirthChart> &chart() const { return m_chart; }

    // Writes the birth data to the data file (see SaveBirth).
    void save();

    skin::Form *form = nullptr;
    QDateEdit *birthDate = nullptr;
    QTimeEdit *birthTime = nullptr;
    QCheckBox *useLongitude = nullptr;
    QDoubleSpinBox *longitude = nullptr;
    QComboBox *midnightRule = nullptr;
    QComboBox *zodiacRule = nullptr;
    QCheckBox *hiddenStems = nullptr;
    std::array<QLabel *, 4> pillars{}; // year, month, day, hour
    QLabel *solarTime = nullptr;
    QLabel *lunarDate = nullptr;
    QLabel *zodiac = nullptr;
    ElementBars *elementBars = nullptr;
    QLabel *missing = nullptr;
    QLabel *weak = nullptr;
    QLabel *suggested = nullptr;
    QLabel *folkNote = nullptr;
    skin::Button *chooseElements = nullptr; // 按此五行取名
    skin::Button *closeButton = nullptr;

signals:
    // The suggested elements (金 木 水 火 土 names) for the generation's wanted-element filter.
    void wantedElementsChosen(const QStringList &elements);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildInputs(QWidget *parent);
    void buildResults(QWidget *parent);
    void recompute();
    void chooseSuggested();
    [[nodiscard]] ChartOptions options() const;
    void run(const std::function<void()> &step);

    Database *m_db = nullptr;
    Guard m_guard;
    std::optional<BirthChart> m_chart;
};

} // namespace orv
