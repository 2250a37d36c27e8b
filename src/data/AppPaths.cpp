#include "AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace orv::AppPaths {

bool isWritableFolder(const QString &folder)
{
    const QFileInfo info(folder);
    return info.isDir() && info.isWritable();
}

Places choose(const QString &executableFile, const QString &userFolder, const WritableCheck &writable)
{
    const QFileInfo exe(executableFile);
    const QString exeFolder = exe.absolutePath();
    if (writable(exeFolder))
        return {exeFolder + u"/data.db"_s, exe.absoluteFilePath() + u".txt"_s, QString()};
    const QString user = QDir(userFolder).absolutePath();
    return {user + u"/data.db"_s, user + u'/' + exe.fileName() + u".txt"_s,
            QDir::cleanPath(exeFolder + u"/../share/orvasel/data.db"_s)};
}

Places forThisProgram()
{
    return choose(QCoreApplication::applicationFilePath(),
                  QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

bool provideDataFile(const Places &places, QString *error)
{
    if (places.shippedDataFile.isEmpty() || QFile::exists(places.dataFile)
        || !QFile::exists(places.shippedDataFile))
        return true;
    const QString folder = QFileInfo(places.dataFile).absolutePath();
    if (!QDir().mkpath(folder)) {
        *error = u"Cannot make the folder %1."_s.arg(folder);
        return false;
    }
    // Copied under another name and renamed: an interrupted copy never looks
    // like a data file.
    const QString part = places.dataFile + u".part"_s;
    QFile::remove(part);
    QFile shipped(places.shippedDataFile);
    if (!shipped.copy(part)) {
        *error = u"Cannot copy %1 to %2: %3."_s.arg(places.shippedDataFile, part, shipped.errorString());
        QFile::remove(part);
        return false;
    }
    if (!QFile::rename(part, places.dataFile)) {
        *error = u"Cannot rename %1 to %2."_s.arg(part, places.dataFile);
        QFile::remove(part);
        return false;
    }
    return true;
}

QString executableFolder()
{
    return QDir(QCoreApplication::applicationDirPath()).absolutePath() + u'/';
}

QString dataFile()
{
    return forThisProgram().dataFile;
}

QString shortlistFile()
{
    return forThisProgram().shortlistFile;
}

QString makeDataFileCommand(const QString &path)
{
    return u"\"%1orvasel-dict\" --output \"%2\""_s.arg(executableFolder(), path);
}

} // namespace orv::AppPaths
