#include "UName.h"

#include "AdStrip.h"
#include "AppPaths.h"
#include "BusyOpen.h"
#include "CandidateDetails.h"
#include "CandidateModel.h"
#include "Compaction.h"
#include "Exclusion.h"
#include "Generator.h"
#include "Shortlist.h"
#include "Skin.h"
#include "WebAddresses.h"
#include "WebPages.h"
#include "WordListImport.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTextCursor>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <QWebEngineView>

using namespace Qt::StringLiterals;

TFName *FName = nullptr;

// Cells are drawn by the window's drawing handler, as the grid's own default
// drawing is off.
class GridDelegate : public QStyledItemDelegate
{
public:
    GridDelegate(TFName *window) : QStyledItemDelegate(window), m_window(window) {}
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        m_window->guarded([&] { m_window->suiDBGrid1DrawColumnCell(painter, option, index); });
    }
    void defaultPaint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
    {
        QStyledItemDelegate::paint(painter, option, index);
    }

private:
    TFName *m_window;
};

namespace {

// The wait cursor while a long step runs, back to normal however it ends.
class WaitCursor
{
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

// The maker's web address, shown in the window caption.
const QString MakerAddress = u"www.orvasel.com"_s;

template<class W>
W *place(W *widget, int left, int top, int width = 0, int height = 0)
{
    if (width > 0 && height > 0)
        widget->setGeometry(left, top, width, height);
    else {
        widget->adjustSize();
        widget->move(left, top);
    }
    return widget;
}

QLabel *label(QWidget *parent, const QString &name, const QString &caption, int left, int top, int width = 0,
              int height = 0)
{
    auto *l = new QLabel(caption, parent);
    l->setObjectName(name);
    return place(l, left, top, width, height);
}

QLineEdit *readOnlyEdit(QWidget *parent, const QString &name, int left, int top, int width, int height)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    return place(e, left, top, width, height);
}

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

orv::skin::ComboBox *toneBox(QWidget *parent, const QString &name, const QString &text, int left, int top)
{
    auto *c = new orv::skin::ComboBox(parent);
    c->setObjectName(name);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->addItems({u"0"_s, u"1"_s, u"2"_s, u"3"_s, u"4"_s});
    c->setCurrentText(text);
    return place(c, left, top, 35, 21);
}

// A lookup whose page the settings leave empty: its panel is not in this
// version yet, and a web page of the user's choice can stand in for it.
QString notYetAPanel(const QString &feature, orv::Address address)
{
    return u"%1将作为本程序自己的面板提供，当前版本尚未包含。\n"
           "如想先用网上的页面，可在设置文件 %2 的 [addresses] 中填写 %3 的地址。"_s
        .arg(feature, orv::WebAddresses::settingsFile(), orv::WebAddresses::key(address));
}

} // namespace

