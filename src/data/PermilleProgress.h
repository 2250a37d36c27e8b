#pragma once

#include <functional>

namespace orv {

// How far long work (listing, sorting, searching millions of candidates) has
// come, in thousandths, told often enough for a window to repaint at each
// call; false asks the work to stop.
using PermilleProgress = std::function<bool(int permille)>;

} // namespace orv
