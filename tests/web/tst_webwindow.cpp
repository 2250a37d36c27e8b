/*
 * Builds the main window TFName over a fresh data file in a temporary directory and checks where
 * its web views and commands send the user. Commands go through run, which installs UrlCatcher as
 * the http and https handler, so each address the desktop browser would open is collected instead.
 * Dialogs go to ScriptedDialogs, whose shown list and texts tell which messages appeared. cleanup
 * restores the default templates and points every base at Base again, so each test starts from the
 * same addresses. The settings tests load an ini file and clear the base overrides to see the real
 * templates.
 */
#include "TestSupport.h"
#include "WebTestSupport.h"

#include "AnalysisPanel.h"
#include "BirthTimePanel.h"
#include "CandidateView.h"
#include "Skin.h"
#include "UName.h"
#include "WebAddresses.h"
#include "WebPages.h"

#include <QAction>
#include <QDesktopServices>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QWebEngineView>

#include <tuple>

using namespace Qt::StringLiterals;
using namespace orv;
using namespace webtest;

namespace {

// Stands in for the desktop's web browser.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    // Encoded addresses in the order the handler received them.
    QStringList opened;
public slots:
    // toEncoded keeps the percent-escapes, so the tests compare the exact text that would be sent.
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
        // Each test gets its own data file and text file under m_dir, which init renews before
        // every test function.
        const QString data = m_dir->filePath(u"data.db"_s);
        makeDataFile(data);
        return std::make_unique<TFName>(data, m_dir->filePath(u"orvasel.txt"_s), &dialogs);
    }

    // Reset in init; the previous directory and its files are removed when the old object is
    // destroyed.
    std::unique_ptr<QTemporaryDir> m_dir;

    // One row of everyCommandOpensItsDefault: the widget's object name, the setting it reads and
    // the substitutions expected in the opened address.
    struct Command
    {
        QString command;
        Address address;
        QList<std::pair<QString, QString>> values; // placeholder, its encoded text
    };

    // Replaces each placeholder with its encoded text in list order, turning a template into the
    // expected address; for example, {pinyin} becomes zi%20han.
    static QString filled(QString text, const QList<std::pair<QString, QString>> &values)
    {
        for (const auto &[placeholder, value] : values)
            text.replace(placeholder, value);
        return text;
    }

    // The window with one candidate 子涵 (pinyin " zi han ") of 张, or none.
    std::unique_ptr<TFName> startWithCandidate(ScriptedDialogs &dialogs, bool candidate)
    {
        auto w = start(dialogs);
        if (candidate) {
            // py1 holds the pinyin with spaces around it and a tab; the .com and .cn rows expect
            // zi%20han, so the ends are trimmed and the inner space is kept.
            w->execute(u"insert into tName(Name, PY, YD, py1) values(?, ?, ?, ?)"_s,
                       {u"子涵"_s, u"zǐ hán"_s, u"32"_s, u" zi han \t"_s});
            // Reopening the query reloads the grid; any count other than one row returns null, and
            // the caller's QVERIFY(w) then fails.
            w->ADOQuery2.open();
            if (w->ADOQuery2.rowCount() != 1)
                return nullptr;
        }
        w->suiEdit1->setText(u"张"_s);
        w->Edit1->setText(u"张子涵"_s);
        return w;
    }

    // Clicks the button or triggers the menu item; the addresses handed to the
    // desktop's web browser.
    static QStringList run(TFName &w, const QString &command)
    {
        UrlCatcher browser;
        // The handler is set for both schemes and removed afterwards, so later openUrl calls no
        // longer reach this catcher.
        for (const QString &scheme : {u"http"_s, u"https"_s})
            QDesktopServices::setUrlHandler(scheme, &browser, "open");
        // Buttons are looked up before actions; an unknown name is recorded as an opened entry, so
        // the comparison fails and shows the name.
        if (auto *button = w.findChild<QPushButton *>(command))
            button->click();
        else if (auto *item = w.findChild<QAction *>(command))
            item->trigger();
        else
            browser.opened << u"no such command: "_s + command;
        for (const QString &scheme : {u"http"_s, u"https"_s})
            QDesktopServices::unsetUrlHandler(scheme);
        return browser.opened;
    }