TFName::TFName(const QString &dataFile, const QString &shortlistFile, orv::Dialogs *dialogs, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      m_dataFile(dataFile.isEmpty() ? orv::AppPaths::dataFile() : dataFile),
      m_shortlistFile(shortlistFile.isEmpty() ? orv::AppPaths::shortlistFile() : shortlistFile),
      m_messageBoxes(std::make_unique<orv::MessageBoxDialogs>(this)),
      m_dialogs(dialogs ? dialogs : m_messageBoxes.get())
{
    FName = this;
    ADOQuery1.setRequiredFields(
        {u"ID"_s, u"Word"_s, u"PY"_s, u"YD"_s, u"PY1"_s, u"strokes"_s, u"fnORln"_s, u"sex"_s, u"xiong"_s, u"wuxing"_s});
    buildWindow();
    bindEvents();
    guarded([this] { FormCreate(); });
}

TFName::~TFName()
{
    if (FName == this)
        FName = nullptr;
}

void TFName::setDialogs(orv::Dialogs *dialogs)
{
    m_dialogs = dialogs ? dialogs : m_messageBoxes.get();
}

bool TFName::guarded(const std::function<void()> &handler)
{
    QString message;
    try {
        handler();
        return true;
    } catch (const orv::Error &e) {
        message = e.message();
    } catch (const std::exception &e) {
        message = QString::fromLocal8Bit(e.what());
    } catch (...) {
        message = u"Unknown error"_s;
    }
    m_dialogs->showError(message);
    return false;
}

// --- layout ------------------------------------------------------------------

void TFName::buildWindow()
{
    setObjectName(u"FName"_s);
    setWindowTitle(u"Orvasel %1 "_s.arg(MakerAddress));
    setFont(orv::skin::defaultFont());
    setMinimumSize(130, 50);
    setGeometry(209, 114, 744, 513);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    suiForm1 = new orv::skin::Form(this);
    suiForm1->setObjectName(u"suiForm1"_s);
    suiForm1->titleBar()->setCaption(windowTitle());
    outer->addWidget(suiForm1);

    auto *client = new QVBoxLayout(suiForm1->client());
    client->setContentsMargins(0, 0, 0, 0);
    client->setSpacing(0);
    Panel1 = new QWidget(suiForm1->client());
    Panel1->setObjectName(u"Panel1"_s);
    Panel1->setFixedHeight(165);
    client->addWidget(Panel1);
    suiPageControl1 = new orv::skin::PageControl(suiForm1->client());
    suiPageControl1->setObjectName(u"suiPageControl1"_s);
    client->addWidget(suiPageControl1, 1);

    buildTopPanel();
    buildPages();
}

void TFName::buildTopPanel()
{
    QWidget *p = Panel1;
    Label1 = label(p, u"Label1"_s, u"输入你姓："_s, 16, 14);
    suiEdit1 = place(new orv::skin::Edit(p), 90, 9, 47, 19);
    suiEdit1->setObjectName(u"suiEdit1"_s);
    Label2 = label(p, u"Label2"_s, u"选择字数："_s, 144, 12);
    suiSpinEdit1 = place(new orv::skin::SpinEdit(p), 209, 8, 32, 19);
    suiSpinEdit1->setObjectName(u"suiSpinEdit1"_s);
    suiSpinEdit1->setRange(1, 2);
    suiSpinEdit1->setSingleStep(1);
    suiSpinEdit1->setValue(2);
    suiSpinEdit1->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    Label3 = label(p, u"Label3"_s, u"第一字音调："_s, 244, 12);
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

    CheckBox2 = checkBox(p, u"CheckBox2"_s, u"去凶"_s, 7, 94, 50, 17, true);
    CheckBox3 = checkBox(p, u"CheckBox3"_s, u"去姓"_s, 55, 94, 50, 17);
    CheckBox4 = checkBox(p, u"CheckBox4"_s, u"去男"_s, 103, 95, 66, 17);
    CheckBox5 = checkBox(p, u"CheckBox5"_s, u"去女"_s, 151, 96, 50, 17);
    CheckBox6 = checkBox(p, u"CheckBox6"_s, u"去金"_s, 203, 95, 54, 17);
    CheckBox7 = checkBox(p, u"CheckBox7"_s, u"去木"_s, 251, 95, 54, 17);
    CheckBox8 = checkBox(p, u"CheckBox8"_s, u"去水"_s, 303, 95, 54, 17);
    CheckBox9 = checkBox(p, u"CheckBox9"_s, u"去火"_s, 351, 95, 54, 17);
    CheckBox10 = checkBox(p, u"CheckBox10"_s, u"去土"_s, 399, 95, 54, 17);

    suiButton5 = button(p, u"suiButton5"_s, u"网上叫这个名子的人多吗"_s, 1, 129, 152, 27);
    suiButton6 = button(p, u"suiButton6"_s, u"五格分析"_s, 153, 129, 80, 27);
    suiButton8 = button(p, u"suiButton8"_s, u"生辰分字"_s, 233, 129, 80, 27);
    suiButton7 = button(p, u"suiButton7"_s, u"下一字"_s, 320, 130, 49, 27);
    suiButton9 = button(p, u"suiButton9"_s, u"上一字"_s, 368, 130, 49, 27);
    suiButton10 = button(p, u"suiButton10"_s, u"下一音"_s, 416, 130, 49, 27);

    const QList<QWidget *> tabOrder = {suiEdit1, suiSpinEdit1, suiComboBox1, suiComboBox2, suiButton1, Edit1,
                                       Edit2, Edit3, Edit4, suiButton2, CheckBox1, suiButton3, suiButton4, Edit5,
                                       Edit6, Edit7, suiMemo1, CheckBox2, CheckBox3, CheckBox4, CheckBox5,
                                       CheckBox6, CheckBox7, CheckBox8, CheckBox9, CheckBox10, suiButton5,
                                       suiButton6, suiButton7, suiButton8, suiButton9, suiButton10};
    for (int i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder.at(i - 1), tabOrder.at(i));
}

void TFName::buildPages()
{
    auto page = [this](QWidget *&sheet, const QString &name, const QString &caption) {
        sheet = new QWidget;
        sheet->setObjectName(name);
        suiPageControl1->addPage(sheet, caption);
        return sheet;
    };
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
    suiDBGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    suiScrollBar1->setEnabled(false);
    suiScrollBar1->hide();
    WebBrowser1 = new QWebEngineView(suiTabSheet2);
    WebBrowser1->setObjectName(u"WebBrowser1"_s);
    WebBrowser1->setFixedHeight(80);
    auto *names = new QVBoxLayout(suiTabSheet2);
    names->setContentsMargins(0, 0, 0, 0);
    names->setSpacing(0);
    auto *gridRow = new QHBoxLayout;
    gridRow->setSpacing(0);
    gridRow->addWidget(suiDBGrid1, 1);
    gridRow->addWidget(suiScrollBar1);
    names->addLayout(gridRow, 1);
    names->addWidget(WebBrowser1);

    DataSource1 = new orv::CandidateModel(&ADOQuery2, this);
    DataSource1->setObjectName(u"DataSource1"_s);
    suiDBGrid1->setModel(DataSource1);
    for (int c = 0; c < DataSource1->columnCount(); ++c)
        if (const int w = orv::CandidateModel::columnWidth(c))
            suiDBGrid1->setColumnWidth(c, w);
    m_gridDelegate = new GridDelegate(this);
    suiDBGrid1->setItemDelegate(m_gridDelegate);
    bindCandidateGrid();

    PopupMenu1 = new QMenu(suiDBGrid1);
    PopupMenu1->setObjectName(u"PopupMenu1"_s);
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
    item(N7, u"N7"_s, u".com域名查询"_s);
    item(cn1, u"cn1"_s, u".cn域名查询"_s);
    suiDBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(suiDBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu1->popup(suiDBGrid1->viewport()->mapToGlobal(pos)); });

    browser(page(suiTabSheet4, u"suiTabSheet4"_s, u"yahoo"_s), yahoo, u"yahoo"_s);
    browser(page(suiTabSheet1, u"suiTabSheet1"_s, u"baidu"_s), baidu, u"baidu"_s);
    browser(page(suiTabSheet3, u"suiTabSheet3"_s, u"google"_s), google, u"google"_s);
    browser(page(suiTabSheet5, u"suiTabSheet5"_s, u"so"_s), WebBrowser3, u"WebBrowser3"_s);

    // Page 5: the word-list importers.
    page(suiTabSheet6, u"suiTabSheet6"_s, u"测试"_s);
    Edit8 = new QLineEdit(u"1"_s, suiTabSheet6);
    Edit8->setObjectName(u"Edit8"_s);
    Edit9 = new QLineEdit(u"Edit9"_s, suiTabSheet6);
    Edit9->setObjectName(u"Edit9"_s);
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
    auto *chosen = new QVBoxLayout(suiTabSheet7);
    chosen->setContentsMargins(0, 0, 0, 0);
    chosen->addWidget(Memo2);

    suiPageControl1->setCurrentIndex(0);
}

