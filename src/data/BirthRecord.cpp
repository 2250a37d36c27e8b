/*
 * Reads and writes the single TBirth row that holds the birth-time panel's entries, first checking
 * in sqlite_master that the table exists. Loading rejects a row whose time does not parse and
 * normalises the other columns; saving replaces the table's content as one transaction.
 */
#include "BirthRecord.h"

#include "Database.h"

using namespace Qt::StringLiterals;

namespace orv {

namespace {

const QString kTimeFormat = u"yyyy-MM-dd HH:mm"_s;

bool HasBirthTable(Database &db)
{
    Statement exists = db.prepare(u"SELECT count(*) FROM sqlite_master WHERE type='table' AND name=?"_s);
    exists.bind(1, u"TBirth"_s);
    return exists.step() && exists.int64(0) > 0;
}

} // namespace

std::optional<BirthRecord> LoadBirth(Database &db)
{
    if (!HasBirthTable(db))
        return std::nullopt;
    Statement row = db.prepare(
        u"SELECT birth, longitude, useLongitude, midnight, zodiac, hiddenStems FROM TBirth LIMIT 1"_s);
    if (!row.step())
        return std::nullopt;
    BirthRecord record;
    // The time is stored as text in kTimeFormat, so the same format must both write and read it.
    record.birth = QDateTime::fromString(row.text(0), kTimeFormat);
    if (!record.birth.isValid())
        return std::nullopt; // a row some other hand wrote: the defaults serve better
    if (!row.isNull(1))
        record.longitude = row.real(1);
    record.useLongitude = row.int64(2) != 0;
    // Any stored value other than 0 reads as 23, so midnight keeps to its two allowed values.
    record.midnight = row.int64(3) == 0 ? 0 : 23;
    // Any text other than "newyear", empty included, falls back to "lichun".
    record.zodiac = row.text(4) == u"newyear"_s ? u"newyear"_s : u"lichun"_s;
    record.hiddenStems = row.int64(5) != 0;
    return record;
}

bool SaveBirth(Database &db, const BirthRecord &record)
{
    if (db.isReadOnly() || !HasBirthTable(db))
        return false;
    // The delete and the insert are made within one transaction, committed only after both have
    // run.
    Transaction transaction(db);
    db.exec(u"DELETE FROM TBirth"_s);
    db.exec(u"INSERT INTO TBirth(birth, longitude, useLongitude, midnight, zodiac, hiddenStems) "
            "VALUES (?, ?, ?, ?, ?, ?)"_s,
            {record.birth.toString(kTimeFormat), record.longitude, record.useLongitude ? 1 : 0, record.midnight,
             record.zodiac, record.hiddenStems ? 1 : 0});
    transaction.commit();
    return true;
}

} // namespace orv
