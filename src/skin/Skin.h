#pragma once

// The skinned look of Orvasel's window: a MacOS-style title bar with its own
// control box, close, maximise and minimise buttons, and the skinned controls.
// Widgets only, no logic.

#include <QColor>
#include <QComboBox>
#include <QFont>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSize>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QWidget>

class QLabel;
class QToolButton;

namespace orv::skin {

// The skin's colours (with their designer colour values).
inline const QColor BorderColor{127, 127, 127};   // 8355711
inline const QColor FaceColor{231, 231, 231};     // 15198183
inline const QColor TitleCellColor{57, 115, 196}; // 12874553
inline const QColor ScrollBarColor{201, 201, 201}; // 13224393
// The grid's current cell: green while the grid has the focus, yellow otherwise.
inline const QColor FocusedCellColor{0, 128, 0};   // clGreen
inline const QColor SelectedCellColor{255, 255, 0}; // clYellow

// Sizes. The main form was drawn 744×513 for text of 8.25 points (11 pixels
// on a 96-dpi screen) on a desktop whose own text is 9 points. Text is sized
// in points, so the desktop's scaling applies to it as to everything else; a
// desktop with larger text grows the text and every designed distance alike,
// as far as the screen has room for the form (never below the design).
inline constexpr QSize DesignedFormSize{744, 513};
inline constexpr double DesignedPoints = 8.25;
inline constexpr double UsualDesktopPoints = 9.0;
[[nodiscard]] double layoutScale();
[[nodiscard]] int scaled(int designed); // a designed distance, at layoutScale()

// "MS Sans Serif" at 8.25 points (or `points` for a larger face); Linux has no
// such font, so the Chinese face installed with Orvasel stands in for it (Noto
// Sans CJK draws every character of the dictionary, rare extension characters
// included).
QFont defaultFont(double points = DesignedPoints);
QFont titleFont(); // "Tahoma" bold, 8.25 points

// Keeps a top-level window on its screen: as large as it is where there is
// room, else as large as the screen's free area, and moved fully onto it.
void fitOnScreen(QWidget *window);

// The title bar: control box, close, maximise and minimise, the caption.
// Dragging it moves the window; double-clicking maximises or restores it.
class TitleBar : public QWidget
{
    Q_OBJECT
public:
    explicit TitleBar(QWidget *window);
    void setCaption(const QString &caption);
    [[nodiscard]] QString caption() const;

    QToolButton *controlBox = nullptr;
    QToolButton *closeButton = nullptr;
    QToolButton *maximizeButton = nullptr;
    QToolButton *minimizeButton = nullptr;

    // With the form's 1-pixel border the client starts 20 pixels down.
    static constexpr int Height = 19;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void toggleMaximized();

    QWidget *m_window;
    QLabel *m_caption;
    QPoint m_dragOffset;
    bool m_dragging = false;
};

// The skin form (suiForm1): fills the frameless window with a 1-pixel border,
// the title bar on top and the client widget below it.
class Form : public QWidget
{
    Q_OBJECT
public:
    explicit Form(QWidget *window);
    [[nodiscard]] TitleBar *titleBar() const { return m_titleBar; }
    [[nodiscard]] QWidget *client() const { return m_client; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TitleBar *m_titleBar;
    QWidget *m_client;
};

class Button : public QPushButton
{
    Q_OBJECT
public:
    explicit Button(const QString &caption, QWidget *parent = nullptr);
};

// An edit that reports leaving it (the exit event).
class Edit : public QLineEdit
{
    Q_OBJECT
public:
    explicit Edit(QWidget *parent = nullptr);
signals:
    void exited();

protected:
    void focusOutEvent(QFocusEvent *event) override;
};

class SpinEdit : public QSpinBox
{
    Q_OBJECT
public:
    explicit SpinEdit(QWidget *parent = nullptr);
};

class ComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit ComboBox(QWidget *parent = nullptr);
};

// A memo that reports a double click (after the editor has selected a word).
class Memo : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit Memo(QWidget *parent = nullptr, bool skinned = true);
signals:
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};

// The page control keeps only the page it shows enabled.
class PageControl : public QTabWidget
{
    Q_OBJECT
public:
    explicit PageControl(QWidget *parent = nullptr);
    int addPage(QWidget *page, const QString &caption);

private:
    void pageChanged(int index);
    int m_current = -1;
};

class ScrollBar : public QScrollBar
{
    Q_OBJECT
public:
    explicit ScrollBar(Qt::Orientation orientation, QWidget *parent = nullptr);
};

// The data grid. A double click of the left button anywhere on it (a cell,
// the title row, the row indicator column, the empty area below the last
// row) is one gridDoubleClicked.
class DBGrid : public QTableView
{
    Q_OBJECT
public:
    explicit DBGrid(QWidget *parent = nullptr);
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void gridDoubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};

} // namespace orv::skin