void TFName::bindEvents()
{
    auto bindNamed = [this](auto *sender, auto signal, void (TFName::*handler)(), const QString &name) {
        connect(sender, signal, this, [this, handler, name] {
            if (handlerStarted)
                handlerStarted(name);
            guarded([this, handler] { (this->*handler)(); });
        });
    };
// The handler's own name, without "&TFName::", goes with it.
#define BIND(sender, signal, handler) bindNamed(sender, signal, handler, QStringLiteral(#handler).mid(9))
    BIND(suiEdit1, &orv::skin::Edit::exited, &TFName::suiEdit1Exit);
    BIND(suiButton1, &QPushButton::clicked, &TFName::suiButton1Click);
    BIND(suiButton2, &QPushButton::clicked, &TFName::suiButton2Click);
    BIND(suiButton3, &QPushButton::clicked, &TFName::suiButton3Click);
    BIND(suiButton4, &QPushButton::clicked, &TFName::suiButton4Click);
    BIND(suiButton5, &QPushButton::clicked, &TFName::suiButton5Click);
    BIND(suiButton6, &QPushButton::clicked, &TFName::suiButton6Click);
    BIND(suiButton7, &QPushButton::clicked, &TFName::suiButton7Click);
    BIND(suiButton8, &QPushButton::clicked, &TFName::suiButton8Click);
    BIND(suiButton9, &QPushButton::clicked, &TFName::suiButton9Click);
    BIND(suiButton10, &QPushButton::clicked, &TFName::suiButton10Click);
    for (QCheckBox *box : {CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5, CheckBox6, CheckBox7, CheckBox8,
                           CheckBox9, CheckBox10})
        BIND(box, &QCheckBox::clicked, &TFName::CheckBox1Click);
    BIND(suiDBGrid1, &QAbstractItemView::clicked, &TFName::suiDBGrid1CellClick);
    BIND(suiDBGrid1, &QAbstractItemView::doubleClicked, &TFName::suiDBGrid1DblClick);
    BIND(N1, &QAction::triggered, &TFName::N1Click);
    BIND(N2, &QAction::triggered, &TFName::N2Click);
    BIND(N3, &QAction::triggered, &TFName::N3Click);
    BIND(N4, &QAction::triggered, &TFName::N4Click);
    BIND(N5, &QAction::triggered, &TFName::N5Click);
    BIND(N6, &QAction::triggered, &TFName::N6Click);
    BIND(N7, &QAction::triggered, &TFName::N7Click);
    BIND(cn1, &QAction::triggered, &TFName::cn1Click);
    BIND(Memo1, &orv::skin::Memo::doubleClicked, &TFName::Memo1DblClick);
    BIND(Memo2, &orv::skin::Memo::doubleClicked, &TFName::Memo2DblClick);
    BIND(Button2, &QPushButton::clicked, &TFName::Button2Click);
    BIND(Button3, &QPushButton::clicked, &TFName::Button3Click);
    BIND(Button4, &QPushButton::clicked, &TFName::Button4Click);
    BIND(Button5, &QPushButton::clicked, &TFName::Button5Click);
    BIND(Button6, &QPushButton::clicked, &TFName::Button6Click);
#undef BIND
    connect(WebBrowser1, &QWebEngineView::loadFinished, this, [this](bool ok) {
        if (handlerStarted)
            handlerStarted(u"WebBrowser1DocumentComplete"_s);
        guarded([this, ok] { WebBrowser1DocumentComplete(ok); });
    });
    ADOQuery2.afterScroll = [this] { guarded([this] { ADOQuery2AfterScroll(); }); };
}

