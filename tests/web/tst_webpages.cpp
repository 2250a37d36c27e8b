/*
 * Drives AdStrip, SearchPages and the silent-view setup against local test servers and checks what
 * the embedded web views end up showing. The strip tests build a Strip fixture and point the Maker
 * base at a LoopbackServer or at a refused port. They then call navigate and wait for the checked
 * signal, whose first argument tells whether the page was replaced by the fallback fragment. The
 * search test loads start and search pages into four views and reads back the request paths the
 * server received. cleanup clears base overrides after every test function, so no override reaches
 * the next one.
 */
#include "AdStrip.h"
#include "LoopbackServer.h"
#include "WebTestSupport.h"
#include "WebAddresses.h"
#include "WebPages.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWebEngineView>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace orv;
using namespace std::chrono_literals;
using namespace webtest;

namespace {

// A port on which nothing listens: the connection is refused at once.
quint16 closedPort()
{
    // Binds and releases the first free port from 8800 to 8899; after close nothing of this test
    // listens there, so a connection to it is refused.
    QTcpServer probe;
    for (quint16 port = 8800; port < 8900; ++port)
        if (probe.listen(QHostAddress::LocalHost, port)) {
            probe.close();
            return port;
        }
    // Zero when every port in the range is taken; the caller still builds an address from it.
    return 0;
}

// Path the strip requests under the Maker base; the server serves the row's page there, and the
// request log must hold exactly this path.
const QByteArray StripTarget = "/orvasel/tips.html";

// Members are built in declaration order, so the view exists before the strip and the strip before
// the spy that watches it.
struct Strip
{
    QWebEngineView view;
    AdStrip strip{&view};
    QSignalSpy checked{&strip, &AdStrip::checked};

    Strip()
    {
        view.resize(600, 80);
        view.show();
        // As the window binds it: every completed document passes the check.
        QObject::connect(&view, &QWebEngineView::loadFinished, &strip, [this] { strip.documentComplete(); });
    }
    // Waits for at least count checks, so a second check can be awaited after the first one.
    bool waitChecked(int count = 1) { return waitUntil([&] { return checked.size() >= count; }); }
};

} // namespace

class TestWebPages : public QObject
{
    Q_OBJECT
private slots:
    // QTest runs this after every test function, failed ones included, so an overridden Maker base
    // never reaches the next test.
    void cleanup() { WebAddresses::clearBaseOverrides(); }

    void stripKeepsTheMakersPageOnly_data()
    {
        QTest::addColumn<QByteArray>("page"); // empty: nothing answers at that address
        QTest::addColumn<bool>("replaced");

        // A marker anywhere in the body, whether in text, an attribute or a comment, keeps the
        // page; the rows below show that a marker only in the head or in another letter case does
        // not.
        QTest::newRow("marker in the text") << "<html><head><title>ad</title></head><body><p>ad tsylmark</p></body></html>"_ba << false;
        QTest::newRow("marker in an attribute") << "<body><div data-x=\"tsylmark\">ad</div></body>"_ba << false;
        QTest::newRow("marker in a comment") << "<body><!--tsylmark-->ad</body>"_ba << false;
        QTest::newRow("no marker") << "<body><p>ad</p></body>"_ba << true;
        QTest::newRow("marker only in the head")
            << "<html><head><title>tsylmark</title><meta name=\"k\" content=\"tsylmark\"></head><body>ad</body></html>"_ba << true;
        QTest::newRow("marker in another letter case") << "<body>TSYLMARK Tsylmark tsylMark</body>"_ba << true;
        // An empty page makes the test point the base at closedPort, so the load fails and the
        // fallback must appear.
        QTest::newRow("unreachable page") << QByteArray() << true;
    }
    void stripKeepsTheMakersPageOnly()
    {
        QFETCH(QByteArray, page);
        QFETCH(bool, replaced);

        LoopbackServer server;
        QVERIFY(server.isListening());
        server.setPage(StripTarget, page);
        // A refused local port makes the load fail outright instead of returning an empty document
        // from the server.
        WebAddresses::overrideBase(WebService::Maker,
                                   page.isEmpty() ? u"http://127.0.0.1:%1"_s.arg(closedPort()) : server.base());

        Strip s;
        s.strip.navigate();
        QVERIFY(s.waitChecked());
        QCOMPARE(s.checked.first().first().toBool(), replaced);
        // With a refused port the server sees nothing, so the request log is checked only when the
        // server served the page.
        if (!page.isEmpty())
            QCOMPARE(server.requests(), QList<QByteArray>{StripTarget});

        const QString body = bodyHtml(s.view);
        QCOMPARE(holdsFallback(body), replaced);
        if (!replaced)
            QVERIFY2(page.contains(body.toUtf8()), qPrintable(body));
        QVERIFY(scrollBarsHidden(s.view));

        // The fragment carries the marker: the next check keeps it.
        if (replaced) {
            // A manual call runs one more check, this time on the fallback itself; true means a
            // check was started.
            QVERIFY(s.strip.documentComplete());
            QVERIFY(s.waitChecked(2));
            QCOMPARE(s.checked.at(1).first().toBool(), false);
            QCOMPARE(bodyHtml(s.view), body);
        }
    }

    void programsOwnPageStaysInTheStrip()
    {
        // The default strip page comes from the program's resources: no network.
        Strip s;
        s.strip.navigate();
        QVERIFY(s.waitChecked());
        QCOMPARE(s.view.url(), QUrl(u"qrc:/orvasel/tips.html"_s));
        // The resource page passes the check, so the first report is false and nothing is
        // replaced.
        QCOMPARE(s.checked.first().first().toBool(), false);
        const QString body = bodyHtml(s.view);
        QVERIFY2(body.contains(u"起名小贴士"_s) && !holdsFallback(body), qPrintable(body));
        QVERIFY(scrollBarsHidden(s.view));
    }

