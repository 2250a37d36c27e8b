/*
 * Runs orv::CompactDataFile on a worker thread while a local event loop keeps the window painting.
 * A single-shot timer shows a tooltip-style label centred over the window once 500 ms pass. The
 * worker posts a quit to the loop when done and carries any exception out through an
 * exception_ptr, rethrown here after the join.
 */
#include "CompactionNotice.h"

#include "Compaction.h"

#include <QEventLoop>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <exception>
#include <thread>

using namespace Qt::StringLiterals;

void CompactShowingWait(const QString &path, QWidget *over)
{
    QLabel notice(u"正在整理数据文件…"_s, over, Qt::ToolTip);
    notice.setObjectName(u"CompactionNotice"_s);
    notice.setMargin(12);
    QTimer late;
    late.setSingleShot(true);
    QObject::connect(&late, &QTimer::timeout, &notice, [&notice, over] {
        notice.adjustSize();
        if (over)
            notice.move(over->mapToGlobal(over->rect().center()) - notice.rect().center());
        notice.show();
    });

    QEventLoop loop;
    std::exception_ptr failure;
    late.start(500);
    // The compaction opens its own connection, so it may run on another thread.
    std::thread worker([&] {
        try {
            orv::CompactDataFile(path);
        } catch (...) {
            failure = std::current_exception();
        }
        // Queued, the quit runs on the loop's thread; if the worker ends before exec starts, the
        // posted quit waits in the queue and still ends the loop.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // Joined before the locals the worker captured by reference go out of scope.
    worker.join();
    late.stop();
    // The compaction's error reaches the caller on the calling thread.
    if (failure)
        std::rethrow_exception(failure);
}
