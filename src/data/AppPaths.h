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

// Beside the executable when its folder is writable (a build tree, a copy
// run from a folder of its own); otherwise, as for an installed program, in
// userFolder, with the dictionary shipped in <executable folder>/../share/orvasel.
[[nodiscard]] Places choose(const QString &executableFile, const QString &userFolder,
                            const WritableCheck &writable = isWritableFolder);
// The places of the running program; its user folder is the user's data
// folder (QStandardPaths::AppDataLocation).
[[nodiscard]] Places forThisProgram();

// On the first run of an installed program the user folder has no data file:
// copies the shipped one there (making the folder). An existing data file is
// never replaced, and with nothing shipped there is nothing to do (the window
// then says the file is missing and how to make it). False, with the reason,
// when the copy fails.
[[nodiscard]] bool provideDataFile(const Places &places, QString *error);

// The folder of the running executable, with a trailing separator.
QString executableFolder();
// The running program's data file and shortlist file (forThisProgram()).
QString dataFile();
QString shortlistFile();
// What a user runs to make the data file at path, for error messages.
QString makeDataFileCommand(const QString &path);

} // namespace orv::AppPaths
