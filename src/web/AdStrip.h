#pragma once

#include "WebPages.h"

#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>

class QWebEngineView;

namespace orv {

// The advertisement strip: one page (by default the program's own tip page),
// replaced by a fixed fragment whenever the document that arrived lacks the
// maker's marker (an engine error page offline, a page that never answered, a
// foreign page reached through a link).
class AdStrip : public QObject
{
    Q_OBJECT
public:
    explicit AdStrip(QWebEngineView *view, QObject *parent = nullptr);

    // NavigateAdStrip: sends the strip to its page; returns at once.
    void navigate();

    // The strip's completion logic, run for every document that completes in
    // it. While a navigation is under way it does nothing and returns false.
    // Otherwise it hides the scroll bars and, when the body's outer HTML lacks
    // AdStripMarker (exact, case-sensitive), writes AdStripFallbackHtml into
    // the body; checked() tells the outcome.
    bool documentComplete();

    void setLoadTimeout(std::chrono::milliseconds interval) { m_timeout->setInterval(interval); }

    // SetDocumentBody: replaces the inner HTML of the body of the view's
    // current document (making a body when it has none). done(true) once written.
    static void setDocumentBody(QWebEngineView *view, const QString &html,
                                const std::function<void(bool)> &done = {});

signals:
    // The completion logic has judged a document: kept it, or replaced its body.
    void checked(bool replaced);

private:
    [[nodiscard]] bool stillCurrent(quint64 serial) const;
    void showFallback(quint64 serial);

    QPointer<QWebEngineView> m_view;
    LoadTimeout *m_timeout;
    quint64 m_loadSerial = 0;
};

} // namespace orv
