/*
 * A frameless window that works out a birth chart. Every input on the left calls recompute.
 * recompute builds the chart with MakeChart and fills the pillar labels, the facts, the
 * ElementBars and the missing, weak and suggested lines. The stored birth is loaded when the
 * window is made and saved when it closes, both through run, which passes the step to the guard
 * when one is given. The choose button emits the suggested elements as text and closes the window.
 */
#include "BirthTimePanel.h"

#include "Database.h"
#include "Skin.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace orv {

namespace {

// The date format is shared by the date field; the time format is shared by the time field.
const QString kDateFormat = u"yyyy-MM-dd"_s;
const QString kTimeFormat = u"HH:mm"_s;

// Joins element names with 、; an empty list gives the caller's none text instead.
QString Names(const QList<Element> &elements, const QString &none)
{
    QStringList names;
    for (Element e : elements)
        names.append(elementText(e));
    return names.isEmpty() ? none : names.join(u'、');
}

// A count as the chart writes it: whole numbers bare, weighted ones to one place.
QString CountText(double count)
{
    // Whole values print bare: a count of 3.0 gives "3", and 2.5 gives "2.5".
    return count == std::floor(count) ? QString::number(static_cast<int>(count)) : QString::number(count, 'f', 1);
}

QLabel *NamedLabel(const QString &name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    // Mouse selection lets the user copy a result.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QFont PillarFont()
{
    return skin::defaultFont(16.5); // 22 pixels at the design
}

} // namespace

// --- ElementBars -------------------------------------------------------------

ElementBars::ElementBars(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"elementBars"_s);
    setMinimumSize(220, 120);
}

// Element::None, and any value not listed, draws in gray.
QColor ElementBars::color(Element element)
{
    switch (element) {
    case Element::Metal: return {212, 160, 23}; // gold
    case Element::Wood: return {46, 139, 87};   // green
    case Element::Water: return {30, 100, 200}; // blue
    case Element::Fire: return {214, 48, 39};   // red
    case Element::Earth: return {139, 94, 52};  // brown
    case Element::None: break;
    }
    return Qt::gray;
}

void ElementBars::setCounts(const std::array<double, kElementCount> &counts)
{
    // update only schedules a repaint; paintEvent reads m_counts then.
    m_counts = counts;
    update();
}

QSize ElementBars::sizeHint() const
{
    return {260, 130};
}

QRect ElementBars::plot() const
{
    // Room above the bars for the counts and below them for the names.
    return rect().adjusted(6, 18, -6, -20);
}

// The plot width is split into kElementCount equal columns, and each edge is computed on its own
// so that rounding does not build up. Each bar takes three fifths of its column, centred. For a
// width of 250 and five elements, index 1 runs from +50 to +100, giving a bar 30 wide that starts
// at +60.
QRect ElementBars::slot(Element element) const
{
    const QRect area = plot();
    const int index = static_cast<int>(element);
    const int left = area.left() + area.width() * index / kElementCount;
    const int right = area.left() + area.width() * (index + 1) / kElementCount;
    const int barWidth = (right - left) * 3 / 5;
    return {left + (right - left - barWidth) / 2, area.top(), barWidth, area.height()};
}

void ElementBars::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(skin::BorderColor);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    const QRect area = plot();
    // The baseline sits one pixel under the plot, so the bars stand on it.
    p.drawLine(area.left(), area.bottom() + 1, area.right(), area.bottom() + 1);

    // The floor of 1 avoids dividing by zero when every count is zero, and it keeps counts below 1
    // from stretching to full height. With a largest count of 4 and a column 92 high, a count of 2
    // draws 46 pixels.
    const double largest = std::max(1.0, *std::max_element(m_counts.begin(), m_counts.end()));
    p.setFont(skin::defaultFont(9)); // 12 pixels at the design
    for (int i = 0; i < kElementCount; ++i) {
        const auto element = static_cast<Element>(i);
        const QRect column = slot(element);
        const int height = static_cast<int>(std::lround(m_counts[i] / largest * column.height()));
        const QRect bar(column.left(), column.bottom() - height + 1, column.width(), height);
        // A zero-height bar is not filled, but its count is still drawn, just above the baseline.
        if (height > 0)
            p.fillRect(bar, color(element));
        p.setPen(Qt::black);
        const int wide = column.width() + 16;
        // Each count sits in a 15-pixel strip just above its bar's top. The extra 16 pixels of
        // width let the text run past a narrow column.
        p.drawText(QRect(column.center().x() - wide / 2, bar.top() - 16, wide, 15), Qt::AlignHCenter | Qt::AlignBottom,
                   CountText(m_counts[i]));
        p.setPen(color(element).darker(130));
        // Each name goes below the baseline, in a darker shade of the bar's colour.
        p.drawText(QRect(column.center().x() - wide / 2, area.bottom() + 3, wide, 16), Qt::AlignHCenter | Qt::AlignTop,
                   QString(elementText(element)));
    }
}

