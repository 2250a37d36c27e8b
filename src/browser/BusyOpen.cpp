#include "BusyOpen.h"

#include "CandidateView.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>

namespace orv {

BusyOpen::BusyOpen(CandidateView &view, std::function<void(int)> report) : m_view(view)
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        m_cursor = true;
    }
    m_view.progress = [report = std::move(report)](int permille) {
        if (report)
            report(permille);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return true;
    };
}

BusyOpen::~BusyOpen()
{
    m_view.progress = nullptr;
    if (m_cursor)
        QGuiApplication::restoreOverrideCursor();
}

} // namespace orv
