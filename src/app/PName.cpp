// The program entry: the application with its title, the one window, the loop.
#include "AppIcon.h"
#include "AppPaths.h"
#include "Dialogs.h"
#include "UName.h"
#include "WebAddresses.h"

#include <QApplication>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// --help and --version answer on the terminal before any window (or display)
// is needed; nothing else is taken from the command line.
bool answeredOnTerminal(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--version" || arg == "-v") {
            std::printf("orvasel %s\n", ORVASEL_VERSION);
            return true;
        }
        if (arg == "--help" || arg == "-h") {
            std::printf("%s", QStringLiteral("用法：orvasel [--help] [--version]\n\n"
                                             "电脑Orvasel：为孩子取名。打开窗口，输入姓，按条件生成名字，"
                                             "研究、比较、收藏它们。\n"
                                             "命令行里判断和查找名字：orvasel-name --help\n"
                                             "生成字典文件：orvasel-dict --help\n")
                                  .toLocal8Bit()
                                  .constData());
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    if (answeredOnTerminal(argc, argv))
        return 0;
    // WebEngine shares OpenGL contexts with the widgets; this must precede QApplication.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    // The name gives the user's data folder (~/.local/share/orvasel); the title is what people see.
    QApplication::setApplicationName(u"orvasel"_s);
    QApplication::setApplicationDisplayName(orv::appTitle());
    QApplication::setWindowIcon(orv::appIcon()); // the panels' windows too
    // Standard buttons and dialogs in Chinese, as the rest of the window.
    orv::installChineseTranslations();
    const QString settingsProblem = orv::WebAddresses::loadSettings();
    if (!settingsProblem.isEmpty())
        orv::MessageBoxDialogs(nullptr).inform(settingsProblem);

    const orv::AppPaths::Places places = orv::AppPaths::forThisProgram();
    QString error;
    if (!orv::AppPaths::provideDataFile(places, &error))
        orv::MessageBoxDialogs(nullptr).showError(error);
    TFName window(places.dataFile, places.shortlistFile);
    window.show();
    return app.exec();
}
