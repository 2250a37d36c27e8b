#include "UName.h"

#include "AdStrip.h"
#include "AnalysisPanel.h"
#include "AppIcon.h"
#include "AppPaths.h"
#include "BirthTimePanel.h"
#include "BusyOpen.h"
#include "CandidateDetails.h"
#include "CandidateModel.h"
#include "CompactionNotice.h"
#include "CopyLock.h"
#include "DataFileCheck.h"
#include "Exclusion.h"
#include "FiltersDialog.h"
#include "GenerationProgress.h"
#include "Generator.h"
#include "Shortlist.h"
#include "ShortlistTable.h"
#include "Schema.h"
#include "Skin.h"
#include "WebAddresses.h"
#include "WebPages.h"
#include "WordListImport.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTextCursor>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <QWebEngineView>

using namespace Qt::StringLiterals;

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

} // namespace

TFName::TFName(const QString &dataFile, const QString &shortlistFile, orv::Dialogs *dialogs, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      m_dataFile(dataFile.isEmpty() ? orv::AppPaths::dataFile() : dataFile),
      m_shortlistFile(shortlistFile.isEmpty() ? orv::AppPaths::shortlistFile() : shortlistFile),
      m_messageBoxes(std::make_unique<orv::MessageBoxDialogs>(this)),
      m_dialogs(dialogs ? dialogs : m_messageBoxes.get())
{
    setWindowIcon(orv::appIcon());
    buildWindow();
    bindEvents();
    bindKeys();
    guarded([this] { FormCreate(); });
}

TFName::~TFName() = default;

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
    } catch (const orv::DatabaseError &e) {
        // A sentence of our own says what happened and what to do; SQLite's
        // text goes with it as detail.
        m_dialogs->showProblem(
            orv::dataFileMessage(e, m_dataFile, orv::AppPaths::makeDataFileCommand(m_dataFile)), e.message());
        return false;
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
    // The task bar names the program by its title; the skinned title bar
    // shows the window's own caption.
    setWindowTitle(orv::appTitle());
    setFont(orv::skin::defaultFont());
    setMinimumSize(130, 50);
    setGeometry(209, 114, 744, 513);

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
    cbNameReading = checkBox(p, u"cbNameReading"_s, u"只取名用读音"_s, 7, 111, 110, 17, true);
    cbNameReading->setToolTip(u"多音字只取起名常用的读音（如“强”只取 qiáng），一个名字只出一行"_s);
    cbCommonOnly = checkBox(p, u"cbCommonOnly"_s, u"只用常用字"_s, 120, 111, 86, 17, true);
    cbCommonOnly->setToolTip(u"只用字典里算作常用的字：生僻字在各种表格和电脑上都难写难认"_s);
    label(p, u"lElements"_s, u"喜用五行："_s, 210, 113);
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
        connect(detail, &QLineEdit::textChanged, detail, [detail](const QString &text) {
            const int room = detail->contentsRect().width() - 6; // the frame's and text's margins
            detail->setToolTip(detail->fontMetrics().horizontalAdvance(text) > room ? text : QString());
        });
    }

    const QList<QWidget *> tabOrder = {suiEdit1, suiSpinEdit1, suiComboBox1, suiComboBox2, suiButton1, Edit1,
                                       Edit2, Edit3, Edit4, suiButton2, CheckBox1, suiButton3, suiButton4, Edit5,
                                       Edit6, Edit7, suiMemo1, CheckBox2, CheckBox3, CheckBox4, CheckBox5,
                                       CheckBox6, CheckBox7, CheckBox8, CheckBox9, CheckBox10, cbNameReading,
                                       cbCommonOnly, cbElements[0], cbElements[1], cbElements[2], cbElements[3],
                                       cbElements[4], suiButton5, suiButton6, suiButton7, suiButton8, suiButton9,
                                       suiButton10};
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
    // How many names the grid lists, after a run, a search, a sort or the filter.
    lStatus = new QLabel(suiTabSheet2);
    lStatus->setObjectName(u"lStatus"_s);
    lStatus->setContentsMargins(4, 1, 4, 1);
    names->addWidget(lStatus);
    pbGeneration = new GenerationProgress(suiTabSheet2);
    names->addWidget(pbGeneration);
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
    item(N8, u"N8"_s, u"按评分"_s);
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
    auto *chosen = new QHBoxLayout(suiTabSheet7);
    chosen->setContentsMargins(0, 0, 0, 0);
    chosen->addWidget(Memo2, 1);
    shortlistTable = new orv::ShortlistTable(
        Memo2,
        {[this] { return &adoConnData; }, [this] { return FXingWord; }, [this] { return wantedElements(); },
         [this] { return fiveGridsInScore(); }, [this]() -> orv::Dialogs & { return dialogs(); }},
        suiTabSheet7);
    chosen->addWidget(shortlistTable, 2);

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
    BIND(bMoreFilters, &QPushButton::clicked, &TFName::moreFiltersClick);
    BIND(suiButton9, &QPushButton::clicked, &TFName::suiButton9Click);
    BIND(suiButton10, &QPushButton::clicked, &TFName::suiButton10Click);
    for (QCheckBox *box : {CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5, CheckBox6, CheckBox7, CheckBox8,
                           CheckBox9, CheckBox10})
        BIND(box, &QCheckBox::clicked, &TFName::CheckBox1Click);
    BIND(suiDBGrid1, &QAbstractItemView::clicked, &TFName::suiDBGrid1CellClick);
    BIND(suiDBGrid1, &orv::skin::DBGrid::gridDoubleClicked, &TFName::suiDBGrid1DblClick);
    BIND(N1, &QAction::triggered, &TFName::N1Click);
    BIND(N2, &QAction::triggered, &TFName::N2Click);
    BIND(N3, &QAction::triggered, &TFName::N3Click);
    BIND(N4, &QAction::triggered, &TFName::N4Click);
    BIND(N5, &QAction::triggered, &TFName::N5Click);
    BIND(N6, &QAction::triggered, &TFName::N6Click);
    BIND(N8, &QAction::triggered, &TFName::N8Click);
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
    // The sound look-up's moves raise the same handler, which looks at the
    // candidate view only.
    ADOQuery2.afterScroll = [this] { guarded([this] { ADOQuery2AfterScroll(); }); };
    ADOQuery4.afterScroll = ADOQuery2.afterScroll;
}

