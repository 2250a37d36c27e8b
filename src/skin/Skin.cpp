/*
 * Supplies a self-drawn window skin: layout scaling, fonts, a title bar, a bordered frame and
 * styled controls. layoutScale derives one factor from the desktop font and the screen's free
 * area, and scaled, defaultFont and titleFont apply that factor to designed sizes. Form stacks a
 * TitleBar over a client widget inside a one-pixel border, and the title bar moves, maximises,
 * minimises and closes the window it was given. The controls take their looks from the shared
 * colours through style sheets or palettes; some re-emit focus-out or double-click as signals, and
 * PageControl keeps only the current page enabled.
 */
#include "Skin.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace orv::skin {

namespace {

// The palette's colours as style sheets name them.
const QString FaceCss = FaceColor.name();
// These names are built during static initialisation, from colours declared in the header.
const QString BorderCss = BorderColor.name();

QToolButton *titleButton(QWidget *parent, const QString &name, const QColor &color, const QString &tip)
{
    // Each button gets a fixed, scaled 14-unit square and takes no keyboard focus, so clicking it
    // leaves focus where it was.
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setToolTip(tip);
    b->setFixedSize(scaled(14), scaled(14));
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRaise(true);
    // MacOS-style round buttons; lighter under the mouse, darker when pressed.
    b->setStyleSheet(u"QToolButton { border: 1px solid %1; border-radius: 6px; background: %2; }"
                     "QToolButton:hover { background: %3; }"
                     "QToolButton:pressed { background: %4; }"_s
                         .arg(color.darker(140).name(), color.name(), color.lighter(125).name(),
                              color.darker(125).name()));
    return b;
}

} // namespace

double layoutScale()
{
    const double desktop = QGuiApplication::font().pointSizeF(); // -1 when the desktop gave pixels
    // Suppose the desktop font is one and a half times UsualDesktopPoints: the scale starts at
    // 1.5. A screen whose free area is narrower or shorter than 1.5 times DesignedFormSize then
    // lowers the scale to the ratio that still fits.
    double scale = desktop > 0 ? desktop / UsualDesktopPoints : 1.0;
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QSize room = screen->availableGeometry().size();
        scale = std::min({scale, double(room.width()) / DesignedFormSize.width(),
                          double(room.height()) / DesignedFormSize.height()});
    }
    // The result is never below 1, so designed sizes are never shrunk, even on a small screen or
    // with a small desktop font.
    return std::max(1.0, scale);
}

int scaled(int designed)
{
    // The scale is recomputed on every call and the result rounded to the nearest integer: 14 at
    // scale 1.25 is 17.5, which becomes 18.
    return int(std::lround(designed * layoutScale()));
}

QFont defaultFont(double points)
{
    QFont f;
    // The families are tried in order, so a CJK face covers Chinese text that the first face
    // lacks.
    f.setFamilies({u"MS Sans Serif"_s, u"Noto Sans CJK SC"_s, u"WenQuanYi Micro Hei"_s});
    f.setPointSizeF(points * layoutScale());
    return f;
}

QFont titleFont()
{
    QFont f;
    f.setFamilies({u"Tahoma"_s, u"Noto Sans CJK SC"_s, u"WenQuanYi Micro Hei"_s});
    f.setPointSizeF(DesignedPoints * layoutScale());
    f.setBold(true);
    return f;
}

void fitOnScreen(QWidget *window)
{
    const QScreen *screen = window->screen();
    if (!screen)
        return;
    const QRect room = screen->availableGeometry();
    QRect place = window->geometry();
    // The size is cut down to the free area first, so the clamp ranges below can never be
    // inverted.
    place.setSize(place.size().boundedTo(room.size()));
    // room.right() + 1 - width is the last left edge at which the window still fits. In a free
    // area 1920 wide starting at 0, an 800-wide window at left 1500 moves to 1120.
    place.moveLeft(std::clamp(place.left(), room.left(), room.right() + 1 - place.width()));
    place.moveTop(std::clamp(place.top(), room.top(), room.bottom() + 1 - place.height()));
    // Geometry is set only when it changed, which avoids needless move and resize events.
    if (place != window->geometry())
        window->setGeometry(place);
}

// --- TitleBar ----------------------------------------------------------------

