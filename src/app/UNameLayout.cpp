// The form's controls, under their designer names, and their places.
#include "UName.h"

#include "GenerationFilters.h"
#include "GenerationProgress.h"
#include "PoemSourceView.h"
#include "ShortlistTable.h"
#include "Skin.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWebEngineView>

using namespace Qt::StringLiterals;

namespace {

// The maker's web address, shown in the window caption.
const QString MakerAddress = u"www.orvasel.com"_s;

// Puts a control at its designed place, grown with the desktop's text size.
template<class W>
W *place(W *widget, int left, int top, int width = 0, int height = 0)
{
    using orv::skin::scaled;
    // Only when both width and height are positive is the designed size used, scaled like the
    // position. A zero or negative size, which the label helper passes by default, lets the widget
    // size itself to its content, and only its position is scaled. For example, label(p, name,
    // caption, 16, 14) has width 0, so it takes the adjustSize branch and moves to scaled(16),
    // scaled(14).
    if (width > 0 && height > 0)
        widget->setGeometry(scaled(left), scaled(top), scaled(width), scaled(height));
    else {
        // The size comes from the content and the current font, so it is left unscaled; only the
        // move below goes through scaled.
        widget->adjustSize();
        widget->move(scaled(left), scaled(top));
    }
    // Returning the widget lets the helpers create, place and store a control in one expression.
    return widget;
}

// With the default width and height of 0, the label sizes itself to its caption.
QLabel *label(QWidget *parent, const QString &name, const QString &caption, int left, int top, int width = 0,
              int height = 0)
{
    auto *l = new QLabel(caption, parent);
    l->setObjectName(name);
    return place(l, left, top, width, height);
}

// The user cannot type into these detail fields; their text changes only through setText calls.
QLineEdit *readOnlyEdit(QWidget *parent, const QString &name, int left, int top, int width, int height)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    return place(e, left, top, width, height);
}

// Unticked unless the caller passes checked = true.
QCheckBox *checkBox(QWidget *parent, const QString &name, const QString &caption, int left, int top, int width,
                    int height, bool checked = false)
{
    auto *c = new QCheckBox(caption, parent);
    c->setObjectName(name);
    c->setChecked(checked);
    return place(c, left, top, width, height);
}

orv::skin::Button *button(QWidget *parent, const QString &name, const QString &caption, int left, int top, int width,
                          int height)
{
    auto *b = new orv::skin::Button(caption, parent);
    b->setObjectName(name);
    return place(b, left, top, width, height);
}

// An editable tone box offering 0 to 4 at a fixed designed size of 35 by 21. NoInsert keeps typed
// text out of the item list, so the list always holds exactly these five entries.
orv::skin::ComboBox *toneBox(QWidget *parent, const QString &name, const QString &text, int left, int top)
{
    auto *c = new orv::skin::ComboBox(parent);
    c->setObjectName(name);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->addItems({u"0"_s, u"1"_s, u"2"_s, u"3"_s, u"4"_s});
    // On an editable combo this sets the edit text; a value that matches an item, such as "2",
    // also selects that item.
    c->setCurrentText(text);
    return place(c, left, top, 35, 21);
}

} // namespace

// Panel1 and suiPageControl1 must exist before buildTopPanel and buildPages run, because both fill
// these two containers.
void TFName::buildWindow()
{
    setObjectName(u"FName"_s);
    // The task bar names the program by its title; the skinned title bar
    // shows the window's own caption.
    setWindowTitle(orv::appTitle());
    setFont(orv::skin::defaultFont());
    setMinimumSize(130, 50);
    // The position is unscaled, while the size is the designed form size multiplied by the layout
    // scale.
    setGeometry(QRect(QPoint(209, 114), orv::skin::DesignedFormSize * orv::skin::layoutScale()));

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    suiForm1 = new orv::skin::Form(this);
    suiForm1->setObjectName(u"suiForm1"_s);
    suiForm1->titleBar()->setCaption(u"Orvasel %1 "_s.arg(MakerAddress));
    outer->addWidget(suiForm1);

    auto *client = new QVBoxLayout(suiForm1->client());
    client->setContentsMargins(0, 0, 0, 0);
    client->setSpacing(0);
    Panel1 = new QWidget(suiForm1->client());
    Panel1->setObjectName(u"Panel1"_s);
    // The top panel keeps a fixed height and places its controls by absolute coordinates. The page
    // control below gets stretch factor 1, so it takes all the height the window gains.
    Panel1->setFixedHeight(orv::skin::scaled(165));
    client->addWidget(Panel1);
    suiPageControl1 = new orv::skin::PageControl(suiForm1->client());
    suiPageControl1->setObjectName(u"suiPageControl1"_s);
    client->addWidget(suiPageControl1, 1);

    buildTopPanel();
    buildPages();
}

