#pragma once

#include <QString>

namespace orv {

// Compacts the database file in place, on a short-lived connection of its own:
// the file gives back the space of deleted rows. SQLite's VACUUM is atomic
// through its journal, so a failure (full disk, a lock that outlasts the busy
// timeout, a read-only folder) throws a DatabaseError with SQLite's message and
// leaves the file complete. No copy of the file is ever made beside it, and a
// second running copy of Orvasel that holds the file open keeps working.
// The caller closes its own connection first and shows the wait cursor.
void CompactDataFile(const QString &path);

} // namespace orv