// --- database ----------------------------------------------------------------

void TFName::openConnection()
{
    adoConnData.close();
    // A busy, read-only or damaged file fails with its DatabaseError, which the
    // handler's guard turns into what to do (a damaged one names the command).
    if (!QFile::exists(m_dataFile))
        throw orv::Error(u"找不到数据文件 %1。请运行下面的命令生成它：\n%2"_s.arg(
            QDir::toNativeSeparators(m_dataFile), orv::AppPaths::makeDataFileCommand(m_dataFile)));
    adoConnData.open(m_dataFile);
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
    m_copyLock = std::make_unique<orv::CopyLock>(m_dataFile);
    openConnection();
    // A file that cannot be written is told once, here; the window then shows
    // the last list and the shortlist but writes nothing.
    try {
        adoConnData.checkWritable();
    } catch (const orv::DatabaseError &e) {
        const orv::DataFileFault fault = orv::classifyDataFileError(e);
        if (fault != orv::DataFileFault::ReadOnly && fault != orv::DataFileFault::CannotOpen)
            throw;
        m_readOnly = true;
        m_dialogs->showProblem(orv::readOnlyDataFileMessage(m_dataFile), e.message());
    }
    // A file an older version made lacks what this one reads: say so once,
    // with the command that brings it up to date (it keeps the parent's data).
    if (const QStringList missing = orv::Schema::missingParts(adoConnData); !missing.isEmpty())
        m_dialogs->showProblem(u"数据文件 %1 是旧版本生成的，缺少这一版需要的内容，生成名字会失败。"
                               "请关闭 Orvasel，运行下面的命令更新它（姓氏记录、已选的名字和词表都会保留）：\n%2"_s
                                   .arg(QDir::toNativeSeparators(m_dataFile),
                                        orv::AppPaths::makeDataFileCommand(m_dataFile)),
                               u"缺少：%1"_s.arg(missing.join(u", "_s)));
    // Candidates a copy left behind when it ended without emptying them (a
    // crash, a close that could not write) are emptied now, unless another
    // copy is running and shows them.
    if (!m_readOnly && m_copyLock->otherCopies() == 0 && m_copyLock->leftByEndedCopy()) {
        try {
            adoConnData.exec(u"delete from tName"_s);
        } catch (const orv::DatabaseError &) {
            // Busy or full: they stay, shown, and the next close empties them.
        }
    }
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
    // Every step that fails says so and the close goes on: no fault keeps the
    // window open, and nothing here can lose the file's content.
    if (m_birthPanel)
        m_birthPanel->close(); // keeps its birth data while the file is open
    if (m_analysisPanel)
        m_analysisPanel->close();
    ADOQuery2.close();
    DataSource1->reload();
    // Another running copy shows the same candidates: they stay for it.
    const bool alone = !m_copyLock || !m_copyLock->isHeld() || m_copyLock->otherCopies() == 0;
    bool emptied = !alone;
    if (alone) {
        try {
            if (!adoConnData.isOpen())
                openConnection();
            orv::Statement any = adoConnData.prepare(u"select exists(select 1 from tName)"_s);
            const bool hasRows = any.step() && any.int64(0) != 0;
            any.reset();
            if (hasRows)
                adoConnData.exec(u"delete from tName"_s);
            emptied = true;
        } catch (const orv::DatabaseError &e) {
            m_dialogs->showProblem(orv::dataFileMessage(e, m_dataFile)
                                       + u"\n\n候选名单这次没能清空，下次启动或关闭 Orvasel 时会清空；“已选择”的名字不受影响。"_s,
                                   e.message());
        } catch (const orv::Error &) {
            emptied = true; // no data file: nothing to empty
        }
    }
    adoConnData.close();
    if (alone && emptied && !m_readOnly && QFile::exists(m_dataFile)) {
        // Compacted in place: a failure leaves the file complete.
        const WaitCursor waitCursor;
        try {
            CompactShowingWait(m_dataFile, this);
        } catch (const orv::DatabaseError &e) {
            m_dialogs->showProblem(orv::dataFileMessage(e, m_dataFile)
                                       + u"\n\n候选名单已经清空，文件内容完整，只是没能压缩；下次关闭时会再压缩。"_s,
                                   e.message());
        }
    }
    if (m_copyLock && !emptied)
        m_copyLock->releaseAsUnfinished(); // the next start finds it and empties them
    m_copyLock.reset();
    saveShortlistAtClose();
}

