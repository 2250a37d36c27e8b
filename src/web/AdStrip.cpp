#include "AdStrip.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QWebEngineScript>
#include <QWebEngineView>

using namespace Qt::StringLiterals;

namespace orv {

namespace {

// The strip is 80 pixels high: the viewport never scrolls. Then the body's
// outer HTML, or null for a document without a body.
constexpr auto ReadBodyScript = uR"((function () {
    if (document.documentElement)
        document.documentElement.style.setProperty('overflow', 'hidden', 'important');
    return document.body ? document.body.outerHTML : null;
})())";

constexpr auto WriteBodyScript = uR"((function (args) {
    var body = document.body;
    if (!body) {
        var root = document.documentElement;
        if (!root)
            root = document.appendChild(document.createElement('html'));
        body = root.appendChild(document.createElement('body'));
    }
    body.innerHTML = args[0];
    return document.body === body;
})(%1))";

// Scripts of the program run apart from the page's own scripts, which share
// only the document with them.
constexpr quint32 ProgramWorld = QWebEngineScript::ApplicationWorld;

} // namespace

AdStrip::AdStrip(QWebEngineView *view, QObject *parent)
    : QObject(parent), m_view(view), m_timeout(new LoadTimeout(view))
{
    connect(view, &QWebEngineView::loadStarted, this, [this] { ++m_loadSerial; });
}

void AdStrip::navigate()
{
    if (m_view)
        m_view->load(WebAddresses::adStripPage());
}

bool AdStrip::documentComplete()
{
    if (!m_view || m_view->page()->isLoading())
        return false;
    const quint64 serial = m_loadSerial;
    QPointer<AdStrip> self(this);
    m_view->page()->runJavaScript(QString::fromUtf16(ReadBodyScript), ProgramWorld,
                                  [self, serial](const QVariant &result) {
        if (!self || !self->stillCurrent(serial))
            return; // a newer document is on its way and will be checked itself
        const bool marked = result.typeId() == QMetaType::QString
                            && result.toString().contains(AdStripMarker, Qt::CaseSensitive);
        if (marked)
            emit self->checked(false);
        else
            self->showFallback(serial);
    });
    return true;
}

bool AdStrip::stillCurrent(quint64 serial) const
{
    return m_view && serial == m_loadSerial && !m_view->page()->isLoading();
}

void AdStrip::showFallback(quint64 serial)
{
    QPointer<AdStrip> self(this);
    setDocumentBody(m_view, AdStripFallbackHtml(), [self, serial](bool written) {
        if (!self || !self->stillCurrent(serial))
            return;
        if (!written) {
            // A document that takes no script (not HTML): show the fragment as
            // a page of its own, which passes the check when it completes.
            self->m_view->setHtml(u"<html><body>"_s + AdStripFallbackHtml() + u"</body></html>"_s);
            return;
        }
        emit self->checked(true);
    });
}

void AdStrip::setDocumentBody(QWebEngineView *view, const QString &html,
                              const std::function<void(bool)> &done)
{
    const QString args = QString::fromUtf8(QJsonDocument(QJsonArray{html}).toJson(QJsonDocument::Compact));
    view->page()->runJavaScript(QString::fromUtf16(WriteBodyScript).arg(args), ProgramWorld,
                                [done](const QVariant &result) {
        if (done)
            done(result.toBool());
    });
}

} // namespace orv
