#pragma once

#include "WaitCursor.h"

#include <functional>

namespace orv {

class CandidateView;

// While alive: a wait cursor, and the candidate view's long opens (a sort or a
// search over millions of rows) report their progress through report and let
// the window repaint about every 100 ms. User input waits until the open is
// done, so no command runs against a half-listed view.
class BusyOpen
{
public:
    explicit BusyOpen(CandidateView &view, std::function<void(int permille)> report = {});
    ~BusyOpen();
    BusyOpen(const BusyOpen &) = delete;
    BusyOpen &operator=(const BusyOpen &) = delete;

private:
    CandidateView &m_view;
    WaitCursor m_cursor;
};

} // namespace orv
