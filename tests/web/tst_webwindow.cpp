#include "TestSupport.h"
#include "WebTestSupport.h"

#include "CandidateView.h"
#include "Skin.h"
#include "UName.h"
#include "WebAddresses.h"
#include "WebPages.h"

#include <QAction>
#include <QDesktopServices>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWebEngineView>

using namespace Qt::StringLiterals;
using namespace orv;
using namespace webtest;

namespace {

// Stands in for the desktop's web browser.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QStringList opened;
public slots:
    void open(const QUrl &url) { opened << QString::fromLatin1(url.toEncoded()); }
};

// Every address of these tests starts here (set by the test main).
const QString Base = u"http://127.0.0.1:9"_s;

} // namespace

class TestWebWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<TFName> start(ScriptedDialogs &dialogs)
    {
        const QString data = m_dir->filePath(u"data.db"_s);
        makeDataFile(data);
        return std::make_unique<TFName>(data, m_dir->filePath(u"orvasel.txt"_s), &dialogs);
    }

    std::unique_ptr<QTemporaryDir> m_dir;

private slots:
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }

    void startsOfflineQuietly()
    {
        ScriptedDialogs dialogs;
        auto w = start(dialogs);
        QVERIFY(isSilent(w->WebBrowser3));
        for (QWebEngineView *v : {w->WebBrowser1, w->yahoo, w->baidu, w->google})
            QVERIFY(!isSilent(v));

        w->show();
        const QList<std::pair<SearchPage, QWebEngineView *>> tabs = {
            {SearchPage::Yahoo, w->yahoo}, {SearchPage::Baidu, w->baidu},
            {SearchPage::Google, w->google}, {SearchPage::So, w->WebBrowser3}};
        for (const auto &[page, view] : tabs) {
            QVERIFY(waitUntil([&] { return view->url() == WebAddresses::startPage(page); }));
            // Nothing answers there: the tab shows the engine's own error page.
            QVERIFY(waitUntil([&] { return evaluate(*view, u"document.body && document.body.className"_s) == u"neterror"_s; }));
        }
        // The strip's page did not come either: the strip shows its fragment.
        QVERIFY(waitUntil([&] { return holdsFallback(bodyHtml(*w->WebBrowser1)); }));
        QVERIFY(scrollBarsHidden(*w->WebBrowser1));
        QCOMPARE(dialogs.shown.size(), 0);
    }

    void searchPagesFollowTheChosenName()
    {
        ScriptedDialogs dialogs;
        auto w = start(dialogs);
        w->NavigateSearchPages(u"子&#"_s, u"张子&#"_s);
        const QString name = u"%E5%AD%90%26%23"_s;
        QVERIFY(waitUntil([&] { return w->yahoo->url().toString(QUrl::FullyEncoded) == Base + u"/search?p="_s + name; }));
        QVERIFY(waitUntil([&] { return w->baidu->url().toString(QUrl::FullyEncoded) == Base + u"/s?wd="_s + name; }));
        QVERIFY(waitUntil([&] { return w->google->url().toString(QUrl::FullyEncoded) == Base + u"/search?from=quorvel&hl=zh-CN&q="_s + name; }));
        QVERIFY(waitUntil([&] {
            return w->WebBrowser3->url().toString(QUrl::FullyEncoded) == Base + u"/so/search.asp?hl=zh-CN&q=%E5%BC%A0"_s + name;
        }));
        QCOMPARE(dialogs.shown.size(), 0);
    }

    void commandsOpenTheirPage_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("candidate");
        QTest::addColumn<QString>("opened"); // empty: nothing is opened

        auto row = [](const char *name, const char *command, bool candidate, const QString &opened) {
            QTest::newRow(name) << QString::fromLatin1(command) << candidate << opened;
        };
        row("popularity", "suiButton5", true, Base + u"/so/search.asp?hl=zh-CN&q=%E5%BC%A0%E5%AD%90%E6%B6%B5"_s);
        row("popularity, empty grid", "suiButton5", false, Base + u"/so/search.asp?hl=zh-CN&q=%E5%BC%A0%E5%AD%90%E6%B6%B5"_s);
        row("five grids", "suiButton6", true, Base + u"/bai/name.asp?XName=%E5%BC%A0&name1=%E5%AD%90&name2=%E6%B6%B5"_s);
        row("five grids, empty grid", "suiButton6", false, QString());
        // The birth-time panel is our own: no page opens.
        row("birth time", "suiButton8", true, QString());
        row("birth time, empty grid", "suiButton8", false, QString());
        row(".com", "N7", true, Base + u"/cgi-bin/checkdomain.pl?domain=zi%20han.com"_s);
        row(".com, empty grid", "N7", false, QString());
        row(".cn", "cn1", true, Base + u"/cgi-bin/checkdomain.pl?domain=zi%20han.cn"_s);
        row(".cn, empty grid", "cn1", false, QString());
    }
    void commandsOpenTheirPage()
    {
        QFETCH(QString, command);
        QFETCH(bool, candidate);
        QFETCH(QString, opened);

        ScriptedDialogs dialogs;
        auto w = start(dialogs);
        if (candidate) {
            w->execute(u"insert into tName(Name, PY, YD, py1) values(?, ?, ?, ?)"_s,
                       {u"子涵"_s, u"zǐ hán"_s, u"32"_s, u" zi han \t"_s});
            w->ADOQuery2.open();
            QCOMPARE(w->ADOQuery2.rowCount(), 1);
        }
        w->suiEdit1->setText(u"张"_s);
        w->Edit1->setText(u"张子涵"_s);

        UrlCatcher browser;
        QDesktopServices::setUrlHandler(u"http"_s, &browser, "open");
        if (auto *button = w->findChild<QPushButton *>(command))
            button->click();
        else if (auto *item = w->findChild<QAction *>(command))
            item->trigger();
        else
            QFAIL("no such command");
        QDesktopServices::unsetUrlHandler(u"http"_s);

        QCOMPARE(browser.opened, opened.isEmpty() ? QStringList() : QStringList{opened});
        QCOMPARE(dialogs.shown.size(), 0);
    }
};

ORVASEL_GUI_TEST_MAIN(TestWebWindow)
#include "tst_webwindow.moc"
