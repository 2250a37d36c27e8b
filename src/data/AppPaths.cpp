#include "AppPaths.h"

#include <QCoreApplication>
#include <QDir>

using namespace Qt::StringLiterals;

namespace orv::AppPaths {

QString executableFolder()
{
    return QDir(QCoreApplication::applicationDirPath()).absolutePath() + u'/';
}

QString dataFile()
{
    return executableFolder() + u"data.db"_s;
}

QString shortlistFile()
{
    return QCoreApplication::applicationFilePath() + u".txt"_s;
}

QString makeDataFileCommand(const QString &path)
{
    return u"\"%1orvasel-dict\" --output \"%2\""_s.arg(executableFolder(), path);
}

} // namespace orv::AppPaths
