/*
 * Serves the window's web requests. The strip and the four search tabs are driven by an AdStrip
 * and a SearchPages, each made on first need and parented to this object. The domain checks and
 * the popularity search build an address through WebAddresses and hand it to the system's browser,
 * so those look-ups never touch the embedded pages.
 */
#include "WebLookups.h"

#include "AdStrip.h"
#include "CandidateView.h"
#include "WebAddresses.h"
#include "WebPages.h"

#include <QUrl>

namespace orv {

WebLookups::WebLookups(const Widgets &widgets, QObject *parent)
    : QObject(parent), m_w(widgets)
{
    // The "so" page shows no dialogs of its own.
    makeSilent(m_w.so);
}

AdStrip *WebLookups::adStrip()
{
    if (!m_adStrip)
        m_adStrip = new AdStrip(m_w.strip, this);
    return m_adStrip;
}

SearchPages *WebLookups::searchPages()
{
    if (!m_searchPages)
        m_searchPages = new SearchPages(m_w.yahoo, m_w.baidu, m_w.google, m_w.so, this);
    return m_searchPages;
}

void WebLookups::navigateAdStrip()
{
    adStrip()->navigate();
}

void WebLookups::navigateStartPages()
{
    searchPages()->navigateStartPages();
}

void WebLookups::navigateSearchPages(const QString &givenName, const QString &fullName)
{
    searchPages()->navigateSearchPages(givenName, fullName);
}

void WebLookups::stripLoaded()
{
    adStrip()->documentComplete();
}

void WebLookups::checkComDomain(const CandidateView &view)
{
    // currentRow is read only when the view has rows; its py1 field gives the pinyin for the
    // address.
    if (view.rowCount() > 0)
        openInSystemBrowser(WebAddresses::comDomainCheck(view.currentRow().py1));
}

void WebLookups::checkCnDomain(const CandidateView &view)
{
    if (view.rowCount() > 0)
        openInSystemBrowser(WebAddresses::cnDomainCheck(view.currentRow().py1));
}

void WebLookups::openInSystemBrowser(const QUrl &address)
{
    // The qualified name calls the namespace function; without it the static member would call
    // itself.
    orv::openInSystemBrowser(address);
}

void WebLookups::searchPopularity(const QString &fullName)
{
    openInSystemBrowser(WebAddresses::popularitySearch(fullName));
}

} // namespace orv
