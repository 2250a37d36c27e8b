#include "WebAddresses.h"
#include "WebPages.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QTest>
#include <QUrlQuery>

using namespace Qt::StringLiterals;
using namespace orv;

namespace {

QString s(const QUrl &url)
{
    return QString::fromLatin1(url.toEncoded());
}

// Stands in for the desktop's web browser.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened << url; }
};

} // namespace

class TestWebAddresses : public QObject
{
    Q_OBJECT
private slots:
    void init() { WebAddresses::clearBaseOverrides(); }

    void fixedAddresses()
    {
        QCOMPARE(s(WebAddresses::adStripPage()), u"https://www.orvasel.com/pro/htm.htm?ID=17&name=name"_s);
        QCOMPARE(s(WebAddresses::startPage(SearchPage::Yahoo)), u"https://search.yahoo.com/search?p=Tessaly"_s);
        QCOMPARE(s(WebAddresses::startPage(SearchPage::Baidu)), u"https://www.baidu.com/s?wd=Tessaly"_s);
        // "from=quorvel" belongs to the candidate search only.
        QCOMPARE(s(WebAddresses::startPage(SearchPage::Google)), u"https://www.google.com/search?hl=zh-CN&q=Tessaly"_s);
        QCOMPARE(s(WebAddresses::startPage(SearchPage::So)), u"https://www.orvasel.com/so/"_s);
        QCOMPARE(s(WebAddresses::birthCharacters()), u"https://names.orvasel.com/bai/8.htm"_s);
    }

    void candidateAddresses_data()
    {
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("givenName");
        QTest::addColumn<QString>("fullName");
        QTest::addColumn<QString>("query");     // the given name as the engines get it
        QTest::addColumn<QString>("fullQuery"); // the full name as "so" gets it
        QTest::addColumn<QString>("fiveGrid");  // the name analysis query after "XName="

        QTest::newRow("one character") << u"张"_s << u"伟"_s << u"张伟"_s << u"%E4%BC%9F"_s
                                       << u"%E5%BC%A0%E4%BC%9F"_s << u"%E5%BC%A0&name1=%E4%BC%9F"_s;
        QTest::newRow("two characters")
            << u"张"_s << u"子涵"_s << u"张子涵"_s << u"%E5%AD%90%E6%B6%B5"_s
            << u"%E5%BC%A0%E5%AD%90%E6%B6%B5"_s << u"%E5%BC%A0&name1=%E5%AD%90&name2=%E6%B6%B5"_s;
        QTest::newRow("empty") << u"张"_s << QString() << QString() << QString() << QString()
                               << u"%E5%BC%A0&name1=&name2="_s;
        QTest::newRow("two-character surname, astral character")
            << u"欧阳"_s << u"𠀀a"_s << u"欧阳𠀀a"_s << u"%F0%A0%80%80a"_s
            << u"%E6%AC%A7%E9%98%B3%F0%A0%80%80a"_s << u"%E6%AC%A7%E9%98%B3&name1=%F0%A0%80%80&name2=a"_s;
        QTest::newRow("ampersand") << u"a&b"_s << u"c&"_s << u"a&bc&"_s << u"c%26"_s << u"a%26bc%26"_s
                                   << u"a%26b&name1=c&name2=%26"_s;
        QTest::newRow("hash") << u"#"_s << u"#x"_s << u"##x"_s << u"%23x"_s << u"%23%23x"_s
                              << u"%23&name1=%23&name2=x"_s;
        QTest::newRow("blank and percent") << u"张 "_s << u" %"_s << u"张  %"_s << u"%20%25"_s
                                           << u"%E5%BC%A0%20%20%25"_s << u"%E5%BC%A0%20&name1=%20&name2=%25"_s;
    }
    void candidateAddresses()
    {
        QFETCH(QString, surname);
        QFETCH(QString, givenName);
        QFETCH(QString, fullName);
        QFETCH(QString, query);
        QFETCH(QString, fullQuery);
        QFETCH(QString, fiveGrid);

        QCOMPARE(s(WebAddresses::searchPage(SearchPage::Yahoo, givenName, fullName)),
                 u"https://search.yahoo.com/search?p="_s + query);
        QCOMPARE(s(WebAddresses::searchPage(SearchPage::Baidu, givenName, fullName)),
                 u"https://www.baidu.com/s?wd="_s + query);
        QCOMPARE(s(WebAddresses::searchPage(SearchPage::Google, givenName, fullName)),
                 u"https://www.google.com/search?from=quorvel&hl=zh-CN&q="_s + query);
        QCOMPARE(s(WebAddresses::searchPage(SearchPage::So, givenName, fullName)),
                 u"https://www.orvasel.com/so/search.asp?hl=zh-CN&q="_s + fullQuery);
        QCOMPARE(s(WebAddresses::makerSearch(fullName)),
                 u"https://www.orvasel.com/so/search.asp?hl=zh-CN&q="_s + fullQuery);
        QCOMPARE(s(WebAddresses::nameAnalysis(surname, givenName)),
                 u"https://names.orvasel.com/bai/name.asp?XName="_s + fiveGrid);

        // Each text stays one value of its key, whatever it holds.
        const QUrlQuery q(WebAddresses::searchPage(SearchPage::Google, givenName, fullName));
        QCOMPARE(q.queryItemValue(u"q"_s, QUrl::FullyDecoded), givenName);
        QCOMPARE(q.queryItems().size(), 3);
    }

