#include "Compaction.h"

#include "Database.h"

using namespace Qt::StringLiterals;

namespace orv {

void CompactDataFile(const QString &path)
{
    // Opening without Create: a missing file is an error, never a new empty one.
    Database db(path);
    QString journalMode;
    {
        Statement mode = db.prepare(u"PRAGMA journal_mode"_s);
        if (mode.step())
            journalMode = mode.text(0);
    }
    db.exec(u"VACUUM"_s);
    // In WAL mode VACUUM writes the compacted pages into the log; the checkpoint
    // moves them into the file and empties the log, or the space stays on disk.
    // A reader of another copy may hold the checkpoint back: that is no failure,
    // the log is folded in by a later checkpoint.
    if (journalMode.compare(u"wal"_s, Qt::CaseInsensitive) == 0)
        db.exec(u"PRAGMA wal_checkpoint(TRUNCATE)"_s);
    db.close();
}

} // namespace orv