// --- database ----------------------------------------------------------------

void TFName::openConnection()
{
    adoConnData.close();
    try {
        adoConnData.open(m_dataFile);
    } catch (const orv::DatabaseError &e) {
        // Say what to do: a busy file waits for the other program, a missing or
        // damaged one is made again by the dictionary builder.
        const QString makeIt = u"Make it with: %1"_s.arg(orv::AppPaths::makeDataFileCommand(m_dataFile));
        if (!QFile::exists(m_dataFile))
            throw orv::Error(u"The database file %1 does not exist.\n%2"_s.arg(m_dataFile, makeIt));
        if (e.message().contains(u"locked"_s) || e.message().contains(u"busy"_s))
            throw orv::Error(u"The database file %1 is in use by another program (%2). Close that program, "
                             "then try again."_s.arg(m_dataFile, e.message()));
        throw orv::Error(u"Cannot open the database file %1: %2.\n%3"_s.arg(m_dataFile, e.message(), makeIt));
    }
}

void TFName::execute(const QString &sql, const QVariantList &params)
{
    if (!adoConnData.isOpen())
        openConnection();
    adoConnData.exec(sql, params);
}

// --- lifecycle ---------------------------------------------------------------

void TFName::FormCreate()
{
    // The "so" page shows no dialogs of its own.
    orv::makeSilent(WebBrowser3);
    if (QFile::exists(m_shortlistFile))
        Memo2->setPlainText(orv::readShortlist(m_shortlistFile).join(u'\n'));
    openConnection();
    ADOQuery2.setSql(u"select * from tName "_s);
    ADOQuery2.open();
    DataSource1->reload();
}