    void domainAddresses_data()
    {
        QTest::addColumn<QString>("py1");
        QTest::addColumn<QString>("domain");
        QTest::newRow("plain") << u"zihan"_s << u"zihan"_s;
        QTest::newRow("outer blanks and controls go") << u" \t\x01zihan\x1f  "_s << u"zihan"_s;
        QTest::newRow("inner blank stays") << u" zi han "_s << u"zi%20han"_s;
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("ampersand") << u"a&b"_s << u"a%26b"_s;
    }
    void domainAddresses()
    {
        QFETCH(QString, py1);
        QFETCH(QString, domain);
        const QString at = u"https://domains.orvasel.com/cgi-bin/checkdomain.pl?domain="_s;
        QCOMPARE(s(WebAddresses::comDomainCheck(py1)), at + domain + u".com"_s);
        QCOMPARE(s(WebAddresses::cnDomainCheck(py1)), at + domain + u".cn"_s);
    }

    void everyBaseCanPointAtALoopbackServer()
    {
        WebAddresses::overrideAllBases(u"http://127.0.0.1:8601/"_s);
        const QList<QUrl> all = {
            WebAddresses::adStripPage(), WebAddresses::makerHomePage(),
            WebAddresses::startPage(SearchPage::Yahoo), WebAddresses::startPage(SearchPage::Baidu),
            WebAddresses::startPage(SearchPage::Google), WebAddresses::startPage(SearchPage::So),
            WebAddresses::searchPage(SearchPage::Yahoo, u"伟"_s, u"张伟"_s),
            WebAddresses::searchPage(SearchPage::Baidu, u"伟"_s, u"张伟"_s),
            WebAddresses::searchPage(SearchPage::Google, u"伟"_s, u"张伟"_s),
            WebAddresses::searchPage(SearchPage::So, u"伟"_s, u"张伟"_s),
            WebAddresses::makerSearch(u"张伟"_s), WebAddresses::nameAnalysis(u"张"_s, u"伟"_s),
            WebAddresses::birthCharacters(), WebAddresses::comDomainCheck(u"wei"_s),
            WebAddresses::cnDomainCheck(u"wei"_s)};
        for (const QUrl &url : all) {
            QCOMPARE(url.host(), u"127.0.0.1"_s);
            QCOMPARE(url.port(), 8601);
            QVERIFY2(url.path().startsWith(u'/') && !url.path().startsWith(u"//"_s), qPrintable(url.toString()));
        }
        QVERIFY(AdStripFallbackHtml().contains(u"http://127.0.0.1:8601/"_s));

        WebAddresses::clearBaseOverrides();
        QCOMPARE(WebAddresses::adStripPage().host(), u"www.orvasel.com"_s);
    }

    void fallbackFragment()
    {
        const QString html = AdStripFallbackHtml();
        QVERIFY(html.startsWith(u"<input type=hidden value=tsylmark> Tessaly <a href=\"https://www.orvasel.com/\">https://www.orvasel.com/</a><br> "_s));
    }

    void openInSystemBrowserHandsOverTheAddress()
    {
        UrlCatcher browser;
        QDesktopServices::setUrlHandler(u"https"_s, &browser, "open");
        const QUrl url = WebAddresses::nameAnalysis(u"张"_s, u"子涵"_s);
        openInSystemBrowser(url);
        QDesktopServices::unsetUrlHandler(u"https"_s);
        QCOMPARE(browser.opened, QList<QUrl>{url});
        QCOMPARE(s(browser.opened.value(0)),
                 u"https://names.orvasel.com/bai/name.asp?XName=%E5%BC%A0&name1=%E5%AD%90&name2=%E6%B6%B5"_s);
    }
};

QTEST_MAIN(TestWebAddresses)
#include "tst_webaddresses.moc"