TitleBar::TitleBar(QWidget *window) : QWidget(window), m_window(window)
{
    // m_window is the window this bar controls. The bar's height is the designed Height scaled
    // like every other size.
    setFixedHeight(scaled(Height));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->setSpacing(4);

    controlBox = titleButton(this, u"controlBox"_s, QColor(160, 160, 160), u"Menu"_s);
    closeButton = titleButton(this, u"closeButton"_s, QColor(236, 95, 87), u"Close"_s);
    maximizeButton = titleButton(this, u"maximizeButton"_s, QColor(98, 197, 84), u"Maximise"_s);
    minimizeButton = titleButton(this, u"minimizeButton"_s, QColor(245, 190, 79), u"Minimise"_s);
    m_caption = new QLabel(this);
    m_caption->setFont(titleFont());
    m_caption->setStyleSheet(u"color: black; background: transparent;"_s);
    m_caption->setAlignment(Qt::AlignCenter);

    layout->addWidget(controlBox);
    layout->addWidget(closeButton);
    layout->addWidget(maximizeButton);
    layout->addWidget(minimizeButton);
    layout->addWidget(m_caption, 1);
    layout->addSpacing(4 * 18); // keeps the caption centred

    // Each action uses m_window as its context, so its connection ends when the window is
    // destroyed.
    auto *menu = new QMenu(this);
    menu->addAction(u"Restore"_s, m_window, [this] { m_window->showNormal(); });
    menu->addAction(u"Minimise"_s, m_window, [this] { m_window->showMinimized(); });
    menu->addAction(u"Maximise"_s, m_window, [this] { m_window->showMaximized(); });
    menu->addSeparator();
    menu->addAction(u"Close"_s, m_window, [this] { m_window->close(); });
    // The menu opens just below the control box's bottom-left corner.
    connect(controlBox, &QToolButton::clicked, this,
            [this, menu] { menu->popup(controlBox->mapToGlobal(QPoint(0, controlBox->height()))); });
    connect(closeButton, &QToolButton::clicked, m_window, &QWidget::close);
    // Maximise toggles between maximised and normal instead of only maximising.
    connect(maximizeButton, &QToolButton::clicked, this, &TitleBar::toggleMaximized);
    connect(minimizeButton, &QToolButton::clicked, m_window, &QWidget::showMinimized);
}

void TitleBar::setCaption(const QString &caption)
{
    m_caption->setText(caption);
}

QString TitleBar::caption() const
{
    return m_caption->text();
}

void TitleBar::toggleMaximized()
{
    if (m_window->isMaximized())
        m_window->showNormal();
    else
        m_window->showMaximized();
}

void TitleBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // A vertical gradient from light to a darker grey, then a border-coloured line along the
    // bottom row.
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(246, 246, 246));
    g.setColorAt(1, QColor(212, 212, 212));
    p.fillRect(rect(), g);
    p.setPen(BorderColor);
    p.drawLine(0, height() - 1, width(), height() - 1);
}

void TitleBar::mousePressEvent(QMouseEvent *event)
{
    // Other mouse buttons go to the base handler and never start a drag.
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    // The window manager moves the window when it can; elsewhere we move it.
    if (QWindow *w = m_window->windowHandle(); w && w->startSystemMove())
        return;
    // In a manual drag, the offset from the frame's top-left to the cursor is kept, so the window
    // follows the mouse without jumping.
    m_dragging = true;
    m_dragOffset = event->globalPosition().toPoint() - m_window->frameGeometry().topLeft();
}

void TitleBar::mouseMoveEvent(QMouseEvent *event)
{
    // Only a manual drag sets m_dragging; while the window manager moves the window, this handler
    // does nothing.
    if (m_dragging)
        m_window->move(event->globalPosition().toPoint() - m_dragOffset);
}

void TitleBar::mouseReleaseEvent(QMouseEvent *)
{
    m_dragging = false;
}

// A double-click anywhere on the bar that is not a button toggles maximised state.
void TitleBar::mouseDoubleClickEvent(QMouseEvent *)
{
    toggleMaximized();
}

// --- Form --------------------------------------------------------------------

Form::Form(QWidget *window) : QWidget(window)
{
    auto *layout = new QVBoxLayout(this);
    // The one-pixel margin leaves room for the border that paintEvent draws.
    layout->setContentsMargins(1, 1, 1, 1); // BorderWidth 1
    layout->setSpacing(0);
    // The title bar is created with the window as parent, and addWidget below reparents it to this
    // form.
    m_titleBar = new TitleBar(window);
    m_client = new QWidget(this);
    // The client's Window colour is set to the face colour and auto-filled, so its background
    // matches the frame.
    m_client->setAutoFillBackground(true);
    QPalette pal = m_client->palette();
    pal.setColor(QPalette::Window, FaceColor);
    m_client->setPalette(pal);
    layout->addWidget(m_titleBar);
    layout->addWidget(m_client, 1);
}

void Form::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), FaceColor);
    p.setPen(BorderColor);
    // Adjusting by -1 keeps the right and bottom lines inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

// --- Controls ----------------------------------------------------------------

Button::Button(const QString &caption, QWidget *parent) : QPushButton(caption, parent)
{
    // Every state's border uses %1, the skin's border colour.
    setStyleSheet(u"QPushButton { border: 1px solid %1; border-radius: 6px; padding: 0 4px;"
                  " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fdfdfd, stop:1 #d9d9d9); }"
                  "QPushButton:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #eaf2fd, stop:1 #b9d3f5); }"
                  "QPushButton:pressed { background: #9fc1ee; }"
                  "QPushButton:disabled { color: #8f8f8f; }"_s.arg(BorderCss));
}

