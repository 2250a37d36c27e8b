#include "WebAddresses.h"

#include "Text.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSettings>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace orv {

namespace {

struct Entry
{
    Address address;
    const char16_t *key;
    WebService service;
    QString defaultTemplate;
};

// The defaults are pages that answer today: the engines as they always were,
// a quoted-name search for how common a full name is, the registries' own
// registration-data pages for the domains, and a page of the program's own
// resources for the strip. Five-grid analysis and birth-time characters get
// panels of their own in the program; until then they have no page.
const QList<Entry> &entries()
{
    static const QString quotedNameSearch = u"https://www.baidu.com/s?wd=%22{full}%22"_s;
    static const QString tipPage = u"qrc:/orvasel/tips.html"_s;
    static const QList<Entry> list = {
        {Address::YahooStart, u"yahooStart", WebService::Yahoo,
         u"https://search.yahoo.com/search?p="_s + StartSearchTerm}, // Yahoo China search is closed
        {Address::Yahoo, u"yahoo", WebService::Yahoo, u"https://search.yahoo.com/search?p={given}"_s},
        {Address::BaiduStart, u"baiduStart", WebService::Baidu, u"https://www.baidu.com/s?wd="_s + StartSearchTerm},
        {Address::Baidu, u"baidu", WebService::Baidu, u"https://www.baidu.com/s?wd={given}"_s},
        {Address::GoogleStart, u"googleStart", WebService::Google,
         u"https://www.google.com/search?hl=zh-CN&q="_s + StartSearchTerm},
        {Address::Google, u"google", WebService::Google,
         u"https://www.google.com/search?from=quorvel&hl=zh-CN&q={given}"_s},
        {Address::SoStart, u"soStart", WebService::NameSearch, u"https://www.baidu.com/"_s},
        {Address::So, u"so", WebService::NameSearch, quotedNameSearch},
        {Address::Popularity, u"popularity", WebService::NameSearch, quotedNameSearch},
        {Address::AdStrip, u"adStrip", WebService::Maker, tipPage},
        {Address::Home, u"home", WebService::Maker, tipPage},
        {Address::FiveGrid, u"fiveGrid", WebService::NameAnalysis, QString()},
        {Address::BirthCharacters, u"birthCharacters", WebService::NameAnalysis, QString()},
        {Address::DomainCom, u"domainCom", WebService::DomainCheck,
         u"https://lookup.icann.org/en/lookup?name={pinyin}.com"_s},
        {Address::DomainCn, u"domainCn", WebService::DomainCheck,
         u"https://webwhois.cnnic.cn/WhoisServlet?queryType=Domain&domain={pinyin}.cn"_s},
    };
    return list;
}

const Entry &entry(Address address)
{
    const Entry &e = entries().at(static_cast<qsizetype>(address));
    Q_ASSERT(e.address == address); // the list follows the enum's order
    return e;
}

// What the last load read; empty until then.
QHash<Address, QString> &loaded()
{
    static QHash<Address, QString> map;
    return map;
}

QHash<WebService, QUrl> &overrides()
{
    static QHash<WebService, QUrl> map;
    return map;
}

const QString SettingsGroup = u"addresses"_s;

// A text put into an address is one value: "&", "#", "%" and blanks must not
// end it or start another key, so it goes in as percent-encoded UTF-8.
QString encoded(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

using Values = QList<std::pair<QString, QString>>; // placeholder, text

QUrl build(Address address, const Values &values = {})
{
    QString text = WebAddresses::currentTemplate(address);
    if (text.isEmpty())
        return {};
    for (const auto &[placeholder, value] : values)
        text.replace(placeholder, encoded(value));
    QUrl url(text, QUrl::TolerantMode);
    const auto base = overrides().constFind(entry(address).service);
    if (base != overrides().constEnd()) {
        url.setScheme(base->scheme());
        url.setAuthority(base->authority());
    }
    return url;
}

// Reads the addresses. A new file is written with every address at its
// default, for the user to edit; an existing one is only read, never
// rewritten (a rewrite would drop the user's comments and lines): a key it
// lacks takes its default. A file the INI reader cannot read is told, and the
// defaults are used.
QString load(QSettings &settings)
{
    const bool fresh = !QFileInfo::exists(settings.fileName());
    if (settings.status() == QSettings::FormatError) {
        for (const Entry &e : entries())
            loaded().insert(e.address, e.defaultTemplate);
        return u"设置文件 %1 的格式不对，读不出来；这次用默认的网址。请改正或删掉这个文件（删掉后下次启动会重新生成）。"_s
            .arg(QDir::toNativeSeparators(settings.fileName()));
    }
    settings.beginGroup(SettingsGroup);
    for (const Entry &e : entries()) {
        const QString k = QString::fromUtf16(e.key);
        if (!settings.contains(k)) {
            if (fresh)
                settings.setValue(k, e.defaultTemplate);
            loaded().insert(e.address, e.defaultTemplate);
            continue;
        }
        // An unquoted comma makes the INI reader split the value into a list.
        const QVariant value = settings.value(k);
        const QString text = value.typeId() == QMetaType::QStringList ? value.toStringList().join(u',')
                                                                       : value.toString();
        loaded().insert(e.address, text.trimmed());
    }
    settings.endGroup();
    // An unwritable folder is no fault: the addresses read are used all the same.
    if (fresh)
        settings.sync();
    return {};
}

} // namespace

QString AdStripFallbackHtml()
{
    const QString home = WebAddresses::makerHomePage().toString(QUrl::FullyEncoded).toHtmlEscaped();
    return u"<input type=hidden value="_s + AdStripMarker + u"> "_s + StartSearchTerm
           + u" <a href=\""_s + home + u"\">"_s + home + u"</a><br> Tessaly词典 Tessaly万年历 Tessaly笔顺"_s;
}

namespace WebAddresses {

QList<Address> all()
{
    QList<Address> out;
    for (const Entry &e : entries())
        out << e.address;
    return out;
}

QString key(Address address)
{
    return QString::fromUtf16(entry(address).key);
}

QString defaultTemplate(Address address)
{
    return entry(address).defaultTemplate;
}

QString currentTemplate(Address address)
{
    return loaded().value(address, defaultTemplate(address));
}

QString settingsFile()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, u"orvasel"_s, u"orvasel"_s).fileName();
}