void TFName::FormShow()
{
    NavigateAdStrip();
    RestoreSurname();
    NavigateStartPages();
}

void TFName::FormClose()
{
    // With no database there is nothing to empty or compact: the window closes.
    if (!adoConnData.isOpen()) {
        try {
            openConnection();
        } catch (const orv::Error &) {
            return;
        }
    }
    execute(u"delete from tName"_s);
    ADOQuery2.close();
    DataSource1->reload();
    adoConnData.close();
    // Compacted in place: a failure leaves the file complete, keeps the window
    // open and a later close tries again.
    const WaitCursor waitCursor;
    try {
        orv::CompactDataFile(m_dataFile);
    } catch (const orv::Error &e) {
        throw orv::Error(u"Cannot compact the database file %1: %2"_s.arg(m_dataFile, e.message()));
    }
}

void TFName::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        guarded([this] { FormShow(); });
    }
}

void TFName::closeEvent(QCloseEvent *event)
{
    if (FGenerating) {
        // The run stops at its next row; the window closes when it has ended.
        FStopRequested = true;
        m_closeAfterRun = true;
        event->ignore();
        return;
    }
    if (guarded([this] { FormClose(); }))
        event->accept();
    else
        event->ignore();
}

void TFName::RestoreSurname()
{
    // Without a database start-up has said so already.
    if (!adoConnData.isOpen())
        return;
    const std::optional<orv::SurnameRecord> stored = orv::RestoreSurname(ADOQuery3);
    if (!stored)
        return;
    suiEdit1->setText(stored->word);
    Edit1->setText(stored->word);
    Edit3->setText(stored->yd);
    Edit2->setText(stored->py);
    Edit5->setText(stored->wuxing);
    Edit6->setText(stored->strokes);
    Edit7->setText(stored->xiong);
    FXingWord = Edit1->text();
    FXingPY = stored->py;
    FXingYD = stored->yd;
    FXingWuxing = stored->wuxing;
    FXingStrokes = stored->strokes;
    FXingXiong = stored->xiong;
}

// --- generation --------------------------------------------------------------

std::array<bool, 9> TFName::exclusionBoxes() const
{
    return {CheckBox2->isChecked(), CheckBox3->isChecked(), CheckBox4->isChecked(),
            CheckBox5->isChecked(), CheckBox6->isChecked(), CheckBox7->isChecked(),
            CheckBox8->isChecked(), CheckBox9->isChecked(), CheckBox10->isChecked()};
}

void TFName::GenerateCandidates(bool anyCombination)
{
    // A press during a run (inside its pump) would start a second run.
    if (FGenerating)
        return;
    FStopRequested = false;
    if (!m_dialogs->confirm(u"是否要生成吗?"_s, u"你要耐心等一段时间"_s))
        return;
    suiButton1->setEnabled(false);
    if (suiEdit1->text().isEmpty()) {
        m_dialogs->inform(u"请输入姓"_s);
        suiButton1->setEnabled(true);
        return;
    }

    orv::GenerationRequest request;
    request.mode = anyCombination            ? orv::GenerationMode::AnyCombination
                   : suiSpinEdit1->value() == 1 ? orv::GenerationMode::OneByTone
                                                : orv::GenerationMode::TwoByTones;
    if (!anyCombination) {
        // The tones are the only numbers a run takes from the user: refuse
        // anything but a digit 0–4 before anything changes.
        const std::optional<int> first = orv::ParseToneBox(suiComboBox1->currentText());
        QString bad;
        if (!first)
            bad = orv::FirstToneBoxLabel;
        else if (request.mode == orv::GenerationMode::TwoByTones && !orv::ParseToneBox(suiComboBox2->currentText()))
            bad = orv::SecondToneBoxLabel;
        if (!bad.isEmpty()) {
            m_dialogs->inform(orv::BadToneBoxMessage(bad));
            suiButton1->setEnabled(true);
            return;
        }
        request.firstTone = *first;
        request.secondToneText = [this] { return suiComboBox2->currentText(); };
    }
    request.surname = suiEdit1->text();
    request.exclusion = exclusionBoxes();

    orv::GenerationCallbacks callbacks;
    callbacks.surnameResolved = [this](const orv::SurnameRecord &r) {
        FXingWord = r.word;
        FXingPY = r.py;
        FXingYD = r.yd;
        FXingStrokes = r.strokes;
        FXingWuxing = r.wuxing;
        FXingXiong = r.xiong;
        Edit2->setText(FXingPY);
        Edit3->setText(FXingYD);
    };
    callbacks.rowStarted = [this](const QString &word) { Label5->setText(word); };
    callbacks.pump = [] { QCoreApplication::processEvents(); };
    callbacks.stopRequested = [this] { return FStopRequested; };
    callbacks.statementFailed = [this](const QString &message) { m_dialogs->inform(message); };

    DataSource1->setEnabled(false);
    ADOQuery2.close();
    FGenerating = true;
    auto reopen = [this] {
        ADOQuery2.setSql(u"select * from tName order by Name,py"_s);
        ADOQuery2.open();
    };
    auto finish = [this] {
        FGenerating = false;
        suiButton1->setEnabled(true);
        DataSource1->setEnabled(true);
        if (m_closeAfterRun) {
            m_closeAfterRun = false;
            QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        }
    };
    try {
        if (!adoConnData.isOpen())
            openConnection();
        orv::Generate(adoConnData, request, callbacks);
        reopen();
    } catch (...) {
        // The window comes back to its idle state, showing what tName holds.
        try {
            if (!ADOQuery2.isActive() && adoConnData.isOpen())
                reopen();
        } catch (...) {
        }
        finish();
        throw;
    }
    finish();
}

