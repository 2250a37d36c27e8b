#pragma once

#include <QString>

#include <functional>

namespace orv::AppPaths {

// Whether new files can be made in a folder (it exists and is writable).
[[nodiscard]] bool isWritableFolder(const QString &folder);
// Root passes every permission check, so a test cannot make a folder that
// root cannot write: the decision below takes this answer as a parameter.
using WritableCheck = std::function<bool(const QString &folder)>;

// Where the program keeps its data file and its shortlist.
struct Places
{
    QString dataFile;        // data.db
    QString shortlistFile;   // the executable's file name with ".txt" appended
    QString shippedDataFile; // the dictionary an installed program carries; empty beside the executable
};

// Where the data file is:
// - beside the executable when a data.db is there, writable or not (a copy
//   on a read-only medium opens its own file read-only);
// - else in userFolder when the program is installed (a dictionary is
//   shipped in <executable folder>/../share/orvasel): nothing is ever written
//   beside an installed executable, not even by root;
// - else beside the executable when its folder is writable (a build tree, a
//   new copy in a folder of its own), so the window says how to make it there;
// - else in userFolder.
// The shortlist lies beside the data file's executable name (<exe>.txt) in
// the same place.
[[nodiscard]] Places choose(const QString &executableFile, const QString &userFolder,
                            const WritableCheck &writable = isWritableFolder);
// The user's data folder of Orvasel, whichever of its programs asks
// (~/.local/share/orvasel).
[[nodiscard]] QString userFolder();
// The places of the running program, over userFolder().
[[nodiscard]] Places forThisProgram();

// On the first run of an installed program the user folder has no data file:
// copies the shipped one there (making the folder). An existing data file is
// never replaced, and with nothing shipped there is nothing to do (the window
// then says the file is missing and how to make it). False, with the reason,
// when the copy fails.
[[nodiscard]] bool provideDataFile(const Places &places, QString *error);

// The data file a command that only reads takes: the user's when there is
// one, else the dictionary an installed program ships (read as it is), else
// the user's path (then missing, and said so).
[[nodiscard]] QString readableDataFile(const Places &places);

// The folder of the running executable, with a trailing separator.
QString executableFolder();
// The running program's data file and shortlist file (forThisProgram()).
QString dataFile();
QString shortlistFile();
// The lines of the classics the set-up fetched (the chinese-poetry package in
// the user's cache folder), when they are there; else empty.
QString poetryFolder();
// What a user runs to make the data file at path, for error messages: with
// the classics when their corpus is at hand.
QString makeDataFileCommand(const QString &path);

} // namespace orv::AppPaths