private slots:
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }
    void cleanup()
    {
        // Undoes the loadSettings and clearBaseOverrides calls made by the settings tests, so the
        // next test sees default templates rooted at Base.
        WebAddresses::useDefaults();
        WebAddresses::overrideAllBases(Base);
    }

    void startsOfflineQuietly()
    {
        ScriptedDialogs dialogs;
        auto w = start(dialogs);
        // Only the fourth search view is silent; the strip and the other engines are not.
        QVERIFY(isSilent(w->WebBrowser3));
        for (QWebEngineView *v : {w->WebBrowser1, w->yahoo, w->baidu, w->google})
            QVERIFY(!isSilent(v));

        w->show();
        const QList<std::tuple<SearchPage, QWebEngineView *, QWidget *>> tabs = {
            {SearchPage::Yahoo, w->yahoo, w->suiTabSheet4}, {SearchPage::Baidu, w->baidu, w->suiTabSheet1},
            {SearchPage::Google, w->google, w->suiTabSheet3}, {SearchPage::So, w->WebBrowser3, w->suiTabSheet5}};
        // No search tab goes anywhere before the parent opens it.
        QTest::qWait(1000);
        for (const auto &[page, view, sheet] : tabs)
            QVERIFY2(view->url().isEmpty(), qPrintable(view->url().toString()));
        for (const auto &[page, view, sheet] : tabs) {
            // Selecting a tab sheet is what lets its view load its start page.
            w->suiPageControl1->setCurrentWidget(sheet);
            QVERIFY(waitUntil([&] { return view->url() == WebAddresses::startPage(page); }));
            // Nothing answers there: the tab shows the engine's own error page.
            QVERIFY(waitUntil([&] { return evaluate(*view, u"document.body && document.body.className"_s) == u"neterror"_s; }));
        }
        // The strip's page did not come either: the strip shows its fragment.
        QVERIFY(waitUntil([&] { return holdsFallback(bodyHtml(*w->WebBrowser1)); }));
        // The fallback still hides the scroll bars, and nothing in this offline start raised a
        // dialog.
        QVERIFY(scrollBarsHidden(*w->WebBrowser1));
        QCOMPARE(dialogs.shown.size(), 0);
    }

    void searchPagesFollowTheChosenName()
    {
        ScriptedDialogs dialogs;
        auto w = start(dialogs);
        // Same names as in the SearchPages test, checked here through the window on the view URLs
        // instead of the request log.
        w->NavigateSearchPages(u"子&#"_s, u"张子&#"_s);
        const QString name = u"%E5%AD%90%26%23"_s;
        QVERIFY(waitUntil([&] { return w->yahoo->url().toString(QUrl::FullyEncoded) == Base + u"/search?p="_s + name; }));
        QVERIFY(waitUntil([&] { return w->baidu->url().toString(QUrl::FullyEncoded) == Base + u"/s?wd="_s + name; }));
        QVERIFY(waitUntil([&] { return w->google->url().toString(QUrl::FullyEncoded) == Base + u"/search?from=quorvel&hl=zh-CN&q="_s + name; }));
        // Only WebBrowser3 searches the full name, quoted, with the surname's encoding before the
        // given name.
        QVERIFY(waitUntil([&] {
            return w->WebBrowser3->url().toString(QUrl::FullyEncoded) == Base + u"/s?wd=%22%E5%BC%A0"_s + name + u"%22"_s;
        }));
        QCOMPARE(dialogs.shown.size(), 0);
    }

    void commandsOpenTheirPage_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("candidate");
        QTest::addColumn<QString>("opened");  // empty: nothing is opened
        QTest::addColumn<QString>("message"); // the feature a message names; empty: no message

        // No row passes a message, so every row expects no dialog at all.
        auto row = [](const char *name, const char *command, bool candidate, const QString &opened,
                      const QString &message = {}) {
            QTest::newRow(name) << QString::fromLatin1(command) << candidate << opened << message;
        };
        // The popularity page opens even with an empty grid, since it is built from the full name
        // in Edit1.
        const QString popularity = Base + u"/s?wd=%22%E5%BC%A0%E5%AD%90%E6%B6%B5%22"_s;
        row("popularity", "suiButton5", true, popularity);
        row("popularity, empty grid", "suiButton5", false, popularity);
        row("five grids: our own panel, no page", "suiButton6", true, QString());
        row("five grids, empty grid", "suiButton6", false, QString());
        // The birth-time panel is our own: no page opens.
        row("birth time", "suiButton8", true, QString());
        row("birth time, empty grid", "suiButton8", false, QString());
        // The domain lookups need a candidate's pinyin; with an empty grid nothing opens and no
        // message appears.
        row(".com", "N7", true, Base + u"/en/lookup?name=zi%20han.com"_s);
        row(".com, empty grid", "N7", false, QString());
        row(".cn", "cn1", true, Base + u"/WhoisServlet?queryType=Domain&domain=zi%20han.cn"_s);
        row(".cn, empty grid", "cn1", false, QString());
    }
    void commandsOpenTheirPage()
    {
        QFETCH(QString, command);
        QFETCH(bool, candidate);
        QFETCH(QString, opened);
        QFETCH(QString, message);

        ScriptedDialogs dialogs;
        auto w = startWithCandidate(dialogs, candidate);
        QVERIFY(w);
        // Expects exactly one address, or none when opened is empty.
        QCOMPARE(run(*w, command), opened.isEmpty() ? QStringList() : QStringList{opened});
        const QStringList shown = dialogs.texts(u"inform"_s);
        // Every dialog shown must be an inform message, so no other kind can slip through.
        QCOMPARE(dialogs.shown.size(), shown.size());
        if (message.isEmpty()) {
            QCOMPARE(shown, QStringList());
        } else {
            // The message names the feature and where a page for it can be set.
            QCOMPARE(shown.size(), 1);
            QVERIFY2(shown.first().startsWith(message) && shown.first().contains(WebAddresses::settingsFile()),
                     qPrintable(shown.first()));
        }
    }

    // Every button and menu item that opens an address, with the settings a
    // first run writes: each opens its setting's default, none a dead host.
    void everyCommandOpensItsDefault()
    {
        QTemporaryDir config;
        // Redirecting the user-scope ini path to a fresh directory makes loadSettings behave as on
        // a first run; it must return an empty string and leave the file behind.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config.path());
        QCOMPARE(WebAddresses::loadSettings(), QString());
        // Drops the Base override set by cleanup, so commands open the templates as written.
        WebAddresses::clearBaseOverrides();
        QSettings ini(WebAddresses::settingsFile(), QSettings::IniFormat);
        QVERIFY(QFile::exists(ini.fileName()));
        ini.beginGroup(u"addresses"_s);

        ScriptedDialogs dialogs;
        auto w = startWithCandidate(dialogs, true);
        QVERIFY(w);
        // Encodings of the surname and of the two given characters, joined as the commands insert
        // them.
        const QString surname = u"%E5%BC%A0"_s, first = u"%E5%AD%90"_s, last = u"%E6%B6%B5"_s;
        const QList<Command> commands = {
            {u"suiButton5"_s, Address::Popularity, {{u"{full}"_s, surname + first + last}}},
            {u"suiButton6"_s, Address::FiveGrid,
             {{u"{surname}"_s, surname}, {u"{given}"_s, first + last}, {u"{name1}"_s, first}, {u"{name2}"_s, last}}},
            {u"suiButton8"_s, Address::BirthCharacters, {}},
            {u"N7"_s, Address::DomainCom, {{u"{pinyin}"_s, u"zi%20han"_s}}},
            {u"cn1"_s, Address::DomainCn, {{u"{pinyin}"_s, u"zi%20han"_s}}},
        };
        for (const Command &c : commands) {
            const QString key = WebAddresses::key(c.address);
            const QString setting = ini.value(key).toString();
            // The first run must have written each default template under its key.
            QCOMPARE(setting, WebAddresses::defaultTemplate(c.address));
            dialogs.shown.clear();
            const QStringList opened = run(*w, c.command);
            // An empty default means the program handles the command itself: birth characters and
            // five grids open a panel, and any other command informs the user with a message that
            // names the key.
            if (setting.isEmpty() && c.address == Address::BirthCharacters) {
                // The program's own panel opens; no page, no message.
                QCOMPARE(opened, QStringList());
                QVERIFY(dialogs.shown.isEmpty());
                QVERIFY(w->birthPanel()->isVisible());
                w->birthPanel()->close();
                continue;
            }
            if (setting.isEmpty() && c.address == Address::FiveGrid) {
                // Likewise the analysis panel.
                QCOMPARE(opened, QStringList());
                QVERIFY(dialogs.shown.isEmpty());
                QVERIFY(w->analysisPanel() && w->analysisPanel()->isVisible());
                w->analysisPanel()->close();
                continue;
            }
            if (setting.isEmpty()) {
                QCOMPARE(opened, QStringList());
                QCOMPARE(dialogs.texts(u"inform"_s).size(), 1);
                QVERIFY(dialogs.texts(u"inform"_s).first().contains(key));
                continue;
            }
            // A non-empty template opens exactly once, with each placeholder filled.
            QCOMPARE(opened, QStringList{filled(setting, c.values)});
            const QString host = QUrl(opened.first()).host();
            QVERIFY2(!host.isEmpty() && host != u"orvasel.com"_s && !host.endsWith(u".orvasel.com"_s),
                     qPrintable(opened.first()));
            QCOMPARE(dialogs.shown.size(), 0);
        }
    }

    void commandsUseTheEditedSettings()
    {
        QTemporaryDir config;
        const QString file = config.filePath(u"orvasel.ini"_s);
        {
            QSettings ini(file, QSettings::IniFormat);
            ini.setValue(u"addresses/fiveGrid"_s, u"https://names.example/{surname}/{name1}/{name2}"_s);
            ini.setValue(u"addresses/birthCharacters"_s, u"https://names.example/birth"_s);
            ini.setValue(u"addresses/domainCn"_s, u"https://whois.example/?d={pinyin}.cn"_s);
        }
        QCOMPARE(WebAddresses::loadSettings(file), QString());
        WebAddresses::clearBaseOverrides();

        ScriptedDialogs dialogs;
        auto w = startWithCandidate(dialogs, true);
        QVERIFY(w);
        QCOMPARE(run(*w, u"suiButton6"_s), QStringList{u"https://names.example/%E5%BC%A0/%E5%AD%90/%E6%B6%B5"_s});
        QCOMPARE(run(*w, u"suiButton8"_s), QStringList{u"https://names.example/birth"_s});
        QCOMPARE(run(*w, u"cn1"_s), QStringList{u"https://whois.example/?d=zi%20han.cn"_s});
        // The file sets no entry for N7's address, so it keeps its default template.
        QCOMPARE(run(*w, u"N7"_s), QStringList{u"https://lookup.icann.org/en/lookup?name=zi%20han.com"_s});
        QCOMPARE(dialogs.shown.size(), 0);
    }
};

ORVASEL_GUI_TEST_MAIN(TestWebWindow)
#include "tst_webwindow.moc"
