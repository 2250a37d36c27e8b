#include "WebAddresses.h"

#include "Text.h"

#include <QHash>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace orv {

namespace {

QHash<WebService, QString> &overrides()
{
    static QHash<WebService, QString> map;
    return map;
}

QString defaultBase(WebService service)
{
    switch (service) {
    case WebService::Yahoo:
        return u"https://search.yahoo.com"_s; // Yahoo China search is closed
    case WebService::Baidu:
        return u"https://www.baidu.com"_s;
    case WebService::Google:
        return u"https://www.google.com"_s;
    case WebService::Maker:
        return u"https://www.orvasel.com"_s;
    case WebService::NameAnalysis:
        return u"https://names.orvasel.com"_s;
    case WebService::DomainCheck:
        return u"https://domains.orvasel.com"_s;
    }
    return {};
}

// A text appended to a query is one value: "&", "#", "%" and blanks must not
// end it or start another key, so it goes in as percent-encoded UTF-8.
QString encoded(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

QUrl address(WebService service, const QString &pathAndQuery, const QString &encodedTail = {})
{
    return QUrl(WebAddresses::base(service) + pathAndQuery + encodedTail, QUrl::StrictMode);
}

// Whole characters: a character outside the Basic Multilingual Plane is one.
QStringList characters(const QString &text)
{
    QStringList out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype n = (text.at(i).isHighSurrogate() && i + 1 < text.size()
                             && text.at(i + 1).isLowSurrogate())
                                ? 2
                                : 1;
        out << text.mid(i, n);
        i += n - 1;
    }
    return out;
}

QUrl domainCheck(const QString &py1, const QString &ending)
{
    return address(WebService::DomainCheck, u"/cgi-bin/checkdomain.pl?domain="_s,
                   encoded(WebAddresses::trimPinyin(py1)) + ending);
}

} // namespace

QString AdStripFallbackHtml()
{
    const QString home = WebAddresses::makerHomePage().toString(QUrl::FullyEncoded).toHtmlEscaped();
    return u"<input type=hidden value="_s + AdStripMarker + u"> "_s + StartSearchTerm
           + u" <a href=\""_s + home + u"\">"_s + home + u"</a><br> Tessaly词典 Tessaly万年历 Tessaly笔顺"_s;
}

namespace WebAddresses {

QString base(WebService service)
{
    const auto it = overrides().constFind(service);
    return it != overrides().constEnd() ? *it : defaultBase(service);
}

void overrideAllBases(const QString &base)
{
    for (auto s : {WebService::Yahoo, WebService::Baidu, WebService::Google, WebService::Maker,
                   WebService::NameAnalysis, WebService::DomainCheck})
        overrideBase(s, base);
}

void overrideBase(WebService service, const QString &base)
{
    QString b = base;
    while (b.endsWith(u'/'))
        b.chop(1);
    overrides().insert(service, b);
}

void clearBaseOverrides()
{
    overrides().clear();
}

QUrl adStripPage()
{
    return address(WebService::Maker, u"/pro/htm.htm?ID=17&name=name"_s);
}

QUrl makerHomePage()
{
    return address(WebService::Maker, u"/"_s);
}

QUrl startPage(SearchPage page)
{
    const QString term = encoded(StartSearchTerm);
    switch (page) {
    case SearchPage::Yahoo:
        return address(WebService::Yahoo, u"/search?p="_s, term);
    case SearchPage::Baidu:
        return address(WebService::Baidu, u"/s?wd="_s, term);
    case SearchPage::Google:
        return address(WebService::Google, u"/search?hl=zh-CN&q="_s, term);
    case SearchPage::So:
        return address(WebService::Maker, u"/so/"_s);
    }
    return {};
}

QUrl searchPage(SearchPage page, const QString &givenName, const QString &fullName)
{
    switch (page) {
    case SearchPage::Yahoo:
        return address(WebService::Yahoo, u"/search?p="_s, encoded(givenName));
    case SearchPage::Baidu:
        return address(WebService::Baidu, u"/s?wd="_s, encoded(givenName));
    case SearchPage::Google:
        return address(WebService::Google, u"/search?from=quorvel&hl=zh-CN&q="_s, encoded(givenName));
    case SearchPage::So:
        return makerSearch(fullName);
    }
    return {};
}

QUrl makerSearch(const QString &fullName)
{
    return address(WebService::Maker, u"/so/search.asp?hl=zh-CN&q="_s, encoded(fullName));
}

QUrl nameAnalysis(const QString &surname, const QString &givenName)
{
    const QStringList chars = characters(givenName);
    QString tail = encoded(surname) + u"&name1="_s;
    if (chars.size() == 1)
        tail += encoded(chars.first());
    else
        tail += encoded(chars.value(0)) + u"&name2="_s + encoded(chars.isEmpty() ? QString() : chars.last());
    return address(WebService::NameAnalysis, u"/bai/name.asp?XName="_s, tail);
}

QUrl birthCharacters()
{
    return address(WebService::NameAnalysis, u"/bai/8.htm"_s);
}

QUrl comDomainCheck(const QString &py1)
{
    return domainCheck(py1, u".com"_s);
}

QUrl cnDomainCheck(const QString &py1)
{
    return domainCheck(py1, u".cn"_s);
}

QString trimPinyin(const QString &py1)
{
    return trimBlanksAndControls(py1);
}

} // namespace WebAddresses

} // namespace orv