void TFName::buildTopPanel()
{
    // Panel1 has no layout; each control's place comes from the place helper.
    QWidget *p = Panel1;
    Label1 = label(p, u"Label1"_s, u"输入你姓："_s, 16, 14);
    suiEdit1 = place(new orv::skin::Edit(p), 90, 9, 47, 19);
    suiEdit1->setObjectName(u"suiEdit1"_s);
    Label2 = label(p, u"Label2"_s, u"选择字数："_s, 144, 12);
    suiSpinEdit1 = place(new orv::skin::SpinEdit(p), 209, 8, 32, 19);
    suiSpinEdit1->setObjectName(u"suiSpinEdit1"_s);
    // The number of given-name characters can only be 1 or 2, and it starts at 2.
    suiSpinEdit1->setRange(1, 2);
    suiSpinEdit1->setSingleStep(1);
    suiSpinEdit1->setValue(2);
    suiSpinEdit1->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    Label3 = label(p, u"Label3"_s, u"第一字音调："_s, 244, 12);
    // The two tone boxes start on different tones.
    suiComboBox1 = toneBox(p, u"suiComboBox1"_s, u"2"_s, 320, 6);
    Label4 = label(p, u"Label4"_s, u"第二字音调："_s, 364, 12);
    suiComboBox2 = toneBox(p, u"suiComboBox2"_s, u"1"_s, 440, 6);
    suiButton1 = button(p, u"suiButton1"_s, u"生成名子"_s, 480, 2, 80, 27);
    suiButton4 = button(p, u"suiButton4"_s, u"任意组合"_s, 568, 2, 73, 27);
    suiButton3 = button(p, u"suiButton3"_s, u"中断"_s, 656, 2, 49, 27);

    lName = label(p, u"lName"_s, u"姓名"_s, 49, 40, 32, 13);
    Edit1 = readOnlyEdit(p, u"Edit1"_s, 88, 36, 78, 21);
    lPY = label(p, u"lPY"_s, u"拼音"_s, 176, 40, 33, 13);
    Edit2 = readOnlyEdit(p, u"Edit2"_s, 208, 34, 78, 21);
    lYD = label(p, u"lYD"_s, u"音调"_s, 288, 38, 33, 13);
    Edit3 = readOnlyEdit(p, u"Edit3"_s, 320, 32, 78, 21);
    Label5 = label(p, u"Label5"_s, u"处理"_s, 400, 36, 41, 13);
    // The initial text is real text, not a placeholder, so the user has to replace it before a
    // query.
    Edit4 = place(new QLineEdit(u"字或者拼音"_s, p), 456, 32, 97, 21);
    Edit4->setObjectName(u"Edit4"_s);
    suiButton2 = button(p, u"suiButton2"_s, u"查询"_s, 560, 29, 49, 27);
    CheckBox1 = checkBox(p, u"CheckBox1"_s, u"选中"_s, 648, 30, 97, 17);

    Label6 = label(p, u"Label6"_s, u"五行"_s, 51, 68, 38, 13);
    Edit5 = readOnlyEdit(p, u"Edit5"_s, 88, 66, 53, 21);
    Label7 = label(p, u"Label7"_s, u"笔画"_s, 176, 68, 24, 13);
    Edit6 = readOnlyEdit(p, u"Edit6"_s, 208, 63, 78, 21);
    Label8 = label(p, u"Label8"_s, u"不雅"_s, 288, 68, 33, 13);
    Edit7 = readOnlyEdit(p, u"Edit7"_s, 320, 62, 78, 21);
    suiMemo1 = place(new orv::skin::Memo(p), 456, 54, 289, 99);
    suiMemo1->setObjectName(u"suiMemo1"_s);
    suiMemo1->setPlainText(u"分析"_s);

    // Of the 去 boxes, only CheckBox2 starts ticked.
    CheckBox2 = checkBox(p, u"CheckBox2"_s, u"去凶"_s, 7, 94, 50, 17, true);
    CheckBox3 = checkBox(p, u"CheckBox3"_s, u"去姓"_s, 55, 94, 50, 17);
    CheckBox4 = checkBox(p, u"CheckBox4"_s, u"去男"_s, 103, 95, 66, 17);
    CheckBox5 = checkBox(p, u"CheckBox5"_s, u"去女"_s, 151, 96, 50, 17);
    CheckBox6 = checkBox(p, u"CheckBox6"_s, u"去金"_s, 203, 95, 54, 17);
    CheckBox7 = checkBox(p, u"CheckBox7"_s, u"去木"_s, 251, 95, 54, 17);
    CheckBox8 = checkBox(p, u"CheckBox8"_s, u"去水"_s, 303, 95, 54, 17);
    CheckBox9 = checkBox(p, u"CheckBox9"_s, u"去火"_s, 351, 95, 54, 17);
    CheckBox10 = checkBox(p, u"CheckBox10"_s, u"去土"_s, 399, 95, 54, 17);
    // Both generation limits start ticked.
    cbNameReading = checkBox(p, u"cbNameReading"_s, u"只取名用读音"_s, 7, 111, 110, 17, true);
    cbNameReading->setToolTip(u"多音字只取起名常用的读音（如“强”只取 qiáng），一个名字只出一行"_s);
    cbCommonOnly = checkBox(p, u"cbCommonOnly"_s, u"只用常用字"_s, 120, 111, 86, 17, true);
    cbCommonOnly->setToolTip(u"只用字典里算作常用的字：生僻字在各种表格和电脑上都难写难认"_s);
    label(p, u"lElements"_s, u"喜用五行："_s, 210, 113);
    // Builds five boxes from the first five orv::elementNames() entries; at(i) needs that list to
    // hold at least five. Object names run from cbElement1 to cbElement5. The x position is 272 +
    // 36·i, so the fifth box sits at 416.
    for (int i = 0; i < 5; ++i) {
        const QString element = orv::elementNames().at(i);
        cbElements[size_t(i)] = checkBox(p, u"cbElement%1"_s.arg(i + 1), element, 272 + i * 36, 111, 36, 17);
        cbElements[size_t(i)]->setToolTip(u"名字里至少有一个字属勾选的五行（都不勾则不限）"_s);
    }

    // The conditions with no room here (辈分字, block list, sex) are in a dialog.
    bMoreFilters = button(p, u"bMoreFilters"_s, u"更多…"_s, 400, 61, 55, 25);
    bMoreFilters->setToolTip(u"更多条件：辈分字、不用的字、性别"_s);

    suiButton5 = button(p, u"suiButton5"_s, u"网上叫这个名子的人多吗"_s, 1, 129, 152, 27);
    suiButton6 = button(p, u"suiButton6"_s, u"五格分析"_s, 153, 129, 80, 27);
    suiButton8 = button(p, u"suiButton8"_s, u"生辰分字"_s, 233, 129, 80, 27);
    suiButton7 = button(p, u"suiButton7"_s, u"下一字"_s, 320, 130, 49, 27);
    suiButton9 = button(p, u"suiButton9"_s, u"上一字"_s, 368, 130, 49, 27);
    suiButton10 = button(p, u"suiButton10"_s, u"下一音"_s, 416, 130, 49, 27);

    // A detail whose text the edit clips shows the whole text as its tooltip.
    for (QLineEdit *detail : {Edit1, Edit2, Edit3, Edit5, Edit6, Edit7}) {
        // The edit itself is the connection's context, so the lambda is dropped when the edit is
        // destroyed. The tooltip is recomputed only when the text changes, not when the edit is
        // resized.
        connect(detail, &QLineEdit::textChanged, detail, [detail](const QString &text) {
            // Example: a contents width of 74 gives room = 68. Text 70 px wide gets itself as
            // tooltip; text 60 px wide sets an empty string, which removes the tooltip.
            const int room = detail->contentsRect().width() - 6; // the frame's and text's margins
            detail->setToolTip(detail->fontMetrics().horizontalAdvance(text) > room ? text : QString());
        });
    }

    // Focus moves in exactly this list's order; each neighbouring pair is chained below.
    const QList<QWidget *> tabOrder = {suiEdit1, suiSpinEdit1, suiComboBox1, suiComboBox2, suiButton1, Edit1,
                                       Edit2, Edit3, Edit4, suiButton2, CheckBox1, suiButton3, suiButton4, Edit5,
                                       Edit6, Edit7, suiMemo1, CheckBox2, CheckBox3, CheckBox4, CheckBox5,
                                       CheckBox6, CheckBox7, CheckBox8, CheckBox9, CheckBox10, cbNameReading,
                                       cbCommonOnly, cbElements[0], cbElements[1], cbElements[2], cbElements[3],
                                       cbElements[4], suiButton5, suiButton6, suiButton7, suiButton8, suiButton9,
                                       suiButton10};
    // Starting at 1 links each widget to its predecessor, so the 39 widgets take 38 setTabOrder
    // calls.
    for (int i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder.at(i - 1), tabOrder.at(i));
}

