/*
 * Loads the application icon from the program's Qt resources.
 */
#include "AppIcon.h"

using namespace Qt::StringLiterals;

namespace orv {

QIcon appIcon()
{
    return QIcon(u":/orvasel/orvasel.svg"_s);
}

} // namespace orv
