#pragma once

#include <QList>
#include <QString>
#include <QUrl>

namespace orv {

// The services the program sends addresses to. A test points a service at a
// server of its own (overrideBase): every address of that service then keeps
// its path and query and takes the test's scheme, host and port.
enum class WebService {
    Yahoo,
    Baidu,
    Google,
    NameSearch,   // the "so" tab and the popularity search of the full name
    Maker,        // the strip page and the home page its fallback links to
    NameAnalysis, // five-grid analysis and the birth-time characters
    DomainCheck,  // .com / .cn registration data
};

// The four search tabs.
enum class SearchPage { Yahoo, Baidu, Google, So };

// Every address the program opens. Each is one setting of the settings file,
// an address template (see WebAddresses::key for the key names).
enum class Address {
    YahooStart,
    Yahoo,
    BaiduStart,
    Baidu,
    GoogleStart,
    Google,
    SoStart,
    So,
    Popularity,
    AdStrip,
    Home,
    FiveGrid,
    BirthCharacters,
    DomainCom,
    DomainCn,
};

// The maker's company name: the term the three engines search for at start.
inline const QString StartSearchTerm = QStringLiteral("Tessaly");
// A strip page whose body holds this text counts as the maker's page.
inline const QString AdStripMarker = QStringLiteral("tsylmark");

// The fragment written into the strip's body when its page lacks the marker.
// It carries the marker itself (in a hidden input), so it passes its own check.
[[nodiscard]] QString AdStripFallbackHtml();

namespace WebAddresses {

// Every address, in the order of the settings file's documentation.
[[nodiscard]] QList<Address> all();
// The address's key in the group "addresses" of the settings file.
[[nodiscard]] QString key(Address address);
// The template an address has until the settings say otherwise. Placeholders
// {given} {full} {surname} {name1} {name2} {pinyin} take the candidate's texts,
// percent-encoded; an empty template means the program has no page for it.
[[nodiscard]] QString defaultTemplate(Address address);
// The template in use.
[[nodiscard]] QString currentTemplate(Address address);

// The settings file in the user's configuration folder:
// <config>/orvasel/orvasel.ini (QSettings, INI format, user scope).
[[nodiscard]] QString settingsFile();
// Reads every address from the settings file. A missing file is written with
// every key at its default, so that the first run leaves a complete file to
// edit; an existing one is only read (a key it lacks takes its default), so
// the user's comments and lines stay. Gives the message for a file the INI
// reader cannot read (the defaults are then used), else empty. Without a
// load the defaults are used (the tests never touch the user's file).
[[nodiscard]] QString loadSettings();
[[nodiscard]] QString loadSettings(const QString &iniFile);
// Forgets what a load read: the defaults again.
void useDefaults();

// Points every service at one base, for instance "http://127.0.0.1:8612", so
// that a test never reaches the internet. clearBaseOverrides() undoes it.
void overrideAllBases(const QString &base);
void overrideBase(WebService service, const QString &base);
void clearBaseOverrides();

// The strip's page.
[[nodiscard]] QUrl adStripPage();
// The maker's home page, the link of the strip's fallback fragment.
[[nodiscard]] QUrl makerHomePage();

// Where a search tab goes at start, and for a chosen candidate: the engines
// search for the given name, the "so" tab for the full name.
[[nodiscard]] QUrl startPage(SearchPage page);
[[nodiscard]] QUrl searchPage(SearchPage page, const QString &givenName, const QString &fullName);

// The addresses opened in the system browser; an empty address when the
// setting is empty (the window then says where the feature will be).
// How many bear the full name; the name analysis; the characters for a birth
// time; whether the .com and the .cn domain of the toneless pinyin are free.
[[nodiscard]] QUrl popularitySearch(const QString &fullName);
[[nodiscard]] QUrl nameAnalysis(const QString &surname, const QString &givenName);
[[nodiscard]] QUrl birthCharacters();
[[nodiscard]] QUrl comDomainCheck(const QString &py1);
[[nodiscard]] QUrl cnDomainCheck(const QString &py1);

// The toneless pinyin without leading and trailing blanks and control
// characters (below code 33); blanks inside it stay.
[[nodiscard]] QString trimPinyin(const QString &py1);

} // namespace WebAddresses

} // namespace orv
