#pragma once

#include <QList>
#include <QString>

namespace orv {

// What a repair of a damaged data file kept of each of the user's tables.
struct SalvagedTable
{
    QString table;
    QString what;      // in words: 姓氏记录, 取名条件 …
    qint64 kept = 0;   // rows copied into the fresh file
    bool whole = true; // every row could be read (false: the rest was lost)
    bool present = true; // the damaged file had the table at all
};

struct RepairReport
{
    QString aside; // where the damaged file now lies; empty: nothing was done
    QList<SalvagedTable> tables;
    bool unreadable = false; // the damaged file gave nothing at all
};

// A damaged data file (SQLite refuses it, or its quick check fails) is moved
// aside to "<path>.damaged-<date>-<time>" with its journal, a fresh file is
// made in its place with every table, and what the damaged one still gives
// of the user's own tables (the surname record, the filters, the birth data,
// the word lists, the chosen names and their run) is copied into it row by
// row, as far as it reads. The dictionary and the classics are not copied:
// they are built again. Nothing happens to a missing or whole file (the
// report's aside is empty). Throws orv::Error, before anything is moved,
// while a running copy of Orvasel holds the file, or when the move fails.
[[nodiscard]] RepairReport repairDamagedDataFile(const QString &path);

// The report in a few lines for a parent: what was kept, what was lost.
[[nodiscard]] QString repairReportText(const RepairReport &report);

} // namespace orv
