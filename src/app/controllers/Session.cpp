#include "Session.h"

#include "AppPaths.h"
#include "CompactionNotice.h"
#include "CopyLock.h"
#include "DataFileCheck.h"
#include "Dialogs.h"
#include "Schema.h"
#include "WaitCursor.h"
#include "Error.h"
#include "ClassicsGeneration.h"
#include "HeldRun.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace orv {

Session::Session(const QString &dataFile, const QString &shortlistFile, Dialogs *dialogs)
    : m_dataFile(dataFile), m_shortlistFile(shortlistFile), m_dialogs(dialogs)
{
}

Session::~Session() = default;

void Session::openConnection()
{
    db.close();
    // A busy, read-only or damaged file fails with its DatabaseError, which the
    // handler's guard turns into what to do (a damaged one names the command).
    if (!QFile::exists(m_dataFile))
        throw Error(u"找不到数据文件 %1。请运行下面的命令生成它：\n%2"_s.arg(
            QDir::toNativeSeparators(m_dataFile), AppPaths::makeDataFileCommand(m_dataFile)));
    db.open(m_dataFile);
}

void Session::ensureOpen()
{
    if (!db.isOpen())
        openConnection();
}

void Session::start()
{
    m_copyLock = std::make_unique<CopyLock>(m_dataFile);
    openConnection();
    // The dictionary's facts are read meanwhile: the first run finds them.
    m_facts.prefetch(m_dataFile);
    // A file that cannot be written is told once, here; the window then shows
    // the last list and the shortlist but writes nothing.
    try {
        db.checkWritable();
    } catch (const DatabaseError &e) {
        const DataFileFault fault = classifyDataFileError(e);
        if (fault != DataFileFault::ReadOnly && fault != DataFileFault::CannotOpen)
            throw;
        readOnly = true;
        m_dialogs->showProblem(readOnlyDataFileMessage(m_dataFile), e.message());
    }
    // A file an older version made lacks what this one reads: say so once,
    // with the command that brings it up to date (it keeps the parent's data).
    if (const QStringList missing = Schema::missingParts(db); !missing.isEmpty())
        m_dialogs->showProblem(u"数据文件 %1 是旧版本生成的，缺少这一版需要的内容，生成名字会失败。"
                               "请关闭 Orvasel，运行下面的命令更新它（姓氏记录、已选的名字和词表都会保留）：\n%2"_s
                                   .arg(QDir::toNativeSeparators(m_dataFile), AppPaths::makeDataFileCommand(m_dataFile)),
                               u"缺少：%1"_s.arg(missing.join(u", "_s)));
    // Left by a crash or a close that could not write them.
    if (!readOnly && m_copyLock->otherCopies() == 0 && m_copyLock->leftByEndedCopy()) {
        try {
            Schema::emptyCandidates(db);
        } catch (const DatabaseError &) {
            // Busy or full: they stay, shown, and the next close empties them.
        }
    }
    restoreHeldRun();
}

void Session::restoreHeldRun()
{
    try {
        candidates.setHeld(RestoreHeldRun(
            db, [this]() -> const DictionaryFacts & { return dictionary(); },
            [this](Database &file, const RunRecord &record) {
                return classics::RemakeClassics(file, record, lexicon(), &dictionary());
            }));
    } catch (const Error &e) {
        candidates.setHeld(nullptr);
        m_dialogs->showProblem(u"上次生成的名单没能重新列出，请重新生成。"_s, e.message());
    }
}

void Session::finish(QWidget *waitOver)
{
    // Nothing here can lose the file's content. Another running copy shows
    // the same candidates: they stay for it.
    const bool alone = !m_copyLock || !m_copyLock->isHeld() || m_copyLock->otherCopies() == 0;
    bool emptied = !alone;
    if (alone) {
        try {
            ensureOpen();
            Statement any = db.prepare(u"select exists(select 1 from tName)"_s);
            const bool hasRows = any.step() && any.int64(0) != 0;
            any.reset();
            // A held run's list is its record: emptied with the rows.
            if (hasRows || Schema::recordedRunToken(db) != 0)
                Schema::emptyCandidates(db);
            emptied = true;
        } catch (const DatabaseError &e) {
            m_dialogs->showProblem(dataFileMessage(e, m_dataFile)
                                       + u"\n\n候选名单这次没能清空，下次启动或关闭 Orvasel 时会清空；“已选择”的名字不受影响。"_s,
                                   e.message());
        } catch (const Error &) {
            emptied = true; // no data file: nothing to empty
        }
    }
    db.close();
    if (alone && emptied && !readOnly && QFile::exists(m_dataFile)) {
        // Compacted in place: a failure leaves the file complete.
        const WaitCursor waitCursor;
        try {
            CompactShowingWait(m_dataFile, waitOver);
        } catch (const DatabaseError &e) {
            // Said whole only when the file's own check says so.
            const bool whole = classifyDataFileError(e) != DataFileFault::Damaged && dataFileIsWhole(m_dataFile);
            m_dialogs->showProblem(
                whole ? dataFileMessage(e, m_dataFile)
                            + u"\n\n候选名单已经清空，文件经检查完好，只是没能压缩；下次关闭时会再压缩。"_s
                      : dataFileMessage(DataFileFault::Damaged, m_dataFile, AppPaths::makeDataFileCommand(m_dataFile)),
                e.message());
        }
    }
    if (m_copyLock && !emptied)
        m_copyLock->releaseAsUnfinished(); // the next start finds it and empties them
    m_copyLock.reset();
}

const DictionaryFacts &Session::dictionary(const std::function<void()> &whileWaiting)
{
    return m_facts.facts(db, whileWaiting);
}

const classics::Lexicon &Session::lexicon()
{
    if (!m_lexicon)
        m_lexicon = std::make_shared<const classics::Lexicon>(classics::Lexicon::load(classics::Lexicon::defaultPath()));
    return *m_lexicon;
}

} // namespace orv