    void busyStripChangesNothing()
    {
        // The flag makes a server that never answers, which keeps the /slow load pending while the
        // check is attempted.
        LoopbackServer silent(true);
        QVERIFY(silent.isListening());
        QWebEngineView view;
        view.resize(600, 80);
        view.show();
        AdStrip strip(&view);
        QSignalSpy checked(&strip, &AdStrip::checked);
        QSignalSpy loaded(&view, &QWebEngineView::loadFinished);

        // The tall div makes the page scroll, so hiding the scroll bars would show up as a change.
        view.setHtml(u"<body><p>no marker here</p><div style=\"height:900px\"></div></body>"_s);
        QVERIFY(loaded.wait(Patience));
        view.load(QUrl(silent.base() + u"/slow"_s));
        QVERIFY(waitUntil([&] { return view.page()->isLoading(); }));

        // While another load is in progress, documentComplete refuses: it returns false and emits
        // nothing.
        QVERIFY(!strip.documentComplete());
        // Two round trips to the page: any change the check had started is done by now.
        evaluate(view, u"0"_s);
        QCOMPARE(bodyHtml(view), u"<p>no marker here</p><div style=\"height:900px\"></div>"_s);
        QVERIFY(!scrollBarsHidden(view));
        QCOMPARE(checked.size(), 0);
        view.stop();
    }

    void pageThatNeverAnswersGetsTheFallback()
    {
        LoopbackServer silent(true);
        QVERIFY(silent.isListening());
        WebAddresses::overrideBase(WebService::Maker, silent.base());

        Strip s;
        // A short timeout makes the strip give up on the silent server; the fallback must appear
        // and the pending load must be stopped.
        s.strip.setLoadTimeout(300ms);
        s.strip.navigate();
        QVERIFY(s.waitChecked());
        QCOMPARE(s.checked.first().first().toBool(), true);
        QVERIFY(holdsFallback(bodyHtml(s.view)));
        QVERIFY(!s.view.page()->isLoading());
    }

    void searchPagesGoWhereTheyAreSent()
    {
        LoopbackServer server;
        QVERIFY(server.isListening());
        // All service bases point at the one server, so every request from the four views lands in
        // its log.
        WebAddresses::overrideAllBases(server.base());

        QWebEngineView yahoo, baidu, google, so;
        SearchPages pages(&yahoo, &baidu, &google, &so);
        const QList<std::pair<SearchPage, QWebEngineView *>> views = {
            {SearchPage::Yahoo, &yahoo}, {SearchPage::Baidu, &baidu}, {SearchPage::Google, &google}, {SearchPage::So, &so}};

        // A hidden tab waits: nothing goes over the wire until it is shown.
        pages.navigateStartPages();
        QTest::qWait(500);
        // Half a second with no request shows that the start pages wait while the views are
        // hidden.
        QCOMPARE(server.requests(), QList<QByteArray>());
        for (const auto &[page, view] : views) {
            QVERIFY(view->url().isEmpty());
            view->show();
            QVERIFY(waitUntil([&] { return view->url() == WebAddresses::startPage(page); }));
        }
        // One start page per view gives four requests.
        QVERIFY(waitUntil([&] { return server.requests().size() >= 4; }));

        // The first argument is the given name and the second the full name; only the last engine
        // searches the full name, quoted by %22 with its space as %20, and & and # are escaped as
        // %26 and %23.
        pages.navigateSearchPages(u"子&#"_s, u"张 子&#"_s);
        for (const auto &[page, view] : views)
            QVERIFY(waitUntil([&] { return view->url() == WebAddresses::searchPage(page, u"子&#"_s, u"张 子&#"_s); }));
        // What went over the wire keeps each name whole inside its value.
        const QList<QByteArray> expected = {"/search?p=%E5%AD%90%26%23", "/s?wd=%E5%AD%90%26%23",
                                            "/search?from=quorvel&hl=zh-CN&q=%E5%AD%90%26%23",
                                            "/s?wd=%22%E5%BC%A0%20%E5%AD%90%26%23%22"};
        // The views load in parallel, so only the presence of each path is checked; on failure the
        // message lists every request.
        QVERIFY2(waitUntil([&] {
                     return std::all_of(expected.begin(), expected.end(),
                                        [&](const QByteArray &t) { return server.requests().contains(t); });
                 }),
                 server.requests().join(' ').constData());
    }

    void silentPageShowsNoDialog()
    {
        QWebEngineView view;
        makeSilent(&view);
        QVERIFY(isSilent(&view));
        view.show();

        // A dialog of the page would be modal; note and close any that appears.
        QStringList dialogs;
        // A modal dialog runs its own event loop, so this timer still fires while a dialog is open
        // and can record its title and close it.
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                dialogs << modal->windowTitle();
                modal->close();
            }
        });
        watch.start(20);

        view.setHtml(u"<body><script>var c = confirm('c'); var p = prompt('p', 'd'); alert('a');"
                     "console.log('noise'); document.title = 'done ' + c + ' ' + p;</script></body>"_s);
        // The title appears only after the script has passed confirm, prompt and alert; false and
        // null are the results when those calls get no answer from a user.
        QVERIFY(waitUntil([&] { return view.title() == u"done false null"_s; }));
        QCOMPARE(dialogs, QStringList());
    }
};

QTEST_MAIN(TestWebPages)
#include "tst_webpages.moc"
