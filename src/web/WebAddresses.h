#pragma once

#include <QString>
#include <QUrl>

namespace orv {

// The services the program sends addresses to. Each has one base (scheme and
// host); every address is that base followed by a fixed path and query.
enum class WebService {
    Yahoo,
    Baidu,
    Google,
    Maker,        // the maker's web site: the strip page and the "so" search page
    NameAnalysis, // five-grid analysis and the birth-time character page
    DomainCheck,  // .com / .cn availability
};

// The four search tabs.
enum class SearchPage { Yahoo, Baidu, Google, So };

// The maker's company name: the term the three engines search for at start.
inline const QString StartSearchTerm = QStringLiteral("Tessaly");
// A strip page whose body holds this text counts as the maker's page.
inline const QString AdStripMarker = QStringLiteral("tsylmark");

// The fragment written into the strip's body when its page lacks the marker.
// It carries the marker itself (in a hidden input), so it passes its own check.
[[nodiscard]] QString AdStripFallbackHtml();

namespace WebAddresses {

[[nodiscard]] QString base(WebService service);

// Points every service at one base, for instance "http://127.0.0.1:8612", so
// that a test never reaches the internet. clearBaseOverrides() undoes it.
void overrideAllBases(const QString &base);
void overrideBase(WebService service, const QString &base);
void clearBaseOverrides();

// The strip's page on the maker's site.
[[nodiscard]] QUrl adStripPage();
// The maker's home page, the link of the strip's fallback fragment.
[[nodiscard]] QUrl makerHomePage();

// Where a search tab goes at start, and for a chosen candidate: the engines
// search for the given name, the "so" tab for the full name.
[[nodiscard]] QUrl startPage(SearchPage page);
[[nodiscard]] QUrl searchPage(SearchPage page, const QString &givenName, const QString &fullName);

// The addresses opened in the system browser.
[[nodiscard]] QUrl makerSearch(const QString &fullName);                        // suiButton5
[[nodiscard]] QUrl nameAnalysis(const QString &surname, const QString &givenName); // suiButton6
[[nodiscard]] QUrl birthCharacters();                                           // suiButton8
[[nodiscard]] QUrl comDomainCheck(const QString &py1);                          // N7
[[nodiscard]] QUrl cnDomainCheck(const QString &py1);                           // cn1

// The toneless pinyin without leading and trailing blanks and control
// characters (below code 33); blanks inside it stay.
[[nodiscard]] QString trimPinyin(const QString &py1);

} // namespace WebAddresses

} // namespace orv
