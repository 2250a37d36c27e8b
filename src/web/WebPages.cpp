/*
 * Runs the program's web views without dialogs, bounds how long a load may take, and steers the
 * four search tabs. SilentWebPage answers every request a page can raise (certificates,
 * credentials, permissions, full screen, storage, protocol handlers, files, JavaScript dialogs)
 * with a refusal or a dismissal. LoadTimeout arms a single-shot timer on each loadStarted and
 * stops the view when it runs out. SearchPages holds the four views indexed by the SearchPage
 * value, gives each one a LoadTimeout, and holds back the start page of a hidden tab until its
 * Show event, while a search loads every tab at once.
 */
#include "WebPages.h"

#include <QAuthenticator>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QWebEngineCertificateError>
#include <QWebEngineClientCertificateSelection>
#include <QWebEngineFileSystemAccessRequest>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineProfile>
#include <QWebEngineQuotaRequest>
#include <QWebEngineRegisterProtocolHandlerRequest>
#include <QWebEngineView>

namespace orv {

SilentWebPage::SilentWebPage(QObject *parent) : QWebEnginePage(parent)
{
    // The signal hands over a const reference, and rejectCertificate is called on a copy, so the
    // load fails and the engine shows its error page.
    connect(this, &QWebEnginePage::certificateError, this, [](const QWebEngineCertificateError &error) {
        auto e = error;
        e.rejectCertificate();
    });
    // Leaving the authenticator empty cancels the request, so the page loads as unauthorised and
    // no login dialog appears.
    connect(this, &QWebEnginePage::authenticationRequired, this,
            [](const QUrl &, QAuthenticator *auth) { *auth = QAuthenticator(); });
    connect(this, &QWebEnginePage::proxyAuthenticationRequired, this,
            [](const QUrl &, QAuthenticator *auth, const QString &) { *auth = QAuthenticator(); });
    connect(this, &QWebEnginePage::selectClientCertificate, this,
            [](QWebEngineClientCertificateSelection selection) { selection.selectNone(); });
    // Every feature (camera, location, notifications and the like) is denied, and the page is told
    // it was the user's choice.
    connect(this, &QWebEnginePage::featurePermissionRequested, this,
            [this](const QUrl &origin, Feature feature) {
                setFeaturePermission(origin, feature, PermissionDeniedByUser);
            });
    // The remaining requests are all rejected outright.
    connect(this, &QWebEnginePage::fullScreenRequested, this,
            [](QWebEngineFullScreenRequest request) { request.reject(); });
    connect(this, &QWebEnginePage::quotaRequested, this,
            [](QWebEngineQuotaRequest request) { request.reject(); });
    connect(this, &QWebEnginePage::registerProtocolHandlerRequested, this,
            [](QWebEngineRegisterProtocolHandlerRequest request) { request.reject(); });
    connect(this, &QWebEnginePage::fileSystemAccessRequested, this,
            [](QWebEngineFileSystemAccessRequest request) { request.reject(); });
}

void SilentWebPage::javaScriptAlert(const QUrl &, const QString &) {}

bool SilentWebPage::javaScriptConfirm(const QUrl &, const QString &msg)
{
    // The engine asks "leave this page?" through this call too; a page must not
    // be able to hold the tab when the program sends it elsewhere.
    static const QString leavePage = QCoreApplication::translate(
        "QWebEnginePage", "Are you sure you want to leave this page? Changes that you made may not be saved.");
    // Only the engine's own leave-page question, translated the same way the engine translates it,
    // gets a yes; any confirm from a page's script gets a no.
    return msg == leavePage;
}

bool SilentWebPage::javaScriptPrompt(const QUrl &, const QString &, const QString &, QString *)
{
    // A false return is a cancelled prompt, and result is left untouched.
    return false;
}

void SilentWebPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &, int,
                                             const QString &)
{
}