Edit::Edit(QWidget *parent) : QLineEdit(parent)
{
    setStyleSheet(u"QLineEdit { border: 1px solid %1; background: white; padding: 0 2px; }"_s.arg(BorderCss));
}

void Edit::focusOutEvent(QFocusEvent *event)
{
    // The base handler runs first, so the edit has finished its own focus-out handling before
    // exited is emitted.
    QLineEdit::focusOutEvent(event);
    emit exited();
}

// Spin edit and combo box keep the platform's own arrows; the skin gives them
// its face colour for the buttons.
SpinEdit::SpinEdit(QWidget *parent) : QSpinBox(parent)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Button, FaceColor);
    setPalette(pal);
}

ComboBox::ComboBox(QWidget *parent) : QComboBox(parent)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Button, FaceColor);
    setPalette(pal);
}

Memo::Memo(QWidget *parent, bool skinned) : QPlainTextEdit(parent)
{
    // An unskinned memo keeps the platform's look.
    if (skinned)
        setStyleSheet(u"QPlainTextEdit { border: 1px solid %1; background: white; }"_s.arg(BorderCss));
}

void Memo::mouseDoubleClickEvent(QMouseEvent *event)
{
    // doubleClicked is emitted after the base handling, whatever button was pressed.
    QPlainTextEdit::mouseDoubleClickEvent(event);
    emit doubleClicked();
}

PageControl::PageControl(QWidget *parent) : QTabWidget(parent)
{
    setTabPosition(QTabWidget::North);
    setStyleSheet(u"QTabWidget::pane { border: 1px solid %1; background: %2; top: -1px; }"
                  "QTabWidget::tab-bar { left: 10px; }"
                  "QTabBar::tab { background: %2; border: 1px solid %1; padding: 2px 8px; margin-right: -1px; }"
                  "QTabBar::tab:selected { background: white; }"_s.arg(BorderCss, FaceCss));
    // Every tab change goes through pageChanged, which moves the enabled state to the new page.
    connect(this, &QTabWidget::currentChanged, this, &PageControl::pageChanged);
}

int PageControl::addPage(QWidget *page, const QString &caption)
{
    page->setAutoFillBackground(true);
    QPalette pal = page->palette();
    pal.setColor(QPalette::Window, FaceColor);
    page->setPalette(pal);
    const int index = addTab(page, caption);
    // Only the page that is current when added is enabled and recorded. The first page added
    // becomes current, and later pages stay disabled until selected.
    page->setEnabled(index == currentIndex());
    if (index == currentIndex())
        m_current = index;
    return index;
}

void PageControl::pageChanged(int index)
{
    // QTabWidget::widget returns null for an index with no page, so a stale m_current is skipped.
    if (QWidget *old = widget(m_current))
        old->setEnabled(false);
    if (QWidget *page = widget(index))
        page->setEnabled(true);
    m_current = index;
}

ScrollBar::ScrollBar(Qt::Orientation orientation, QWidget *parent) : QScrollBar(orientation, parent)
{
    // The selectors cover only the vertical orientation, so a horizontal bar gets none of these
    // rules.
    setStyleSheet(u"QScrollBar:vertical { background: %1; width: 14px; border: 1px solid %2; }"
                  "QScrollBar::handle:vertical { background: %3; min-height: 16px; border-radius: 4px; margin: 1px; }"_s
                      .arg(ScrollBarColor.name(), BorderCss, FaceCss));
}

DBGrid::DBGrid(QWidget *parent) : QTableView(parent)
{
    setFrameShape(QFrame::NoFrame);
    // Cells are read-only, and at most one cell can be selected at a time.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->setDefaultSectionSize(scaled(18));
    verticalHeader()->setFixedWidth(scaled(12));
    horizontalHeader()->setDefaultSectionSize(scaled(64));
    horizontalHeader()->setHighlightSections(false);
    setStyleSheet(u"QTableView { background: %1; gridline-color: %2; color: black; }"
                  "QHeaderView::section { background: %3; color: white; border: 1px solid %2; padding: 1px 2px; }"
                  "QTableCornerButton::section { background: %3; border: 1px solid %2; }"_s
                      .arg(FaceCss, BorderCss, TitleCellColor.name()));
    // The header viewports receive their own mouse events, so the filter catches double-clicks
    // there, while mouseDoubleClickEvent covers the cells.
    horizontalHeader()->viewport()->installEventFilter(this);
    verticalHeader()->viewport()->installEventFilter(this);
    // If the table has a button child, its double-clicks are watched as well.
    if (auto *corner = findChild<QAbstractButton *>())
        corner->installEventFilter(this);
}

bool DBGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
        emit gridDoubleClicked();
    // The filter never consumes an event; every event continues to the normal handling.
    return QTableView::eventFilter(watched, event);
}

void DBGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTableView::mouseDoubleClickEvent(event);
    // The base handling runs first, and the signal is emitted only for the left button.
    if (event->button() == Qt::LeftButton)
        emit gridDoubleClicked();
}

} // namespace orv::skin
