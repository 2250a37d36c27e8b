#pragma once

namespace orv {

// The wait cursor while a long step runs, back to normal however it ends. In
// a program without a GUI application it does nothing.
class WaitCursor
{
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;

private:
    bool m_shown = false;
};

} // namespace orv
