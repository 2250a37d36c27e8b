#pragma once

#include <QString>
#include <QStringList>

namespace orv {

// Reads the shortlist file: GB18030 text whose lines end in CR LF, a lone CR
// or a lone LF. A missing file is an empty shortlist.
QStringList readShortlist(const QString &path);

} // namespace orv
