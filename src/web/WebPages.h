#pragma once

#include "WebAddresses.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWebEnginePage>

#include <chrono>

class QWebEngineView;

namespace orv {

// How long a navigation may take before it is stopped. Offline, an unknown
// host fails within a second; a server that accepts and never answers would
// otherwise keep a page loading for good.
inline constexpr std::chrono::milliseconds DefaultLoadTimeout{20000};

// A page that shows no dialog of its own: JavaScript alerts, confirmations and
// prompts are answered as if dismissed, certificate errors are refused (the
// engine shows its error page), and the page's console messages are dropped.
class SilentWebPage : public QWebEnginePage
{
    Q_OBJECT
public:
    explicit SilentWebPage(QObject *parent = nullptr);

protected:
    void javaScriptAlert(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptConfirm(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptPrompt(const QUrl &securityOrigin, const QString &msg, const QString &defaultValue,
                          QString *result) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message,
                                  int lineNumber, const QString &sourceID) override;
    QStringList chooseFiles(FileSelectionMode mode, const QStringList &oldFiles,
                            const QStringList &acceptedMimeTypes) override;
};

// Gives the view a SilentWebPage (once; the view owns it).
void makeSilent(QWebEngineView *view);
[[nodiscard]] bool isSilent(const QWebEngineView *view);

// Stops a navigation of the view that has not finished in time.
class LoadTimeout : public QObject
{
    Q_OBJECT
public:
    explicit LoadTimeout(QWebEngineView *view, std::chrono::milliseconds interval = DefaultLoadTimeout);
    void setInterval(std::chrono::milliseconds interval) { m_timer.setInterval(interval); }

private:
    QTimer m_timer;
};

// The four search tabs: their start pages and the search for a chosen candidate.
class SearchPages : public QObject
{
    Q_OBJECT
public:
    SearchPages(QWebEngineView *yahoo, QWebEngineView *baidu, QWebEngineView *google,
                QWebEngineView *so, QObject *parent = nullptr);

    // baidu, google, yahoo, then "so" to their start pages — each when it is
    // first shown, so that no outside service hears of the program before
    // the parent opens its tab.
    void navigateStartPages();
    // yahoo, baidu, google to a search for the given name, "so" for the full
    // name, at once: the parent has sent a name to them.
    void navigateSearchPages(const QString &givenName, const QString &fullName);

    void setLoadTimeout(std::chrono::milliseconds interval);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void go(SearchPage page, const QUrl &url);

    QPointer<QWebEngineView> m_views[4];
    QPointer<LoadTimeout> m_timeouts[4];
    bool m_startPending[4] = {false, false, false, false}; // its start page waits for the tab to show
};

// Hands the address to the desktop's web browser. Whether one opened it is not
// examined: there is nothing the program could do about it.
void openInSystemBrowser(const QUrl &url);

} // namespace orv
