/*
 * Decides where the data file and the shortlist live, and supplies the data file on an installed
 * program's first run. choose() makes the one decision, and forThisProgram(), dataFile() and
 * shortlistFile() apply it to the running executable and the user folder. provideDataFile() and
 * readableDataFile() act on its Places. The rest builds the command that makes a data file, adding
 * the classics corpus when the cache holds it.
 */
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
    const Places beside{exeFolder + u"/data.db"_s, exe.absoluteFilePath() + u".txt"_s, QString()};
    // cleanPath collapses the "/..", so an executable in /usr/bin gives
    // /usr/share/orvasel/data.db.
    const QString shipped = QDir::cleanPath(exeFolder + u"/../share/orvasel/data.db"_s);
    // An existing data.db beside the executable always wins. Otherwise the executable's folder is
    // used only when no shipped dictionary exists and that folder is writable.
    if (QFileInfo::exists(beside.dataFile) || (!QFileInfo::exists(shipped) && writable(exeFolder)))
        return beside;
    const QString user = QDir(userFolder).absolutePath();
    // The shortlist takes the executable's file name: orvasel-name gives orvasel-name.txt in the
    // user folder.
    return {user + u"/data.db"_s, user + u'/' + exe.fileName() + u".txt"_s, shipped};
}

QString userFolder()
{
    // Not AppDataLocation: that is named after each program (orvasel-name's
    // would be ~/.local/share/orvasel-name), and all of them share one file.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/orvasel"_s;
}

Places forThisProgram()
{
    return choose(QCoreApplication::applicationFilePath(), userFolder());
}

bool provideDataFile(const Places &places, QString *error)
{
    // It returns true without doing anything when nothing is shipped, the data file already
    // exists, or the shipped file is absent.
    if (places.shippedDataFile.isEmpty() || QFile::exists(places.dataFile)
        || !QFile::exists(places.shippedDataFile))
        return true;
    const QString folder = QFileInfo(places.dataFile).absolutePath();
    if (!QDir().mkpath(folder)) {
        *error = u"无法建立文件夹 %1，请检查它的上级文件夹能否写入。"_s.arg(folder);
        return false;
    }
    // Copied under another name and renamed: an interrupted copy never looks
    // like a data file.
    const QString part = places.dataFile + u".part"_s;
    // Removes a .part left by an earlier interrupted run, since QFile::copy does not overwrite an
    // existing file.
    QFile::remove(part);
    QFile shipped(places.shippedDataFile);
    if (!shipped.copy(part)) {
        *error = u"无法把字典 %1 复制到 %2：%3"_s.arg(places.shippedDataFile, part, shipped.errorString());
        QFile::remove(part);
        return false;
    }
    if (!QFile::rename(part, places.dataFile)) {
        *error = u"无法把 %1 改名为 %2。"_s.arg(part, places.dataFile);
        QFile::remove(part);
        return false;
    }
    return true;
}

QString readableDataFile(const Places &places)
{
    if (!QFileInfo::exists(places.dataFile) && !places.shippedDataFile.isEmpty()
        && QFileInfo::exists(places.shippedDataFile))
        return places.shippedDataFile;
    return places.dataFile;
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

QString poetryFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
                           + u"/orvasel/chinese-poetry-" ORVASEL_POETRY_VERSION ""_s;
    // The folder counts only when the package's package.json is there; otherwise a partly fetched
    // cache would be taken as complete.
    return QFileInfo::exists(folder + u"/node_modules/chinese-poetry/package.json"_s) ? folder : QString();
}

QString makeDataFileCommand(const QString &path)
{
    const QString poetry = poetryFolder();
    // executableFolder() ends in a separator, so "%1orvasel-dict" names the program in the same
    // folder.
    return u"\"%1orvasel-dict\" --output \"%2\""_s.arg(executableFolder(), path)
           + (poetry.isEmpty() ? QString() : u" --poetry \"%1\""_s.arg(poetry));
}

} // namespace orv::AppPaths