// --- grid --------------------------------------------------------------------

void TFName::defaultDrawColumnCell(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index)
{
    m_gridDelegate->defaultPaint(painter, option, index);
}

void TFName::suiDBGrid1DrawColumnCell(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index)
{
    // The marks are drawn whether or not the view is at its end.
    if (!index.data(orv::CandidateModel::AtCornerRole).toBool()) {
        defaultDrawColumnCell(painter, option, index); // a chosen row's yellow comes with the cell
        return;
    }
    // A mark: the cell filled with the row's colour, the text from its top-left corner.
    const QVariant background = index.data(Qt::BackgroundRole);
    painter->save();
    painter->fillRect(option.rect, background.isValid() ? background.value<QBrush>()
                                   : (option.state & QStyle::State_Selected) ? option.palette.highlight()
                                                                             : option.palette.base());
    painter->setPen(index.data(Qt::ForegroundRole).value<QBrush>().color());
    painter->setFont(option.font);
    painter->drawText(option.rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                      index.data(orv::CandidateModel::DrawnTextRole).toString());
    painter->restore();
}

void TFName::suiDBGrid1DrawDataCell(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index)
{
    defaultDrawColumnCell(painter, option, index);
}

// The grid always draws the marks and the model keeps the grid's current cell
// on the view's current row, so the view reaching its end needs nothing here.
void TFName::ADOQuery2AfterScroll() {}

void TFName::suiDBGrid1CellClick()
{
    // Every error is swallowed: what was written before the failing step stays.
    try {
        if (!ADOQuery2.hasCurrentRow())
            return;
        const orv::CandidateRow row = ADOQuery2.currentRow();
        const orv::CandidateDetails d = orv::candidateDetails(
            suiEdit1->text(), {FXingPY, FXingYD, FXingStrokes, FXingWuxing, FXingXiong}, row);
        Edit1->setText(d.fullName);
        Edit2->setText(d.pinyin);
        Edit3->setText(d.tones);
        Edit5->setText(d.elements);
        if (!d.strokesValid)
            return;
        Edit6->setText(d.strokes);
        Edit7->clear();
        suiMemo1->clear();
        Edit7->setText(d.xiong);
        for (const QString &line : orv::remarkLines(ADOQuery3, row.name))
            suiMemo1->appendPlainText(line);
    } catch (...) {
    }
}