void TFName::saveShortlistAtClose()
{
    QString detail;
    while (m_shortlistUnsaved) {
        try {
            orv::writeShortlist(m_shortlistFile, Memo2->toPlainText());
            m_shortlistUnsaved = false;
            return;
        } catch (const orv::Error &e) {
            detail = e.message();
        }
        const int answer = m_dialogs->choose(
            u"“已选择”页的名单还没有写进文件 %1。要再试一次，还是另存到别处？"_s.arg(
                QDir::toNativeSeparators(m_shortlistFile)),
            detail, {u"再试一次"_s, u"另存为…"_s, u"不保存"_s});
        if (answer == 1) {
            const QString other = m_dialogs->saveFileName(u"另存“已选择”名单"_s, QDir::homePath() + u"/orvasel.txt"_s);
            if (other.isEmpty())
                continue;
            try {
                orv::writeShortlist(other, Memo2->toPlainText());
                return;
            } catch (const orv::Error &e) {
                m_dialogs->showProblem(u"名单没能写入文件 %1。"_s.arg(QDir::toNativeSeparators(other)), e.message());
            }
        } else if (answer != 0) {
            return; // not saved, as asked
        }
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
    // The compaction waits in an event loop: a second close meanwhile is the same close.
    if (m_closing) {
        event->ignore();
        return;
    }
    const QScopedValueRollback closing(m_closing, true);
    guarded([this] { FormClose(); });
    event->accept();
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
    if (const std::optional<orv::GenerationFilters> filters = orv::RestoreFilters(adoConnData)) {
        cbCommonOnly->setChecked(filters->commonOnly);
        setWantedElements(filters->wantedElements);
        m_moreFilters = *filters;
    }
}

// --- judging a name ------------------------------------------------------------

void TFName::setWantedElements(const QStringList &elements)
{
    for (int i = 0; i < 5; ++i)
        cbElements[size_t(i)]->setChecked(elements.contains(orv::elementNames().at(i)));
}

orv::GenerationFilters TFName::generationFilters() const
{
    orv::GenerationFilters f = m_moreFilters;
    f.commonOnly = cbCommonOnly->isChecked();
    f.wantedElements = wantedElements();
    return f;
}

void TFName::moreFiltersClick()
{
    orv::FiltersDialog dialog(this);
    dialog.setFilters(m_moreFilters);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_moreFilters = dialog.filters(m_moreFilters);
    // Stored at once, so a block list edited without a run is kept too.
    try {
        orv::SaveFilters(adoConnData, generationFilters());
    } catch (const orv::DatabaseError &) {
        // A file the window cannot write to: the next run tries again.
    }
}

QStringList TFName::wantedElements() const
{
    QStringList out;
    for (int i = 0; i < 5; ++i)
        if (cbElements[size_t(i)]->isChecked())
            out << orv::elementNames().at(i);
    return out;
}

bool TFName::fiveGridsInScore() const
{
    return m_analysisPanel && m_analysisPanel->weighsFiveGrids();
}

void TFName::showAnalysis()
{
    if (!ADOQuery2.hasCurrentRow()) {
        m_analysisPanel->showName(adoConnData, QString(), QString(), QString(), wantedElements());
        return;
    }
    const orv::CandidateRow row = ADOQuery2.currentRow();
    m_analysisPanel->showName(adoConnData, orv::TrimSurname(suiEdit1->text()), row.name, row.py, wantedElements());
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
    // Nothing changes unless the file can be written and the surname is one
    // the dictionary knows: a run would replace the stored surname.
    if (m_readOnly) {
        m_dialogs->showProblem(orv::readOnlyDataFileMessage(m_dataFile), QString());
        suiButton1->setEnabled(true);
        return;
    }
    suiEdit1Exit();
    bool knownSurname = false;
    try {
        if (!adoConnData.isOpen())
            openConnection();
        knownSurname = orv::IsKnownSurname(adoConnData, suiEdit1->text());
    } catch (...) {
        suiButton1->setEnabled(true);
        throw;
    }
    if (!knownSurname) {
        m_dialogs->inform(QString::fromUtf16(orv::BadSurnameMessage));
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
    request.nameReadingsOnly = cbNameReading->isChecked();
    request.filters = generationFilters();
    request.fiveGridsInScore = fiveGridsInScore();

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
    callbacks.progress = [this](qint64 written, qint64 expected) { pbGeneration->report(written, expected); };
    callbacks.stopRequested = [this] { return FStopRequested; };
    callbacks.statementFailed = [this](const QString &message) { m_dialogs->inform(message); };

    DataSource1->setEnabled(false);
    ADOQuery2.close();
    FGenerating = true;
    m_searchedText.clear();
    pbGeneration->start();
    auto reopen = [this] {
        ADOQuery2.setSql(u"select * from tName order by Name,py"_s);
        ADOQuery2.open();
    };
    auto finish = [this] {
        FGenerating = false;
        pbGeneration->finish();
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
        const orv::GenerationResult result = orv::Generate(adoConnData, request, callbacks);
        reopen();
        showCount(result.stopped ? u"已中断，共 %1 个名字"_s : u"共 %1 个名字"_s);
        suiDBGrid1->setFocus();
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
    drawCell(painter, option, index, index.data(Qt::DisplayRole).toString(), false);
}

// Fills the cell and writes its text, from the top-left corner for a mark or
// with the grid's small inset otherwise. The current cell is green while the
// grid has the focus and yellow when it has not; a chosen row's yellow and
// a mark's colour go over that, so only chosen rows are yellow end to end.
void TFName::drawCell(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index,
                      const QString &text, bool atCorner)
{
    const bool current = option.state & QStyle::State_Selected;
    const bool focused = current && suiDBGrid1->hasFocus();
    const QVariant chosen = index.data(Qt::BackgroundRole);
    const QVariant mark = index.data(Qt::ForegroundRole);
    QColor background = option.palette.base().color();
    if (chosen.isValid())
        background = chosen.value<QBrush>().color();
    else if (current)
        background = focused ? orv::skin::FocusedCellColor : orv::skin::SelectedCellColor;
    QColor foreground = Qt::black;
    if (mark.isValid())
        foreground = mark.value<QBrush>().color();
    else if (focused && !chosen.isValid())
        foreground = Qt::white;
    painter->save();
    painter->fillRect(option.rect, background);
    painter->setPen(foreground);
    painter->setFont(option.font);
    const QRect textRect = atCorner ? option.rect : option.rect.adjusted(2, 2, 0, 0);
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    painter->restore();
}

void TFName::suiDBGrid1DrawColumnCell(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index)
{
    // The marks are drawn whether or not the view is at its end.
    if (!index.data(orv::CandidateModel::AtCornerRole).toBool()) {
        defaultDrawColumnCell(painter, option, index); // a chosen row's yellow comes with the cell
        return;
    }
    drawCell(painter, option, index, index.data(orv::CandidateModel::DrawnTextRole).toString(), true);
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
    // An open analysis panel follows the click, whatever the details do.
    const auto panel = qScopeGuard([this] {
        if (m_analysisPanel && m_analysisPanel->isVisible())
            guarded([this] { showAnalysis(); });
    });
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
        // One line per dictionary row; an empty remark is an empty line, the
        // first one too.
        suiMemo1->setPlainText(orv::remarkLines(ADOQuery3, row.name).join(u'\n'));
    } catch (...) {
    }
}

void TFName::suiDBGrid1DblClick()
{
    if (!ADOQuery2.hasCurrentRow())
        return;
    if (m_readOnly) {
        m_dialogs->showProblem(orv::readOnlyDataFileMessage(m_dataFile), QString());
        return;
    }
    if (orv::currentRowGone(ADOQuery2)) {
        // Another copy emptied or refilled tName: say so and show what it holds.
        m_dialogs->inform(u"候选名单已经被另一个 Orvasel 窗口清空或重新生成，这里显示的名单已经过时，"
                          "刚才的名字没有选中。现在显示数据文件里的名单。"_s);
        openCandidates([this] { ADOQuery2.open(); });
        return;
    }
    const std::optional<QString> given = orv::toggleChosen(ADOQuery2);
    if (!given)
        return;
    const QString fullName = Edit1->text();
    // Edited as typing would, so the memo keeps its undo history: a chosen
    // name is added at the end, an un-chosen one leaves with its last line.
    const QString text = Memo2->toPlainText();
    QTextCursor cursor(Memo2->document());
    if (ADOQuery2.currentRow().flag) {
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(orv::appendShortlistLine(text, fullName).mid(text.size()));
    } else if (const std::optional<QString> without = orv::removeLastShortlistLine(text, fullName)) {
        cursor.select(QTextCursor::Document);
        cursor.insertText(*without);
    }
    // Written whole through a temporary file: a failure keeps the file as it
    // was, and the close offers to write the memo again or elsewhere.
    m_shortlistUnsaved = true;
    orv::writeShortlist(m_shortlistFile, Memo2->toPlainText());
    m_shortlistUnsaved = false;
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
    showCount(u"共 %1 个名字"_s);
}

void TFName::showCount(const QString &pattern)
{
    lStatus->setText(pattern.arg(QLocale(QLocale::Chinese, QLocale::China).toString(ADOQuery2.rowCount())));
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
    m_searchedText.clear();
    openCandidates([this] { orv::searchCandidates(ADOQuery2, Edit4->text()); });
    m_searchedText = Edit4->text();
    showCount(u"找到 %1 个名字"_s);
    if (ADOQuery2.isActive() && ADOQuery2.isEmpty())
        m_dialogs->inform(u"没有找到含有“%1”的名字。"_s.arg(Edit4->text()));
}
void TFName::CheckBox1Click()
{
    // Off while off changes nothing; otherwise the filtering goes off and on
    // again, which reopens the view on its first row.
    if (!CheckBox1->isChecked() && !ADOQuery2.chosenOnly())
        return;
    openCandidates([this] { ADOQuery2.setFilter(CheckBox1->isChecked() ? u"Flag=true"_s : QString()); });
    showCount(ADOQuery2.chosenOnly() ? u"已选中 %1 个名字"_s : u"共 %1 个名字"_s);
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
void TFName::N8Click()
{
    sortCandidates(orv::SortKey::Score);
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
    // A page set for it in the settings opens in the browser; otherwise the
    // program's own panel.
    const QUrl address = orv::WebAddresses::birthCharacters();
    if (!address.isEmpty()) {
        OpenInSystemBrowser(address);
        return;
    }
    orv::BirthTimePanel *panel = birthPanel();
    panel->show();
    panel->raise();
    panel->activateWindow();
}

orv::BirthTimePanel *TFName::birthPanel()
{
    if (!m_birthPanel) {
        m_birthPanel = new orv::BirthTimePanel(&adoConnData, [this](const auto &step) { return guarded(step); }, this);
        m_birthPanel->move(geometry().center() - m_birthPanel->rect().center());
        // 按此五行取名: the next run wants the suggested elements.
        connect(m_birthPanel, &orv::BirthTimePanel::wantedElementsChosen, this,
                [this](const QStringList &elements) { setWantedElements(elements); });
    }
    return m_birthPanel;
}

// Our own panel, unless the settings send the analysis to a web page.
void TFName::suiButton6Click()
{
    const QString given = ADOQuery2.hasCurrentRow() ? ADOQuery2.currentRow().name : QString();
    const QUrl address = orv::WebAddresses::nameAnalysis(suiEdit1->text(), given);
    if (!address.isEmpty()) {
        if (ADOQuery2.rowCount() > 0)
            OpenInSystemBrowser(address);
        return;
    }
    if (!m_analysisPanel)
        m_analysisPanel = new orv::AnalysisPanel(this);
    showAnalysis();
    m_analysisPanel->show();
    m_analysisPanel->raise();
    m_analysisPanel->activateWindow();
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
