#pragma once

#include <QString>

namespace orv {

// Tells the running copies of Orvasel on one data file apart. Each copy holds
// a lock file of its own beside the file, "<data file>.<pid>-<n>.lock", with
// an exclusive flock() for as long as it runs. The system drops a flock when
// its process ends, however it ends, so a lock file nobody holds is a copy
// that ended without closing (a crash, or a close that could not empty the
// candidates): it cannot pass for a running copy, whatever pid it names.
class CopyLock
{
public:
    // Takes this copy's lock. In a folder where no file can be made there is
    // no lock (isHeld() is false) and other copies cannot be told.
    explicit CopyLock(const QString &dataFile);
    ~CopyLock();
    CopyLock(const CopyLock &) = delete;
    CopyLock &operator=(const CopyLock &) = delete;

    [[nodiscard]] bool isHeld() const { return m_fd >= 0; }
    [[nodiscard]] const QString &fileName() const { return m_file; }

    // The other copies running now. Lock files left by copies that ended
    // without closing are removed on the way, and noted (see leftByEndedCopy).
    [[nodiscard]] int otherCopies();
    // The copies running on dataFile now, asked from outside (a repair):
    // nothing is taken or removed.
    [[nodiscard]] static int runningCopies(const QString &dataFile);
    // Some copy ended without closing: its candidates were never emptied.
    [[nodiscard]] bool leftByEndedCopy() const { return m_foundEnded; }

    // Lets go of the lock but leaves its file, for the next start to find:
    // this copy ends without having emptied the candidates.
    void releaseAsUnfinished();

private:
    QString m_dataFile;
    QString m_file;
    int m_fd = -1;
    bool m_foundEnded = false;
};

} // namespace orv
