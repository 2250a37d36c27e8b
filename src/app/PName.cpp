// The program entry: the application with its title, the one window, the loop.
#include "AppIcon.h"
#include "AppPaths.h"
#include "Dialogs.h"
#include "UName.h"
#include "WebAddresses.h"

#include <QApplication>

using namespace Qt::StringLiterals;

int main(int argc, char **argv)
{
    // WebEngine shares OpenGL contexts with the widgets; this must precede QApplication.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    // The name gives the user's data folder (~/.local/share/orvasel); the title is what people see.
    QApplication::setApplicationName(u"orvasel"_s);
    QApplication::setApplicationDisplayName(orv::appTitle());
    QApplication::setWindowIcon(orv::appIcon()); // the panels' windows too
    // Standard buttons and dialogs in Chinese, as the rest of the window.
    orv::installChineseTranslations();
    orv::WebAddresses::loadSettings();

    const orv::AppPaths::Places places = orv::AppPaths::forThisProgram();
    QString error;
    if (!orv::AppPaths::provideDataFile(places, &error))
        orv::MessageBoxDialogs(nullptr).showError(error);
    TFName window(places.dataFile, places.shortlistFile);
    window.show();
    return app.exec();
}