// An empty list is a cancelled file chooser, so no page can read a local file.
QStringList SilentWebPage::chooseFiles(FileSelectionMode, const QStringList &, const QStringList &)
{
    return {};
}

void makeSilent(QWebEngineView *view)
{
    // Without this check a second call would put a fresh page in place of the one already showing.
    if (isSilent(view))
        return;
    view->setPage(new SilentWebPage(view));
}

bool isSilent(const QWebEngineView *view)
{
    // Any other page class, including the engine's default page, gives false; the view must not be
    // null.
    return qobject_cast<const SilentWebPage *>(view->page()) != nullptr;
}

// A child of the view, so it is destroyed along with the view.
LoadTimeout::LoadTimeout(QWebEngineView *view, std::chrono::milliseconds interval) : QObject(view)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(interval);
    // The view's own signals follow it when its page is replaced.
    connect(view, &QWebEngineView::loadStarted, &m_timer, qOverload<>(&QTimer::start));
    // Calling start on a running timer restarts it, so the interval runs from the latest
    // loadStarted; loadFinished disarms it whether the load succeeded or failed.
    connect(view, &QWebEngineView::loadFinished, &m_timer, &QTimer::stop);
    // Stopping ends the navigation with loadFinished(false); the page keeps
    // what it showed before.
    connect(&m_timer, &QTimer::timeout, view, &QWebEngineView::stop);
}

SearchPages::SearchPages(QWebEngineView *yahoo, QWebEngineView *baidu, QWebEngineView *google,
                         QWebEngineView *so, QObject *parent)
    : QObject(parent), m_views{yahoo, baidu, google, so}
{
    // Each LoadTimeout is a child of its view, so its QPointer in m_timeouts becomes null once
    // that view is gone.
    for (int i = 0; i < 4; ++i)
        m_timeouts[i] = new LoadTimeout(m_views[i]);
}

void SearchPages::navigateStartPages()
{
    for (auto page : {SearchPage::Baidu, SearchPage::Google, SearchPage::Yahoo, SearchPage::So}) {
        QWebEngineView *view = m_views[static_cast<int>(page)].data();
        // A view that has already been destroyed is skipped.
        if (!view)
            continue;
        if (view->isVisible()) {
            go(page, WebAddresses::startPage(page));
        } else {
            m_startPending[static_cast<int>(page)] = true;
            // Installing the filter again on a later call only moves it in Qt's list and does not
            // add a second copy.
            view->installEventFilter(this);
        }
    }
}

void SearchPages::navigateSearchPages(const QString &givenName, const QString &fullName)
{
    for (auto page : {SearchPage::Yahoo, SearchPage::Baidu, SearchPage::Google, SearchPage::So}) {
        // Clearing the flag stops a later Show from putting the start page over the search
        // results.
        m_startPending[static_cast<int>(page)] = false;
        go(page, WebAddresses::searchPage(page, givenName, fullName));
    }
}

bool SearchPages::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show)
        for (int i = 0; i < 4; ++i)
            if (m_views[i] == watched && m_startPending[i]) {
                // The flag is cleared before loading, so showing the tab again does not load the
                // start page a second time.
                m_startPending[i] = false;
                go(SearchPage(i), WebAddresses::startPage(SearchPage(i)));
            }
    // The event still reaches the view.
    return QObject::eventFilter(watched, event);
}

void SearchPages::setLoadTimeout(std::chrono::milliseconds interval)
{
    // Timeouts whose view has been destroyed are null and are skipped.
    for (const auto &t : m_timeouts)
        if (t)
            t->setInterval(interval);
}

void SearchPages::go(SearchPage page, const QUrl &url)
{
    // load() returns at once; the page arrives (or its error page) while the
    // window stays live. A tab whose setting is empty stays where it is.
    if (url.isEmpty())
        return;
    if (auto *view = m_views[static_cast<int>(page)].data())
        view->load(url);
}

void openInSystemBrowser(const QUrl &url)
{
    QDesktopServices::openUrl(url);
}

} // namespace orv
