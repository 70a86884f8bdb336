// The desktop program's entry point (reached through Qt's Windows entry shim on Windows).
#include <QApplication>
#include <QTranslator>

#include "appearance/language.h"
#include "appearance/theme.h"
#include "artwork/mascot.h"
#include "window/main_window.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kivrel"));
    QApplication::setWindowIcon(kivrel::appIcon());
    kivrel::applyAppearance(&app);

    // Lives for the whole run.
    QTranslator translator;
    if (kivrel::loadTranslation(translator, kivrel::runLanguage()))
        QApplication::installTranslator(&translator);

    MainWindow window;
    window.show();
    // An archive named on the command line opens at once.
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() >= 2)
        window.openArchive(arguments.at(1));
    return QApplication::exec();
}
