/*
 * Installs a progress callback on the candidate view for the object's lifetime: each report is
 * forwarded, then pending non-input events run; the destructor removes the callback.
 */
#include "BusyOpen.h"

#include "CandidateView.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace orv {

BusyOpen::BusyOpen(CandidateView &view, std::function<void(int)> report) : m_view(view)
{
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
}

} // namespace orv