void TFName::buildPages()
{
    // The lambda writes the new sheet into the member passed by reference and also returns it, so
    // a page() call can be nested inside browser().
    auto page = [this](QWidget *&sheet, const QString &name, const QString &caption) {
        sheet = new QWidget;
        sheet->setObjectName(name);
        suiPageControl1->addPage(sheet, caption);
        return sheet;
    };
    // The web view fills its sheet with zero margins.
    auto browser = [](QWidget *sheet, QWebEngineView *&view, const QString &name) {
        view = new QWebEngineView(sheet);
        view->setObjectName(name);
        auto *layout = new QVBoxLayout(sheet);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(view);
    };

    // Page 0: the names grid with its scroll bar, the advertisement strip below.
    page(suiTabSheet2, u"suiTabSheet2"_s, u"名子"_s);
    suiDBGrid1 = new orv::skin::DBGrid(suiTabSheet2);
    suiDBGrid1->setObjectName(u"suiDBGrid1"_s);
    suiDBGrid1->setToolTip(u"双击选中"_s);
    // The grid shows a window of the candidate view's rows (a table view of
    // tens of millions of rows spends a quarter of a second and hundreds of
    // megabytes on its row header alone); suiScrollBar1 beside it spans the
    // whole view and the model keeps it in step.
    suiScrollBar1 = new orv::skin::ScrollBar(Qt::Vertical, suiTabSheet2);
    suiScrollBar1->setObjectName(u"suiScrollBar1"_s);
    // The grid's own vertical bar is always off. The external bar starts disabled and hidden until
    // the model shows it.
    suiDBGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    suiScrollBar1->setEnabled(false);
    suiScrollBar1->hide();
    WebBrowser1 = new QWebEngineView(suiTabSheet2);
    WebBrowser1->setObjectName(u"WebBrowser1"_s);
    // The strip keeps a fixed scaled height of 80, whatever the window height.
    WebBrowser1->setFixedHeight(orv::skin::scaled(80));
    // Top to bottom: the poem source, the grid row, the status label, the progress bar and the web
    // strip. Only the grid row has stretch 1, so it alone absorbs extra height.
    auto *names = new QVBoxLayout(suiTabSheet2);
    names->setContentsMargins(0, 0, 0, 0);
    names->setSpacing(0);
    auto *gridRow = new QHBoxLayout;
    gridRow->setSpacing(0);
    gridRow->addWidget(suiDBGrid1, 1);
    gridRow->addWidget(suiScrollBar1);
    names->addWidget(m_poemSource = new orv::PoemSourceView(suiTabSheet2));
    names->addLayout(gridRow, 1);
    // How many names the grid lists, after a run, a search, a sort or the filter.
    lStatus = new QLabel(suiTabSheet2);
    lStatus->setObjectName(u"lStatus"_s);
    lStatus->setContentsMargins(4, 1, 4, 1);
    names->addWidget(lStatus);
    pbGeneration = new GenerationProgress(suiTabSheet2);
    names->addWidget(pbGeneration);
    names->addWidget(WebBrowser1);

    // The menu is parented to the grid, which owns it.
    PopupMenu1 = new QMenu(suiDBGrid1);
    PopupMenu1->setObjectName(u"PopupMenu1"_s);
    // addAction returns an action the menu owns, and it is stored in the member by reference.
    // Items appear in call order, so 按评分 precedes 避开常见名 and the domain lookups come last.
    auto item = [this](QAction *&action, const QString &name, const QString &caption) {
        action = PopupMenu1->addAction(caption);
        action->setObjectName(name);
    };
    item(N1, u"N1"_s, u"姓名排序"_s);
    item(N2, u"N2"_s, u"拼音排序"_s);
    item(N3, u"N3"_s, u"无调拼音排序"_s);
    item(N4, u"N4"_s, u"五行排序"_s);
    item(N5, u"N5"_s, u"笔画排序"_s);
    item(N6, u"N6"_s, u"凶吉排序"_s);
    item(N8, u"N8"_s, u"按评分"_s);
    item(avoidCommon, u"avoidCommon"_s, u"避开常见名"_s);
    // The action keeps a ticked state instead of firing only once.
    avoidCommon->setCheckable(true);
    avoidCommon->setToolTip(u"按评分时，同样好的名字里让重名少的排在前面"_s);
    item(N7, u"N7"_s, u".com域名查询"_s);
    item(cn1, u"cn1"_s, u".cn域名查询"_s);
    suiDBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(suiDBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu1->popup(suiDBGrid1->viewport()->mapToGlobal(pos)); });

    // Four pages, each filled entirely by one web view.
    browser(page(suiTabSheet4, u"suiTabSheet4"_s, u"yahoo"_s), yahoo, u"yahoo"_s);
    browser(page(suiTabSheet1, u"suiTabSheet1"_s, u"baidu"_s), baidu, u"baidu"_s);
    browser(page(suiTabSheet3, u"suiTabSheet3"_s, u"google"_s), google, u"google"_s);
    browser(page(suiTabSheet5, u"suiTabSheet5"_s, u"so"_s), WebBrowser3, u"WebBrowser3"_s);

    // Page 5: the word-list importers.
    page(suiTabSheet6, u"suiTabSheet6"_s, u"测试"_s);
    // Edit8 starts with the text "1", and Edit9 starts with its own name.
    Edit8 = new QLineEdit(u"1"_s, suiTabSheet6);
    Edit8->setObjectName(u"Edit8"_s);
    Edit9 = new QLineEdit(u"Edit9"_s, suiTabSheet6);
    Edit9->setObjectName(u"Edit9"_s);
    // Each button's caption is the same as its object name.
    auto namedButton = [this](QPushButton *&b, const QString &name) {
        b = new QPushButton(name, suiTabSheet6);
        b->setObjectName(name);
    };
    namedButton(Button2, u"Button2"_s);
    namedButton(Button3, u"Button3"_s);
    namedButton(Button4, u"Button4"_s);
    namedButton(Button5, u"Button5"_s);
    namedButton(Button6, u"Button6"_s);
    Memo1 = new orv::skin::Memo(suiTabSheet6, false);
    Memo1->setObjectName(u"Memo1"_s);
    Memo1->setPlainText(u"Memo1"_s);
    // The top row holds Edit8, Edit9 and Button3, pushed left by a stretch. Memo1 takes the spare
    // height, and the bottom row holds the other four buttons.
    auto *test = new QVBoxLayout(suiTabSheet6);
    auto *top = new QHBoxLayout;
    top->addWidget(Edit8);
    top->addWidget(Edit9);
    top->addWidget(Button3);
    top->addStretch(1);
    auto *bottom = new QHBoxLayout;
    for (QPushButton *b : {Button2, Button4, Button5, Button6})
        bottom->addWidget(b);
    bottom->addStretch(1);
    test->addLayout(top);
    test->addWidget(Memo1, 1);
    test->addLayout(bottom);

    // Page 6: the shortlist.
    page(suiTabSheet7, u"suiTabSheet7"_s, u"已选择"_s);
    Memo2 = new orv::skin::Memo(suiTabSheet7, false);
    Memo2->setObjectName(u"Memo2"_s);
    // Memo2 has stretch 1 and the table has stretch 2, so the table gets two thirds of any spare
    // width.
    auto *chosen = new QHBoxLayout(suiTabSheet7);
    chosen->setContentsMargins(0, 0, 0, 0);
    chosen->addWidget(Memo2, 1);
    // The table gets accessors instead of values: the connection, the surname, the wanted
    // elements, the five-grid choice and the dialogs. Each accessor reads the session's or
    // window's state at the moment it is called, so a later surname change or setDialogs is seen.
    shortlistTable = new orv::ShortlistTable(
        Memo2,
        {[this] { return &m_session.db; }, [this] { return m_session.surname.word; },
         [this] { return wantedElements(); }, [this] { return fiveGridsInScore(); },
         [this]() -> orv::Dialogs & { return m_session.dialogs(); }},
        suiTabSheet7);
    chosen->addWidget(shortlistTable, 2);

    // The window opens on the names page, index 0.
    suiPageControl1->setCurrentIndex(0);
}