QString loadSettings()
{
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, u"orvasel"_s, u"orvasel"_s);
    return load(settings);
}

QString loadSettings(const QString &iniFile)
{
    QSettings settings(iniFile, QSettings::IniFormat);
    return load(settings);
}

void useDefaults()
{
    loaded().clear();
}

void overrideAllBases(const QString &base)
{
    for (auto s : {WebService::Yahoo, WebService::Baidu, WebService::Google, WebService::NameSearch,
                   WebService::Maker, WebService::NameAnalysis, WebService::DomainCheck})
        overrideBase(s, base);
}

void overrideBase(WebService service, const QString &base)
{
    overrides().insert(service, QUrl(base));
}

void clearBaseOverrides()
{
    overrides().clear();
}

QUrl adStripPage()
{
    return build(Address::AdStrip);
}

QUrl makerHomePage()
{
    return build(Address::Home);
}

QUrl startPage(SearchPage page)
{
    switch (page) {
    case SearchPage::Yahoo:
        return build(Address::YahooStart);
    case SearchPage::Baidu:
        return build(Address::BaiduStart);
    case SearchPage::Google:
        return build(Address::GoogleStart);
    case SearchPage::So:
        return build(Address::SoStart);
    }
    return {};
}

QUrl searchPage(SearchPage page, const QString &givenName, const QString &fullName)
{
    const Values values = {{u"{given}"_s, givenName}, {u"{full}"_s, fullName}};
    switch (page) {
    case SearchPage::Yahoo:
        return build(Address::Yahoo, values);
    case SearchPage::Baidu:
        return build(Address::Baidu, values);
    case SearchPage::Google:
        return build(Address::Google, values);
    case SearchPage::So:
        return build(Address::So, values);
    }
    return {};
}

QUrl popularitySearch(const QString &fullName)
{
    return build(Address::Popularity, {{u"{full}"_s, fullName}});
}

QUrl nameAnalysis(const QString &surname, const QString &givenName)
{
    // The first and the last character; one character has no second.
    const QStringList chars = wholeCharacters(givenName);
    return build(Address::FiveGrid, {{u"{surname}"_s, surname},
                                     {u"{given}"_s, givenName},
                                     {u"{name1}"_s, chars.value(0)},
                                     {u"{name2}"_s, chars.size() > 1 ? chars.last() : QString()}});
}

QUrl birthCharacters()
{
    return build(Address::BirthCharacters);
}

QUrl comDomainCheck(const QString &py1)
{
    return build(Address::DomainCom, {{u"{pinyin}"_s, trimPinyin(py1)}});
}

QUrl cnDomainCheck(const QString &py1)
{
    return build(Address::DomainCn, {{u"{pinyin}"_s, trimPinyin(py1)}});
}

QString trimPinyin(const QString &py1)
{
    return trimBlanksAndControls(py1);
}

} // namespace WebAddresses

} // namespace orv
