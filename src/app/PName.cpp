// The program entry: the application with its title, the one window, the loop.
#include "Dialogs.h"
#include "UName.h"

#include <QApplication>

int main(int argc, char **argv)
{
    // WebEngine shares OpenGL contexts with the widgets; this must precede QApplication.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(orv::appTitle());
    QApplication::setApplicationDisplayName(orv::appTitle());
    // Standard buttons and dialogs in Chinese, as the rest of the window.
    orv::installChineseTranslations();
    TFName window;
    window.show();
    return app.exec();
}
