/*
 * Sorts SQLite failures on the data file into a few fault kinds and turns each kind into a message
 * for the user. It also checks whether a file is intact and renames a damaged one aside.
 * classifyDataFileError feeds both dataFileMessage overloads and dataFileIsWhole.
 * moveDamagedDataFileAside renames a file only when dataFileIsWhole rejects it, so a file that is
 * merely busy or unreadable for other reasons stays in place.
 */
#include "DataFileCheck.h"

#include "Database.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace orv {

DataFileFault classifyDataFileError(const DatabaseError &error)
{
    switch (error.code()) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return DataFileFault::Busy;
    case SQLITE_READONLY:
        return DataFileFault::ReadOnly;
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return DataFileFault::CannotOpen;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return DataFileFault::Damaged;
    case SQLITE_FULL:
        return DataFileFault::Full;
    // Only the extended code tells a folder that refuses new files apart from other I/O errors.
    case SQLITE_IOERR:
        // A journal or lock file that cannot be made in the folder.
        if (error.extendedCode() == SQLITE_IOERR_ACCESS || error.extendedCode() == SQLITE_IOERR_DIR_FSYNC)
            return DataFileFault::CannotOpen;
        return DataFileFault::Other;
    default:
        return DataFileFault::Other;
    }
}

// ReadOnly and CannotOpen share one message. An empty makeCommand gives the damaged message
// without repair steps, and Other falls through to the generic message after the switch.
QString dataFileMessage(DataFileFault fault, const QString &path, const QString &makeCommand)
{
    const QString file = QDir::toNativeSeparators(path);
    switch (fault) {
    case DataFileFault::Busy:
        return u"数据文件 %1 正被另一个程序使用（可能是另一个 Orvasel 窗口）。请关闭另一个 Orvasel 窗口后再试。"_s.arg(file);
    case DataFileFault::ReadOnly:
    case DataFileFault::CannotOpen:
        return u"数据文件 %1 不能写入：文件或它所在的文件夹是只读的。请把 Orvasel 放到可以写入的文件夹，"
               "或取消文件的只读属性，然后再试。"_s.arg(file);
    case DataFileFault::Damaged:
        if (makeCommand.isEmpty())
            return u"数据文件 %1 已损坏，无法读取。请重新生成数据文件。"_s.arg(file);
        return u"数据文件 %1 已损坏，无法读取。请关闭所有 Orvasel 窗口，再运行下面的命令修复它：损坏的文件会改名保留，"
               "其中还能读出的姓氏记录、取名条件、词表和选中的名字会搬进新文件，命令会说明保留了什么、丢失了什么。\n%2"_s.arg(
            file, makeCommand);
    case DataFileFault::Full:
        return u"磁盘已满，数据文件 %1 写不进去，这一步没有写入。请清理磁盘空间后再试。"_s.arg(file);
    case DataFileFault::Other:
        break;
    }
    return u"读写数据文件 %1 时出错，这一步没有完成。请再试一次；如果一再出错，请重新启动 Orvasel。"_s.arg(
        file);
}

QString dataFileMessage(const DatabaseError &error, const QString &path, const QString &makeCommand)
{
    return dataFileMessage(classifyDataFileError(error), path, makeCommand);
}

QString readOnlyDataFileMessage(const QString &path)
{
    return u"数据文件 %1 不能写入：文件或它所在的文件夹是只读的。现在可以查看上次的名单和“已选择”页，"
           "但不能生成新名单或选中名字。"
           "请把 Orvasel 放到可以写入的文件夹，或取消文件的只读属性，然后重新启动。"_s.arg(QDir::toNativeSeparators(path));
}

bool dataFileIsWhole(const QString &path)
{
    try {
        // Read-write, so that a hot journal is played back as any open would.
        Database db(path);
        Statement check = db.prepare(u"PRAGMA quick_check"_s);
        // quick_check answers a single "ok" row when it finds no problem; any other first row
        // counts as damage.
        return check.step() && check.text(0) == u"ok"_s;
    } catch (const DatabaseError &e) {
        // Only a damage error makes this false, so a locked or read-only file is treated as intact
        // and is never moved aside.
        return classifyDataFileError(e) != DataFileFault::Damaged;
    }
}

QString moveDamagedDataFileAside(const QString &path)
{
    // An empty result means there was nothing to move: the file is missing or intact.
    if (!QFile::exists(path) || dataFileIsWhole(path))
        return {};
    // The new name is the path with ".damaged-" and the local date and time to the second
    // appended.
    const QString aside = path + u".damaged-"_s + QDateTime::currentDateTime().toString(u"yyyyMMdd-HHmmss"_s);
    // The journal and the log go with the file: left behind, a hot journal
    // would be played into the fresh file made in its place.
    for (const QString &suffix : {QString(), u"-journal"_s, u"-wal"_s, u"-shm"_s}) {
        if (QFile::exists(path + suffix) && !QFile::rename(path + suffix, aside + suffix))
            throw Error(u"无法把损坏的文件 %1 改名为 %2，请检查文件夹能否写入。"_s.arg(path + suffix, aside + suffix));
    }
    return aside;
}

} // namespace orv