void TFName::suiDBGrid1DblClick()
{
    const std::optional<QString> given = orv::toggleChosen(ADOQuery2);
    if (!given)
        return;
    const QString fullName = Edit1->text();
    // Added at the end as typing would, so the memo keeps its undo history.
    const QString text = Memo2->toPlainText();
    QTextCursor end(Memo2->document());
    end.movePosition(QTextCursor::End);
    end.insertText(orv::appendShortlistLine(text, fullName).mid(text.size()));
    // Written whole through a temporary file: a failure keeps the file as it was.
    orv::writeShortlist(m_shortlistFile, Memo2->toPlainText());
    NavigateSearchPages(*given, fullName);
}

void TFName::bindCandidateGrid()
{
    DataSource1->setSelectionModel(suiDBGrid1->selectionModel());
    DataSource1->setRowHeight(suiDBGrid1->verticalHeader()->defaultSectionSize());
    suiDBGrid1->installEventFilter(DataSource1); // keys that leave the window
    suiDBGrid1->viewport()->installEventFilter(DataSource1); // the wheel and the grid's height
    connect(DataSource1, &orv::CandidateModel::scrollRangeChanged, this, [this](int maximum, int pageStep) {
        const QSignalBlocker quiet(suiScrollBar1);
        suiScrollBar1->setRange(0, maximum);
        suiScrollBar1->setPageStep(pageStep);
        suiScrollBar1->setEnabled(maximum > 0);
        suiScrollBar1->setVisible(maximum > 0);
    });
    connect(DataSource1, &orv::CandidateModel::topChanged, this, [this](int top) {
        const QSignalBlocker quiet(suiScrollBar1);
        suiScrollBar1->setValue(top);
    });
    connect(suiScrollBar1, &QScrollBar::valueChanged, DataSource1, &orv::CandidateModel::setTopRow);
}

// Opens the candidate view under a wait cursor, with a progress bar over the
// grid while a large view is listed.
void TFName::openCandidates(const std::function<void()> &open)
{
    if (!FOpenProgress) {
        FOpenProgress = new QProgressBar(suiTabSheet2);
        FOpenProgress->setRange(0, 1000);
        FOpenProgress->setTextVisible(false);
        FOpenProgress->hide();
    }
    const auto hide = qScopeGuard([this] { FOpenProgress->hide(); });
    const orv::BusyOpen busy(ADOQuery2, [this](int permille) {
        if (permille >= 1000) {
            FOpenProgress->hide();
            return;
        }
        FOpenProgress->setGeometry(suiDBGrid1->x() + 20, suiDBGrid1->y() + suiDBGrid1->height() / 2,
                                   qMax(100, suiDBGrid1->width() - 40), 16);
        FOpenProgress->setValue(qMax(0, permille));
        FOpenProgress->show();
        FOpenProgress->raise();
    });
    open();
}

void TFName::sortCandidates(orv::SortKey key)
{
    openCandidates([&] { orv::sortCandidates(ADOQuery2, key, Edit4->text()); });
}

// --- handlers filled by their subsystems ---------------------------------------

void TFName::suiButton1Click()
{
    GenerateCandidates(false);
}

void TFName::suiEdit1Exit()
{
    const QString trimmed = orv::TrimSurname(suiEdit1->text());
    if (trimmed != suiEdit1->text())
        suiEdit1->setText(trimmed);
}

void TFName::suiButton2Click()
{
    suiButton2->setEnabled(false);
    // Enabled again however the search ends.
    const auto enable = qScopeGuard([this] { suiButton2->setEnabled(true); });
    openCandidates([this] { orv::searchCandidates(ADOQuery2, Edit4->text()); });
}
void TFName::CheckBox1Click()
{
    // Off while off changes nothing; otherwise the filtering goes off and on
    // again, which reopens the view on its first row.
    if (!CheckBox1->isChecked() && !ADOQuery2.chosenOnly())
        return;
    openCandidates([this] { ADOQuery2.setFilter(CheckBox1->isChecked() ? u"Flag=true"_s : QString()); });
}
void TFName::suiButton3Click()
{
    FStopRequested = true;
}

void TFName::suiButton4Click()
{
    GenerateCandidates(true);
}

void TFName::N1Click()
{
    sortCandidates(orv::SortKey::Name);
}
void TFName::N2Click()
{
    sortCandidates(orv::SortKey::Py);
}
void TFName::N3Click()
{
    sortCandidates(orv::SortKey::Py1);
}
void TFName::N4Click()
{
    sortCandidates(orv::SortKey::Wuxing);
}
void TFName::N5Click()
{
    sortCandidates(orv::SortKey::Strokes);
}
void TFName::N6Click()
{
    sortCandidates(orv::SortKey::Xiong);
}
void TFName::WebBrowser1DocumentComplete(bool)
{
    adStrip()->documentComplete();
}

