// Start-up of the window with its five browsers, offline: how long the
// constructor and the first show (which sends every browser off) take, and
// when the pages have settled. Prints "name: value" lines (milliseconds).

#include "Database.h"
#include "Dialogs.h"
#include "Schema.h"
#include "UName.h"
#include "WebAddresses.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEngineView>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

class SilentDialogs : public orv::Dialogs
{
public:
    bool confirm(const QString &, const QString &) override { return false; }
    void inform(const QString &) override {}
    void showError(const QString &) override {}
};

void waitFor(const std::function<bool()> &done)
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    poll.start(2);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    // Unreachable, as on a machine without a network: the engine refuses the port at once.
    orv::WebAddresses::overrideAllBases(argc > 1 ? QString::fromLocal8Bit(argv[1]) : u"http://127.0.0.1:9"_s);

    QTemporaryDir dir;
    {
        orv::Database db(dir.filePath(u"data.db"_s), orv::Database::OpenMode::Create);
        orv::Schema::createMissingTables(db);
    }
    SilentDialogs dialogs;

    QElapsedTimer t;
    t.start();
    TFName w(dir.filePath(u"data.db"_s), dir.filePath(u"orvasel.txt"_s), &dialogs);
    std::printf("window_constructed_ms: %lld\n", t.elapsed());
    t.restart();
    w.show();
    std::printf("first_show_ms: %lld\n", t.elapsed());

    int finished = 0;
    for (QWebEngineView *v : {w.WebBrowser1, w.yahoo, w.baidu, w.google, w.WebBrowser3})
        QObject::connect(v, &QWebEngineView::loadFinished, &app, [&] { ++finished; });
    waitFor([&] { return finished >= 5; });
    std::printf("all_pages_settled_ms: %lld\n", t.elapsed());
    return 0;
}
