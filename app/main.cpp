// The desktop program's entry point (reached through Qt's Windows entry shim on Windows).
#include <QApplication>
#include <QMainWindow>
#include <QTranslator>

#include "appearance/language.h"
#include "appearance/theme.h"
#include "artwork/mascot.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kivrel"));
    QApplication::setWindowIcon(kivrel::appIcon());
    kivrel::applyAppearance(&app);

    // Lives for the whole run.
    QTranslator translator;
    if (kivrel::loadTranslation(translator, kivrel::runLanguage()))
        QApplication::installTranslator(&translator);

    // Stands in for the main window until it exists.
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("키브렌"));
    window.resize(960, 640);
    kivrel::applyTitleBarTheme(&window);
    window.show();
    return QApplication::exec();
}
