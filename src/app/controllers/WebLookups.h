#pragma once

#include <QObject>
#include <QString>

class QUrl;
class QWebEngineView;

namespace orv {

class AdStrip;
class CandidateView;
class SearchPages;

// The embedded pages (the strip under the grid, the four search tabs) and the
// look-ups that open in the system's browser.
class WebLookups : public QObject
{
    Q_OBJECT
public:
    struct Widgets
    {
        QWebEngineView *strip = nullptr;
        QWebEngineView *yahoo = nullptr, *baidu = nullptr, *google = nullptr, *so = nullptr;
    };
    explicit WebLookups(const Widgets &widgets, QObject *parent = nullptr);

    // The strip to its page; the search tabs to their start pages, or to a
    // search for a chosen name (given name in the engines, full name in "so").
    void navigateAdStrip();
    void navigateStartPages();
    void navigateSearchPages(const QString &givenName, const QString &fullName);
    // The strip's page has loaded.
    void stripLoaded();

    // The domain checks for the current candidate's toneless pinyin; nothing
    // on an empty view.
    void checkComDomain(const CandidateView &view);
    void checkCnDomain(const CandidateView &view);
    // How many people on the web bear the full name.
    void searchPopularity(const QString &fullName);
    // Opens the address in the system's browser.
    static void openInSystemBrowser(const QUrl &address);

private:
    AdStrip *adStrip();
    SearchPages *searchPages();

    Widgets m_w;
    AdStrip *m_adStrip = nullptr;
    SearchPages *m_searchPages = nullptr;
};

} // namespace orv
