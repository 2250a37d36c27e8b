// The web look-ups on their own: the search tabs follow a chosen name, and the
// look-ups for the current candidate go to the system browser, none on an
// empty list. No page leaves this machine (see the test main).
#include "TestSupport.h"

#include "Session.h"
#include "WebAddresses.h"
#include "WebLookups.h"

#include <QDesktopServices>
#include <QTemporaryDir>
#include <QWebEngineView>

using namespace Qt::StringLiterals;
using orv::SearchPage;
namespace WebAddresses = orv::WebAddresses;

class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened << url; }
};

class TestWebLookups : public QObject
{
    Q_OBJECT

private slots:
    void searchTabsFollowTheChosenName()
    {
        QWidget page;
        QWebEngineView strip(&page), yahoo(&page), baidu(&page), google(&page), so(&page);
        page.show(); // a shown tab goes to its start page at once
        orv::WebLookups web({&strip, &yahoo, &baidu, &google, &so});
        web.navigateSearchPages(u"子"_s, u"张子"_s);
        const std::pair<SearchPage, QWebEngineView *> tabs[] = {
            {SearchPage::Yahoo, &yahoo}, {SearchPage::Baidu, &baidu}, {SearchPage::Google, &google}, {SearchPage::So, &so}};
        for (const auto &[tab, view] : tabs)
            QTRY_COMPARE_WITH_TIMEOUT(view->url(), WebAddresses::searchPage(tab, u"子"_s, u"张子"_s), 30000);
        web.navigateStartPages();
        for (const auto &[tab, view] : tabs)
            QTRY_COMPARE_WITH_TIMEOUT(view->url(), WebAddresses::startPage(tab), 30000);
    }

    void lookUpsOfTheCurrentCandidate_data()
    {
        QTest::addColumn<bool>("candidate");
        QTest::newRow("a candidate") << true;
        QTest::newRow("an empty list") << false;
    }
    void lookUpsOfTheCurrentCandidate()
    {
        QFETCH(bool, candidate);
        QTemporaryDir dir;
        makeDataFile(dir.filePath(u"data.db"_s));
        ScriptedDialogs dialogs;
        orv::Session session(dir.filePath(u"data.db"_s), dir.filePath(u"orvasel.txt"_s), &dialogs);
        session.openConnection();
        if (candidate)
            session.db.exec(u"INSERT INTO tName(Name,PY,py1) VALUES('子涵','zǐhán','zihan')"_s);
        session.candidates.setQuery(orv::CandidateQuery());
        session.candidates.open();

        QWidget page;
        QWebEngineView strip(&page), yahoo(&page), baidu(&page), google(&page), so(&page);
        page.show(); // a shown tab goes to its start page at once
        orv::WebLookups web({&strip, &yahoo, &baidu, &google, &so});
        UrlCatcher browser;
        QDesktopServices::setUrlHandler(u"http"_s, &browser, "open");
        web.checkComDomain(session.candidates);
        web.checkCnDomain(session.candidates);
        web.searchPopularity(u"张子涵"_s);
        QDesktopServices::unsetUrlHandler(u"http"_s);

        QList<QUrl> expected;
        if (candidate)
            expected << WebAddresses::comDomainCheck(u"zihan"_s) << WebAddresses::cnDomainCheck(u"zihan"_s);
        expected << WebAddresses::popularitySearch(u"张子涵"_s);
        QCOMPARE(browser.opened, expected);
        QCOMPARE(dialogs.shown.size(), 0);
    }
};

ORVASEL_GUI_TEST_MAIN(TestWebLookups)
#include "tst_weblookups.moc"
