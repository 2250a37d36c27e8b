#pragma once

#include <QString>

namespace orv::AppPaths {

// The folder of the running executable, with a trailing separator.
QString executableFolder();
// data.db beside the executable.
QString dataFile();
// The shortlist file: the executable's full path with ".txt" appended.
QString shortlistFile();
// What a user runs to make the data file at path, for error messages.
QString makeDataFileCommand(const QString &path);

} // namespace orv::AppPaths
