/*
 * Checks how WebAddresses builds each address the program opens: the fixed pages, the engine
 * searches on the given name, the quoted full-name search, the name-analysis template and the two
 * domain lookups, including how text is percent-encoded into a query. init clears any base
 * override and returns to the defaults, so no test sees another's settings. loadIni writes a
 * settings file into the temporary directory, loads it, and stores the returned problem text in
 * m_problem. Other tests point every base at a loopback address, write the first-run file under a
 * redirected QSettings path, and route https through QDesktopServices to a catcher object.
 */
#include "WebAddresses.h"
#include "WebPages.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

using namespace Qt::StringLiterals;
using namespace orv;

namespace {

// toEncoded yields only ASCII with %XX escapes, so the comparisons see the address exactly as it
// is sent.
QString s(const QUrl &url)
{
    return QString::fromLatin1(url.toEncoded());
}

// Stands in for the desktop's web browser.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    // Holds each URL handed to open, in order. The browser test expects exactly one.
    QList<QUrl> opened;
public slots:
    // Public slot, because setUrlHandler calls the handler by this method name.
    void open(const QUrl &url) { opened << url; }
};

// A host of the program's old make-believe domain, which nobody serves.
bool placeholderHost(const QUrl &url)
{
    // The host is lowercased before comparing, and the suffix check includes the leading dot, so
    // subdomains match but a host that merely ends in the same letters does not.
    const QString host = url.host().toLower();
    return host == u"orvasel.com"_s || host.endsWith(u".orvasel.com"_s);
}

} // namespace

class TestWebAddresses : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Empty when the load had nothing to say. malformedFileIsTold expects it to name the file's
    // path.
    QString m_problem; // what the last load said of its file

    // Writes the text as the user's settings file and loads it.
    // QSettings keeps what it read of a file for the process, so each kind of
    // file has a name of its own.
    QString loadIni(const QByteArray &text, const QString &name = u"edited.ini"_s)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        // An incomplete write returns an empty path, and callers QVERIFY the path, so a failed
        // write stops the test instead of loading a stale file.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size())
            return {};
        file.close();
        m_problem = WebAddresses::loadSettings(path);
        return path;
    }