// --- BirthTimePanel ----------------------------------------------------------

BirthTimePanel::BirthTimePanel(Database *db, Guard guard, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_db(db), m_guard(std::move(guard))
{
    setObjectName(u"BirthTimePanel"_s);
    setWindowTitle(u"生辰分字"_s);
    setFont(skin::defaultFont());

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    form = new skin::Form(this);
    form->titleBar()->setCaption(u"生辰分字 — 生辰八字与五行"_s);
    outer->addWidget(form);

    auto *columns = new QHBoxLayout(form->client());
    columns->setContentsMargins(8, 8, 8, 8);
    columns->setSpacing(10);
    auto *left = new QWidget(form->client());
    auto *right = new QWidget(form->client());
    columns->addWidget(left);
    columns->addWidget(right, 1);
    buildInputs(left);
    buildResults(right);

    // Today at noon is set first, so the fields hold a valid birth when nothing is stored or the
    // database is closed.
    BirthRecord defaults;
    defaults.birth = QDateTime(QDate::currentDate(), QTime(12, 0));
    setBirth(defaults);
    if (m_db && m_db->isOpen())
        run([this] {
            if (const std::optional<BirthRecord> stored = LoadBirth(*m_db))
                setBirth(*stored);
        });
    // The setters above already fire recompute through the signals, but only when a value actually
    // changes; this call covers the case where none did.
    recompute();
}

void BirthTimePanel::buildInputs(QWidget *parent)
{
    auto *layout = new QVBoxLayout(parent);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *box = new QGroupBox(u"出生时间（北京时间）"_s, parent);
    layout->addWidget(box);
    auto *fields = new QFormLayout(box);

    birthDate = new QDateEdit(box);
    birthDate->setObjectName(u"birthDate"_s);
    // The date field only allows years from kFirstYear to kLastYear.
    birthDate->setDateRange(QDate(kFirstYear, 1, 1), QDate(kLastYear, 12, 31));
    birthDate->setDisplayFormat(kDateFormat);
    birthDate->setCalendarPopup(true);
    fields->addRow(u"日期："_s, birthDate);

    birthTime = new QTimeEdit(box);
    birthTime->setObjectName(u"birthTime"_s);
    birthTime->setDisplayFormat(kTimeFormat);
    fields->addRow(u"时间："_s, birthTime);

    useLongitude = new QCheckBox(u"按出生地经度用真太阳时"_s, box);
    useLongitude->setObjectName(u"useLongitude"_s);
    fields->addRow(useLongitude);
    // Only east longitudes from 0 to 180 are taken, to two places.
    longitude = new QDoubleSpinBox(box);
    longitude->setObjectName(u"longitude"_s);
    longitude->setRange(0.0, 180.0);
    longitude->setDecimals(2);
    longitude->setSingleStep(0.5);
    longitude->setSuffix(u"°"_s);
    fields->addRow(u"东经："_s, longitude);

    auto *rules = new QGroupBox(u"算法"_s, parent);
    layout->addWidget(rules);
    auto *ruleFields = new QFormLayout(rules);
    midnightRule = new QComboBox(rules);
    midnightRule->setObjectName(u"midnightRule"_s);
    // The item data, 23 or 0, is what options and birth read; setBirth finds the item by it.
    midnightRule->addItem(u"23:00 换日（子时归次日）"_s, 23);
    midnightRule->addItem(u"00:00 换日（分早晚子时）"_s, 0);
    ruleFields->addRow(u"换日："_s, midnightRule);
    zodiacRule = new QComboBox(rules);
    zodiacRule->setObjectName(u"zodiacRule"_s);
    // The string data "lichun" or "newyear" is what gets stored and matched.
    zodiacRule->addItem(u"以立春为界"_s, u"lichun"_s);
    zodiacRule->addItem(u"以正月初一为界"_s, u"newyear"_s);
    ruleFields->addRow(u"生肖："_s, zodiacRule);
    hiddenStems = new QCheckBox(u"地支计藏干（本气 1、中气 0.5、余气 0.3）"_s, rules);
    hiddenStems->setObjectName(u"hiddenStems"_s);
    ruleFields->addRow(hiddenStems);
    layout->addStretch(1);

    // Every input recomputes the chart at once; there is no separate run button.
    connect(birthDate, &QDateEdit::dateChanged, this, &BirthTimePanel::recompute);
    connect(birthTime, &QTimeEdit::timeChanged, this, &BirthTimePanel::recompute);
    connect(useLongitude, &QCheckBox::toggled, this, &BirthTimePanel::recompute);
    connect(longitude, &QDoubleSpinBox::valueChanged, this, &BirthTimePanel::recompute);
    connect(midnightRule, &QComboBox::currentIndexChanged, this, &BirthTimePanel::recompute);
    connect(zodiacRule, &QComboBox::currentIndexChanged, this, &BirthTimePanel::recompute);
    connect(hiddenStems, &QCheckBox::toggled, this, &BirthTimePanel::recompute);
}

void BirthTimePanel::buildResults(QWidget *parent)
{
    auto *layout = new QVBoxLayout(parent);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *grid = new QGridLayout;
    const QStringList heads{u"年柱"_s, u"月柱"_s, u"日柱"_s, u"时柱"_s};
    const QStringList names{u"yearPillar"_s, u"monthPillar"_s, u"dayPillar"_s, u"hourPillar"_s};
    // The four columns are year, month, day and hour, and pillars[i] follows the same order.
    for (int i = 0; i < 4; ++i) {
        auto *head = new QLabel(heads[i], parent);
        head->setAlignment(Qt::AlignCenter);
        grid->addWidget(head, 0, i);
        pillars[i] = NamedLabel(names[i], parent);
        pillars[i]->setFont(PillarFont());
        pillars[i]->setAlignment(Qt::AlignCenter);
        grid->addWidget(pillars[i], 1, i);
    }
    layout->addLayout(grid);

    auto *facts = new QFormLayout;
    solarTime = NamedLabel(u"solarTime"_s, parent);
    facts->addRow(u"真太阳时："_s, solarTime);
    lunarDate = NamedLabel(u"lunarDate"_s, parent);
    facts->addRow(u"农历："_s, lunarDate);
    zodiac = NamedLabel(u"zodiac"_s, parent);
    facts->addRow(u"生肖："_s, zodiac);
    layout->addLayout(facts);

    elementBars = new ElementBars(parent);
    layout->addWidget(elementBars, 1);

    auto *gaps = new QFormLayout;
    missing = NamedLabel(u"missing"_s, parent);
    gaps->addRow(u"缺："_s, missing);
    weak = NamedLabel(u"weak"_s, parent);
    gaps->addRow(u"弱："_s, weak);
    suggested = NamedLabel(u"suggested"_s, parent);
    gaps->addRow(u"宜补："_s, suggested);
    layout->addLayout(gaps);

    folkNote = NamedLabel(u"folkNote"_s, parent);
    folkNote->setWordWrap(true);
    folkNote->setText(u"民俗参考：八字五行与补缺是民间的说法，不是科学结论，取名时仅作参考。"_s);
    folkNote->setStyleSheet(u"color: #555555;"_s);
    layout->addWidget(folkNote);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    chooseElements = new skin::Button(u"按此五行取名"_s, parent);
    chooseElements->setObjectName(u"chooseElements"_s);
    chooseElements->setMinimumSize(100, 25);
    closeButton = new skin::Button(u"关闭"_s, parent);
    closeButton->setObjectName(u"closePanel"_s);
    closeButton->setMinimumSize(60, 25);
    buttons->addWidget(chooseElements);
    buttons->addWidget(closeButton);
    layout->addLayout(buttons);

    connect(chooseElements, &QPushButton::clicked, this, &BirthTimePanel::chooseSuggested);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
}

ChartOptions BirthTimePanel::options() const
{
    ChartOptions o;
    // Any data other than 0 falls back to the 23:00 day change.
    o.dayChange = midnightRule->currentData().toInt() == 0 ? DayChange::AtMidnight : DayChange::At23;
    // Anything other than "newyear" counts from 立春.
    o.zodiac = zodiacRule->currentData().toString() == u"newyear"_s ? ZodiacYear::LunarNewYear : ZodiacYear::LiChun;
    o.hiddenStems = hiddenStems->isChecked();
    // The longitude goes to the chart only when the box is checked.
    if (useLongitude->isChecked())
        o.longitude = longitude->value();
    return o;
}

BirthRecord BirthTimePanel::birth() const
{
    BirthRecord r;
    // Seconds are dropped; only the hour and minute are kept.
    r.birth = QDateTime(birthDate->date(), QTime(birthTime->time().hour(), birthTime->time().minute()));
    // The longitude is stored even when unchecked, so its value comes back next time.
    r.longitude = longitude->value();
    r.useLongitude = useLongitude->isChecked();
    r.midnight = midnightRule->currentData().toInt();
    r.zodiac = zodiacRule->currentData().toString();
    r.hiddenStems = hiddenStems->isChecked();
    return r;
}

void BirthTimePanel::setBirth(const BirthRecord &record)
{
    birthDate->setDate(record.birth.date());
    birthTime->setTime(record.birth.time());
    longitude->setValue(record.longitude);
    useLongitude->setChecked(record.useLongitude);
    // A stored value that matches no item gives -1 from findData, which is clamped to the first
    // item.
    midnightRule->setCurrentIndex(std::max(0, midnightRule->findData(record.midnight)));
    zodiacRule->setCurrentIndex(std::max(0, zodiacRule->findData(record.zodiac)));
    hiddenStems->setChecked(record.hiddenStems);
}

void BirthTimePanel::recompute()
{
    // The longitude field is usable only while true solar time is chosen.
    longitude->setEnabled(useLongitude->isChecked());
    m_chart = MakeChart(birthDate->date(), birthTime->time(), options());
    // When no chart can be made, every result is cleared, the bars drop to zero, and choosing is
    // disabled.
    if (!m_chart) {
        for (QLabel *label : pillars)
            label->clear();
        for (QLabel *label : {solarTime, lunarDate, zodiac, missing, weak, suggested})
            label->clear();
        elementBars->setCounts({});
        chooseElements->setEnabled(false);
        return;
    }
    const FourPillars &p = m_chart->pillars;
    pillars[0]->setText(p.year.name());
    pillars[1]->setText(p.month.name());
    pillars[2]->setText(p.day.name());
    pillars[3]->setText(p.hour.name());
    // An invalid solar time means the longitude was not used, so a note takes its place.
    solarTime->setText(m_chart->solarTime.isValid() ? m_chart->solarTime.toString(u"yyyy-MM-dd HH:mm"_s)
                                                    : u"未用（按北京时间）"_s);
    lunarDate->setText(LunarDateText(m_chart->lunar));
    zodiac->setText(QString(m_chart->zodiac));
    const ElementChart &e = m_chart->elements;
    elementBars->setCounts(e.counts);
    missing->setText(Names(e.missing, u"无"_s));
    weak->setText(Names(e.weak, u"无"_s));
    suggested->setText(Names(e.suggested, u"无（五行均衡）"_s));
    // The button works only when there are elements to suggest.
    chooseElements->setEnabled(!e.suggested.isEmpty());
}

void BirthTimePanel::chooseSuggested()
{
    if (!m_chart)
        return;
    QStringList elements;
    // The suggestions are sent as element names, the form the window's wanted elements take.
    for (Element e : m_chart->elements.suggested)
        elements.append(elementText(e));
    emit wantedElementsChosen(elements);
    // close goes through closeEvent, so the birth is saved on this route too.
    close();
}

void BirthTimePanel::save()
{
    // With no database, or a closed one, nothing is saved.
    if (m_db && m_db->isOpen())
        run([this] { SaveBirth(*m_db, birth()); });
}

void BirthTimePanel::closeEvent(QCloseEvent *event)
{
    // Saving here covers every way the window closes: the close button, choosing, and the window
    // system.
    save();
    QWidget::closeEvent(event);
}

void BirthTimePanel::run(const std::function<void()> &step)
{
    // With a guard, the guard decides how the step runs; without one, it runs directly.
    if (m_guard)
        m_guard(step);
    else
        step();
}

} // namespace orv