void TFName::N7Click()
{
    if (ADOQuery2.rowCount() == 0)
        return;
    OpenInSystemBrowser(orv::WebAddresses::comDomainCheck(ADOQuery2.currentRow().py1));
}

void TFName::cn1Click()
{
    if (ADOQuery2.rowCount() == 0)
        return;
    OpenInSystemBrowser(orv::WebAddresses::cnDomainCheck(ADOQuery2.currentRow().py1));
}

void TFName::suiButton5Click()
{
    OpenInSystemBrowser(orv::WebAddresses::popularitySearch(Edit1->text()));
}

void TFName::suiButton7Click()
{
    orv::nextCharacter(ADOQuery2);
}
void TFName::suiButton8Click()
{
    const QUrl address = orv::WebAddresses::birthCharacters();
    if (address.isEmpty())
        dialogs().inform(notYetAPanel(u"生辰分字"_s, orv::Address::BirthCharacters));
    else
        OpenInSystemBrowser(address);
}

void TFName::suiButton6Click()
{
    if (ADOQuery2.rowCount() == 0)
        return;
    const QUrl address = orv::WebAddresses::nameAnalysis(suiEdit1->text(), ADOQuery2.currentRow().name);
    if (address.isEmpty())
        dialogs().inform(notYetAPanel(u"五格分析"_s, orv::Address::FiveGrid));
    else
        OpenInSystemBrowser(address);
}

void TFName::suiButton9Click()
{
    orv::previousCharacter(ADOQuery2);
}
void TFName::suiButton10Click()
{
    orv::nextSound(ADOQuery2, ADOQuery4, [] { QCoreApplication::processEvents(); });
}
void TFName::Memo2DblClick()
{
    Memo2->selectAll();
}

// --- web lookups ---------------------------------------------------------------

orv::AdStrip *TFName::adStrip()
{
    if (!m_adStrip)
        m_adStrip = new orv::AdStrip(WebBrowser1, this);
    return m_adStrip;
}

orv::SearchPages *TFName::searchPages()
{
    if (!m_searchPages)
        m_searchPages = new orv::SearchPages(yahoo, baidu, google, WebBrowser3, this);
    return m_searchPages;
}

void TFName::NavigateAdStrip()
{
    adStrip()->navigate();
}

void TFName::NavigateStartPages()
{
    searchPages()->navigateStartPages();
}

void TFName::NavigateSearchPages(const QString &givenName, const QString &fullName)
{
    searchPages()->navigateSearchPages(givenName, fullName);
}

void TFName::OpenInSystemBrowser(const QUrl &address)
{
    orv::openInSystemBrowser(address);
}

// --- word lists (the test page) ------------------------------------------------

void TFName::ImportMemoLines(orv::WordListFormat format)
{
    if (!adoConnData.isOpen())
        openConnection();
    const auto result = orv::ImportMemoLines(adoConnData, format, Memo1->toPlainText().split(u'\n'),
                                             Edit8->text(), Edit9->text());
    // Memo1 keeps the lines not stored, so they can be corrected and loaded again.
    Memo1->setPlainText(result.keptLines.join(u'\n'));
    if (result.failures.isEmpty())
        return;
    if (format == orv::WordListFormat::WordDesc2) {
        for (const QString &failure : result.failures)
            dialogs().inform(failure);
        return;
    }
    throw orv::Error(result.failures.join(u'\n'));
}

void TFName::Button2Click()
{
    ImportMemoLines(orv::WordListFormat::NewWord);
}

void TFName::Button3Click()
{
    ImportMemoLines(orv::WordListFormat::WordDesc);
}

void TFName::Button4Click()
{
    ImportMemoLines(orv::WordListFormat::WordDesc2);
}

void TFName::Button5Click()
{
    ImportMemoLines(orv::WordListFormat::WordDesc3);
}

void TFName::Button6Click()
{
    ImportMemoLines(orv::WordListFormat::WordDiao);
}

void TFName::Memo1DblClick()
{
    Memo1->selectAll();
}