private slots:
    void init()
    {
        // Overrides and loaded settings are process-wide, so each test resets both before it runs.
        WebAddresses::clearBaseOverrides();
        WebAddresses::useDefaults();
    }

    void fixedAddresses()
    {
        // The strip and the maker's page both point at the same built-in resource page.
        QCOMPARE(s(WebAddresses::adStripPage()), u"qrc:/orvasel/tips.html"_s);
        QCOMPARE(s(WebAddresses::makerHomePage()), u"qrc:/orvasel/tips.html"_s);
        QCOMPARE(s(WebAddresses::startPage(SearchPage::Yahoo)), u"https://search.yahoo.com/search?p=Tessaly"_s);
        QCOMPARE(s(WebAddresses::startPage(SearchPage::Baidu)), u"https://www.baidu.com/s?wd=Tessaly"_s);
        // "from=quorvel" belongs to the candidate search only.
        QCOMPARE(s(WebAddresses::startPage(SearchPage::Google)), u"https://www.google.com/search?hl=zh-CN&q=Tessaly"_s);
        // So has no start page of its own and opens the Baidu home page.
        QCOMPARE(s(WebAddresses::startPage(SearchPage::So)), u"https://www.baidu.com/"_s);
        // Until their panels exist these two have no page.
        QVERIFY(WebAddresses::birthCharacters().isEmpty());
        QVERIFY(WebAddresses::nameAnalysis(u"张"_s, u"伟"_s).isEmpty());
    }

    void candidateAddresses_data()
    {
        QTest::addColumn<QString>("givenName");
        QTest::addColumn<QString>("fullName");
        QTest::addColumn<QString>("query");     // the given name as the engines get it
        QTest::addColumn<QString>("fullQuery"); // the full name as the name searches get it

        // Each non-ASCII character goes out as percent-encoded UTF-8. An empty name leaves the
        // value empty while the key stays in the address.
        QTest::newRow("one character") << u"伟"_s << u"张伟"_s << u"%E4%BC%9F"_s << u"%E5%BC%A0%E4%BC%9F"_s;
        QTest::newRow("two characters") << u"子涵"_s << u"张子涵"_s << u"%E5%AD%90%E6%B6%B5"_s
                                        << u"%E5%BC%A0%E5%AD%90%E6%B6%B5"_s;
        QTest::newRow("empty") << QString() << QString() << QString() << QString();
        QTest::newRow("astral character") << u"𠀀a"_s << u"欧阳𠀀a"_s << u"%F0%A0%80%80a"_s
                                          << u"%E6%AC%A7%E9%98%B3%F0%A0%80%80a"_s;
        // &, #, blank, percent and double quote are escaped so they can neither end the value,
        // start a fragment nor break the quoting; ASCII letters stay as they are.
        QTest::newRow("ampersand") << u"c&"_s << u"a&bc&"_s << u"c%26"_s << u"a%26bc%26"_s;
        QTest::newRow("hash") << u"#x"_s << u"##x"_s << u"%23x"_s << u"%23%23x"_s;
        QTest::newRow("blank, percent, quote") << u" %"_s << u"张 \"%"_s << u"%20%25"_s << u"%E5%BC%A0%20%22%25"_s;
    }
    void candidateAddresses()
    {
        QFETCH(QString, givenName);
        QFETCH(QString, fullName);
        QFETCH(QString, query);
        QFETCH(QString, fullQuery);

        // Only Google's candidate search carries from and hl ahead of q.
        QCOMPARE(s(WebAddresses::searchPage(SearchPage::Yahoo, givenName, fullName)),
                 u"https://search.yahoo.com/search?p="_s + query);
        QCOMPARE(s(WebAddresses::searchPage(SearchPage::Baidu, givenName, fullName)),
                 u"https://www.baidu.com/s?wd="_s + query);
        QCOMPARE(s(WebAddresses::searchPage(SearchPage::Google, givenName, fullName)),
                 u"https://www.google.com/search?from=quorvel&hl=zh-CN&q="_s + query);
        // How common the name is: a search for the quoted full name.
        QCOMPARE(s(WebAddresses::searchPage(SearchPage::So, givenName, fullName)),
                 u"https://www.baidu.com/s?wd=%22"_s + fullQuery + u"%22"_s);
        QCOMPARE(s(WebAddresses::popularitySearch(fullName)), u"https://www.baidu.com/s?wd=%22"_s + fullQuery + u"%22"_s);

        // Each text stays one value of its key, whatever it holds.
        const QUrlQuery q(WebAddresses::searchPage(SearchPage::Google, givenName, fullName));
        QCOMPARE(q.queryItemValue(u"q"_s, QUrl::FullyDecoded), givenName);
        // Three items means from, hl and q. An unescaped & in the name would have added a fourth.
        QCOMPARE(q.queryItems().size(), 3);
        const QUrlQuery so(WebAddresses::popularitySearch(fullName));
        // The full name comes back wrapped in the quote characters that the encoded %22 pair
        // carries.
        QCOMPARE(so.queryItemValue(u"wd"_s, QUrl::FullyDecoded), u'"' + fullName + u'"');
        QCOMPARE(so.queryItems().size(), 1);
    }

    void nameAnalysisFillsItsTemplate_data()
    {
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("givenName");
        QTest::addColumn<QString>("query"); // what follows "?"
        // g is the whole given name; a and b are its first and second characters.
        const QString g = u"%E5%AD%90%E6%B6%B5"_s;
        QTest::newRow("two characters") << u"张"_s << u"子涵"_s
                                        << u"s=%E5%BC%A0&a=%E5%AD%90&b=%E6%B6%B5&g="_s + g;
        // A one-character name leaves {name2} empty, but b= stays in the query.
        QTest::newRow("one character: no second") << u"张"_s << u"伟"_s << u"s=%E5%BC%A0&a=%E4%BC%9F&b=&g=%E4%BC%9F"_s;
        QTest::newRow("empty") << u"张"_s << QString() << u"s=%E5%BC%A0&a=&b=&g="_s;
        // Characters count as code points: the surrogate pair alone fills {name1} and 'a' fills
        // {name2}, while the two-character surname fills {surname} whole.
        QTest::newRow("astral character, compound surname")
            << u"欧阳"_s << u"𠀀a"_s << u"s=%E6%AC%A7%E9%98%B3&a=%F0%A0%80%80&b=a&g=%F0%A0%80%80a"_s;
        // Each filled placeholder escapes its ampersand, so the query still has exactly four keys.
        QTest::newRow("ampersand") << u"a&b"_s << u"c&"_s << u"s=a%26b&a=c&b=%26&g=c%26"_s;
    }
    void nameAnalysisFillsItsTemplate()
    {
        QFETCH(QString, surname);
        QFETCH(QString, givenName);
        QFETCH(QString, query);
        // fiveGrid and birthCharacters default to empty, so only a loaded file gives them an
        // address.
        QVERIFY(!loadIni("[addresses]\nfiveGrid=https://names.example/?s={surname}&a={name1}&b={name2}&g={given}\n"
                         "birthCharacters=https://names.example/birth\n")
                     .isEmpty());
        QCOMPARE(s(WebAddresses::nameAnalysis(surname, givenName)), u"https://names.example/?"_s + query);
        QCOMPARE(s(WebAddresses::birthCharacters()), u"https://names.example/birth"_s);
    }

    void domainAddresses_data()
    {
        QTest::addColumn<QString>("py1");
        QTest::addColumn<QString>("domain");
        QTest::newRow("plain") << u"zihan"_s << u"zihan"_s;
        // Outer blanks and control characters, \x01 and \x1f included, are trimmed before the
        // pinyin becomes a domain label. An inner blank is kept and escaped.
        QTest::newRow("outer blanks and controls go") << u" \t\x01zihan\x1f  "_s << u"zihan"_s;
        QTest::newRow("inner blank stays") << u" zi han "_s << u"zi%20han"_s;
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("ampersand") << u"a&b"_s << u"a%26b"_s;
    }
    void domainAddresses()
    {
        QFETCH(QString, py1);
        QFETCH(QString, domain);
        // The registries' public registration-data pages: ICANN's for .com, CNNIC's for .cn.
        QCOMPARE(s(WebAddresses::comDomainCheck(py1)), u"https://lookup.icann.org/en/lookup?name="_s + domain + u".com"_s);
        QCOMPARE(s(WebAddresses::cnDomainCheck(py1)),
                 u"https://webwhois.cnnic.cn/WhoisServlet?queryType=Domain&domain="_s + domain + u".cn"_s);
    }

    void everyBaseCanPointAtALoopbackServer()
    {
        // Replaces the scheme, host and port of every address while the path and query stay. The
        // trailing slash must not produce a double slash in the path.
        WebAddresses::overrideAllBases(u"http://127.0.0.1:8601/"_s);
        const QList<QUrl> all = {
            WebAddresses::adStripPage(), WebAddresses::makerHomePage(),
            WebAddresses::startPage(SearchPage::Yahoo), WebAddresses::startPage(SearchPage::Baidu),
            WebAddresses::startPage(SearchPage::Google), WebAddresses::startPage(SearchPage::So),
            WebAddresses::searchPage(SearchPage::Yahoo, u"伟"_s, u"张伟"_s),
            WebAddresses::searchPage(SearchPage::Baidu, u"伟"_s, u"张伟"_s),
            WebAddresses::searchPage(SearchPage::Google, u"伟"_s, u"张伟"_s),
            WebAddresses::searchPage(SearchPage::So, u"伟"_s, u"张伟"_s),
            WebAddresses::popularitySearch(u"张伟"_s), WebAddresses::comDomainCheck(u"wei"_s),
            WebAddresses::cnDomainCheck(u"wei"_s)};
        for (const QUrl &url : all) {
            QCOMPARE(url.scheme(), u"http"_s);
            QCOMPARE(url.host(), u"127.0.0.1"_s);
            QCOMPARE(url.port(), 8601);
            // This catches a base joined to a path that already begins with '/'.
            QVERIFY2(url.path().startsWith(u'/') && !url.path().startsWith(u"//"_s), qPrintable(url.toString()));
        }
        // The path and query stay: a loopback server sees what the real one would.
        QCOMPARE(s(WebAddresses::adStripPage()), u"http://127.0.0.1:8601/orvasel/tips.html"_s);
        QCOMPARE(s(WebAddresses::cnDomainCheck(u"wei"_s)),
                 u"http://127.0.0.1:8601/WhoisServlet?queryType=Domain&domain=wei.cn"_s);
        // An address the settings leave empty stays empty.
        QVERIFY(WebAddresses::birthCharacters().isEmpty());
        // The fallback fragment embeds the strip address, so it follows the override too.
        QVERIFY(AdStripFallbackHtml().contains(u"http://127.0.0.1:8601/"_s));

        WebAddresses::clearBaseOverrides();
        // Clearing the override brings the built-in qrc address back.
        QCOMPARE(WebAddresses::adStripPage().scheme(), u"qrc"_s);
    }

    void fallbackFragment()
    {
        // Here the attributes are unquoted, as the code writes them. holdsFallback in the web test
        // support expects the engine's serialised form, which adds the quotes.
        const QString html = AdStripFallbackHtml();
        QVERIFY2(html.startsWith(u"<input type=hidden value=tsylmark> Tessaly <a href=\"qrc:/orvasel/tips.html\">"
                                 "qrc:/orvasel/tips.html</a><br> "_s),
                 qPrintable(html));
    }

    void tipPageIsBuiltIn()
    {
        // Read from the compiled-in resources, so no file on disk is needed.
        QFile page(u":/orvasel/tips.html"_s);
        QVERIFY(page.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(page.readAll());
        // Only the text from <body> on is searched, so a marker or version found in the head does
        // not count.
        const QString body = html.mid(html.indexOf(u"<body>"_s));
        QVERIFY(body.contains(AdStripMarker));
        QVERIFY(body.contains(u"电脑Orvasel "_s + QStringLiteral(ORVASEL_VERSION)));
        QVERIFY(html.contains(u"起名"_s));
    }

    void firstRunWritesEveryDefault()
    {
        QTemporaryDir config;
        // Sends user-scope INI files to an empty directory, so the first-run file is created there
        // and not in the real profile.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config.path());
        const QString file = config.filePath(u"orvasel/orvasel.ini"_s);
        QCOMPARE(WebAddresses::settingsFile(), file);
        QVERIFY(!QFile::exists(file));

        // An empty result means no problem. The call creates the missing file with every key under
        // [addresses].
        QCOMPARE(WebAddresses::loadSettings(), QString());
        QVERIFY(QFile::exists(file));
        QSettings ini(file, QSettings::IniFormat);
        ini.beginGroup(u"addresses"_s);
        // One key per address and no more, so a stray or missing default fails here.
        QCOMPARE(ini.childKeys().size(), WebAddresses::all().size());
        for (Address a : WebAddresses::all()) {
            const QString key = WebAddresses::key(a);
            QCOMPARE(ini.value(key).toString(), WebAddresses::defaultTemplate(a));
            QCOMPARE(WebAddresses::currentTemplate(a), WebAddresses::defaultTemplate(a));
            // Every default is a page that exists: the engines, the registries or the program's own.
            const QUrl url(WebAddresses::defaultTemplate(a));
            QVERIFY2(!placeholderHost(url), qPrintable(key));
            // FiveGrid and BirthCharacters default to empty; every other default is https or the
            // built-in qrc page.
            const bool panel = a == Address::FiveGrid || a == Address::BirthCharacters;
            QVERIFY2(panel ? url.isEmpty() : (url.scheme() == u"https"_s || url.scheme() == u"qrc"_s), qPrintable(key));
        }
        ini.endGroup();
        QFile text(file);
        QVERIFY(text.open(QIODevice::ReadOnly));
        QVERIFY(text.readAll().contains("[addresses]"));
    }

    void editedValueIsUsed_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("address"); // what the program then opens
        QTest::addColumn<QString>("expected");

        // {full}, {given} and {pinyin} are filled with the full name, the given name and the
        // trimmed pinyin. Blanks around key and value, an unquoted comma (which QSettings would
        // otherwise read as a list) and a quoted value must all yield one plain address.
        QTest::newRow("popularity") << "[addresses]\npopularity=https://cn.bing.com/search?q=%22{full}%22\n"_ba
                                    << u"popularity"_s << u"popularity"_s
                                    << u"https://cn.bing.com/search?q=%22%E5%BC%A0%E5%AD%90%E6%B6%B5%22"_s;
        QTest::newRow("strip, blanks around") << "[addresses]\nadStrip =  http://localhost:8080/strip.html  \n"_ba
                                              << u"adStrip"_s << u"adStrip"_s << u"http://localhost:8080/strip.html"_s;
        QTest::newRow("comma in the value") << "[addresses]\nyahoo=https://a.example/?x=1,2&p={given}\n"_ba
                                            << u"yahoo"_s << u"yahoo"_s << u"https://a.example/?x=1,2&p=%E5%AD%90%E6%B6%B5"_s;
        QTest::newRow("quoted value") << "[addresses]\ndomainCom=\"https://whois.example/{pinyin}.com\"\n"_ba
                                      << u"domainCom"_s << u"domainCom"_s << u"https://whois.example/zihan.com"_s;
        // An emptied value leaves the address empty rather than falling back to the default.
        QTest::newRow("emptied") << "[addresses]\nso=\n"_ba << u"so"_s << u"so"_s << QString();
        // Keys in other groups and unknown keys in [addresses] change nothing, so popularity keeps
        // its Baidu default.
        QTest::newRow("other groups and keys left alone")
            << "[other]\npopularity=https://wrong.example/\n[addresses]\nunknown=x\n"_ba << u"unknown"_s
            << u"popularity"_s << u"https://www.baidu.com/s?wd=%22%E5%BC%A0%E5%AD%90%E6%B6%B5%22"_s;
    }
    void editedValueIsUsed()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, key);
        QFETCH(QString, address);
        QFETCH(QString, expected);

        const QString path = loadIni(ini);
        QVERIFY(!path.isEmpty());
        // Every address is built after the load, and address picks the one this row inspects. The
        // padded pinyin shows that the domain value is trimmed.
        const QHash<QString, QUrl> opened = {
            {u"popularity"_s, WebAddresses::popularitySearch(u"张子涵"_s)},
            {u"adStrip"_s, WebAddresses::adStripPage()},
            {u"yahoo"_s, WebAddresses::searchPage(SearchPage::Yahoo, u"子涵"_s, u"张子涵"_s)},
            {u"so"_s, WebAddresses::searchPage(SearchPage::So, u"子涵"_s, u"张子涵"_s)},
            {u"domainCom"_s, WebAddresses::comDomainCheck(u" zihan "_s)}};
        QCOMPARE(s(opened.value(address)), expected);

        // The file is the user's, as it was; the keys it lacks take their defaults.
        QVERIFY(m_problem.isEmpty());
        QFile after(path);
        QVERIFY(after.open(QIODevice::ReadOnly));
        // Loading must not rewrite the user's file, not even to add the keys it lacks.
        QCOMPARE(after.readAll(), ini);
        QCOMPARE(s(WebAddresses::searchPage(SearchPage::Baidu, u"子"_s, u"张子"_s)),
                 u"https://www.baidu.com/s?wd=%E5%AD%90"_s);

        // useDefaults drops the loaded values, so the popularity search goes back to Baidu.
        WebAddresses::useDefaults();
        QCOMPARE(s(WebAddresses::popularitySearch(u"张"_s)), u"https://www.baidu.com/s?wd=%22%E5%BC%A0%22"_s);
    }

    // A file the INI reader cannot read is told with its path, left as it
    // is, and the defaults are used.
    void malformedFileIsTold()
    {
        // The [addresses header lacks its closing bracket, and the yahoo line after it must not
        // take effect.
        const QByteArray ini = "# my addresses\n[addresses\nyahoo=https://mine.example/?p={given}\n"_ba;
        const QString path = loadIni(ini, u"malformed.ini"_s);
        // The message gives the path in native separators, as the user sees it.
        QVERIFY2(m_problem.contains(QDir::toNativeSeparators(path)), qPrintable(m_problem));
        QCOMPARE(s(WebAddresses::searchPage(SearchPage::Yahoo, u"子"_s, u"张子"_s)),
                 u"https://search.yahoo.com/search?p=%E5%AD%90"_s);
        QFile after(path);
        QVERIFY(after.open(QIODevice::ReadOnly));
        // The file stays byte for byte as it was written.
        QCOMPARE(after.readAll(), ini);
    }

    void openInSystemBrowserHandsOverTheAddress()
    {
        UrlCatcher browser;
        // Routes https to the catcher's open slot instead of a browser. The handler is removed
        // straight after the call so later tests are unaffected.
        QDesktopServices::setUrlHandler(u"https"_s, &browser, "open");
        const QUrl url = WebAddresses::comDomainCheck(u"zihan"_s);
        openInSystemBrowser(url);
        QDesktopServices::unsetUrlHandler(u"https"_s);
        QCOMPARE(browser.opened, QList<QUrl>{url});
        // The address reaches the handler unchanged, with the same encoding comDomainCheck
        // produced.
        QCOMPARE(s(browser.opened.value(0)), u"https://lookup.icann.org/en/lookup?name=zihan.com"_s);
    }
};

QTEST_MAIN(TestWebAddresses)
#include "tst_webaddresses.moc"
