#pragma once

#include <QString>

namespace orv {

class DatabaseError;

// What went wrong with data.db, told by SQLite's result code, and the one
// Chinese sentence for each: what happened, then what to do.
enum class DataFileFault {
    Busy,      // another program (another Orvasel window) holds the file locked
    ReadOnly,  // the file cannot be written
    CannotOpen, // the file or its journal cannot be opened (a read-only folder, a missing file)
    Damaged,   // not a database, or its pages are malformed
    Full,      // the disk is full
    Other,
};

[[nodiscard]] DataFileFault classifyDataFileError(const DatabaseError &error);

// The sentence a parent reads for a fault of the data file at path. makeCommand
// is the command that makes the file again, named for a damaged one.
[[nodiscard]] QString dataFileMessage(DataFileFault fault, const QString &path, const QString &makeCommand = {});
[[nodiscard]] QString dataFileMessage(const DatabaseError &error, const QString &path,
                                      const QString &makeCommand = {});

// The file cannot be written (a read-only file or folder): what still works and what to do.
[[nodiscard]] QString readOnlyDataFileMessage(const QString &path);

// False when SQLite refuses the file as damaged or its quick check fails; a
// file that cannot be opened for another reason (busy, missing) is not
// called damaged.
[[nodiscard]] bool dataFileIsWhole(const QString &path);

// A damaged database file (one that SQLite refuses, or whose quick check
// fails) is renamed to "<path>.damaged-<date and time>", its journal and log
// with it, so that a fresh file can be made in its place. Returns the new
// name, or an empty text when the file is missing or whole. Throws orv::Error
// when the rename fails.
QString moveDamagedDataFileAside(const QString &path);

} // namespace orv
