#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace orv {

class Database;

// The birth data a parent entered in the birth-time panel, kept as the one
// row of TBirth beside the surname record. Plain values, in the words the
// command line uses, so this layer knows nothing of the reckoning itself.
struct BirthRecord
{
    QDateTime birth;           // Beijing clock time, to the minute
    double longitude = 120.0;  // degrees east of the birth place
    bool useLongitude = false; // true solar time from that longitude
    int midnight = 23;         // the hour the day changes: 23 or 0
    QString zodiac = QStringLiteral("lichun"); // "lichun" or "newyear"
    bool hiddenStems = false;

    friend bool operator==(const BirthRecord &, const BirthRecord &) = default;
};

// The stored row; nothing when there is none, or when the data file was made
// before TBirth existed.
[[nodiscard]] std::optional<BirthRecord> LoadBirth(Database &db);

// Replaces the stored row. The program never creates tables: on a data file
// made before TBirth existed, or over a read-only connection (the window has
// said so at start), it writes nothing, says nothing and returns false.
bool SaveBirth(Database &db, const BirthRecord &record);

} // namespace orv
