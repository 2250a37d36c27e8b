#include "CopyLock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace orv {

namespace {

// Two windows of one process are two copies too (tests open two).
std::atomic<int> s_serial{0};

int openLockFile(const QString &path, bool create)
{
    return ::open(QFile::encodeName(path).constData(), (create ? O_CREAT : 0) | O_RDWR | O_CLOEXEC, 0644);
}

} // namespace

CopyLock::CopyLock(const QString &dataFile) : m_dataFile(QFileInfo(dataFile).absoluteFilePath())
{
    m_file = u"%1.%2-%3.lock"_s.arg(m_dataFile).arg(QCoreApplication::applicationPid()).arg(s_serial++);
    if (QFile::exists(m_file))
        m_foundEnded = true; // an ended copy of the same pid and number
    // Between making the file and locking it another copy may find it free
    // and remove it: the lock only counts on the file that is still there.
    for (int attempt = 0; attempt < 3 && m_fd < 0; ++attempt) {
        const int fd = openLockFile(m_file, true);
        if (fd < 0)
            return;
        struct stat held = {}, named = {};
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0
            && ::stat(QFile::encodeName(m_file).constData(), &named) == 0 && held.st_ino == named.st_ino
            && held.st_dev == named.st_dev) {
            m_fd = fd;
        } else {
            ::close(fd);
        }
    }
}

CopyLock::~CopyLock()
{
    if (m_fd >= 0) {
        QFile::remove(m_file);
        ::close(m_fd);
    }
}

namespace {

// The copies holding a lock file on dataFile, but the one named skip. A lock
// file nobody holds belongs to a copy that ended: removed (while held, so a
// copy starting now cannot be taken for it) when removeEnded is set.
int countHolders(const QString &dataFile, const QString &skip, bool removeEnded, bool *foundEnded)
{
    const QFileInfo data(dataFile);
    const QStringList names =
        QDir(data.absolutePath()).entryList({data.fileName() + u".*.lock"_s}, QDir::Files | QDir::Hidden);
    int running = 0;
    for (const QString &name : names) {
        const QString path = data.absoluteDir().filePath(name);
        if (path == skip)
            continue;
        const int fd = openLockFile(path, false);
        if (fd < 0)
            continue; // gone meanwhile
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            *foundEnded = true;
            if (removeEnded)
                QFile::remove(path);
        } else {
            ++running;
        }
        ::close(fd);
    }
    return running;
}

} // namespace

int CopyLock::otherCopies()
{
    return countHolders(m_dataFile, m_file, true, &m_foundEnded);
}

int CopyLock::runningCopies(const QString &dataFile)
{
    bool ended = false;
    return countHolders(QFileInfo(dataFile).absoluteFilePath(), QString(), false, &ended);
}

void CopyLock::releaseAsUnfinished()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

} // namespace orv
