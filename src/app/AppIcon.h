#pragma once

#include <QIcon>

namespace orv {

// Orvasel's own icon, 名 in a red seal: the SVG the package installs, drawn
// through Qt's SVG image plugin (Debian's libqt6svg6).
[[nodiscard]] QIcon appIcon();

} // namespace orv
