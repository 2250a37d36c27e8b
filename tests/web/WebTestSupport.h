#pragma once

// Waiting for and reading pages in the web tests.

#include <QEventLoop>
#include <QString>
#include <QTimer>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <functional>
#include <memory>
#include <optional>

namespace webtest {

inline constexpr int Patience = 30000; // a loaded machine may start the engine slowly

// Waits in a real event loop: the engine's work is driven by Qt's event loop,
// and QTest's wait (process events, then sleep) would slow every load down.
inline bool waitUntil(const std::function<bool()> &done, int timeout = Patience)
{
    if (done())
        return true;
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    poll.start(5);
    QTimer::singleShot(timeout, &loop, &QEventLoop::quit);
    loop.exec();
    return done();
}

// Runs a script in the page and waits for its result.
inline QVariant evaluate(QWebEngineView &view, const QString &script)
{
    auto result = std::make_shared<std::optional<QVariant>>();
    view.page()->runJavaScript(script, [result](const QVariant &v) { *result = v; });
    if (!waitUntil([&] { return result->has_value(); }))
        return QStringLiteral("<no answer>");
    return **result;
}

inline QString bodyHtml(QWebEngineView &view)
{
    return evaluate(view, QStringLiteral("document.body ? document.body.innerHTML : null")).toString();
}

inline bool scrollBarsHidden(QWebEngineView &view)
{
    return evaluate(view, QStringLiteral("getComputedStyle(document.documentElement).overflow")).toString()
           == QStringLiteral("hidden");
}

// The strip's fallback fragment as the engine serialises it.
inline bool holdsFallback(const QString &body)
{
    return body.startsWith(QStringLiteral("<input type=\"hidden\" value=\"tsylmark\"> Tessaly <a href="))
           && body.contains(QStringLiteral("</a><br> "));
}

} // namespace webtest
