// The desktop program's entry point (reached through Qt's Windows entry shim on Windows): one
// command-line mode, or the main window.
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QTranslator>

#include "appearance/language.h"
#include "appearance/theme.h"
#include "artwork/mascot.h"
#include "associations/associations.h"
#include "startup/command_line.h"
#include "startup/modes.h"
#include "window/main_window.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kivrel"));
    QApplication::setWindowIcon(kivrel::appIcon());
    kivrel::applyAppearance(&app);

    // Both live for the whole run: the program's texts and Qt's own (standard buttons, dialogs).
    const QString language = kivrel::runLanguage();
    QTranslator translator;
    if (kivrel::loadTranslation(translator, language))
        QApplication::installTranslator(&translator);
    QTranslator qtTranslator;
    if (kivrel::loadQtTranslation(qtTranslator, language))
        QApplication::installTranslator(&qtTranslator);

    const kivrel::StartupCommand command = kivrel::parseStartupCommand(QApplication::arguments());
    if (command.mode != kivrel::StartupMode::Window)
        return kivrel::runStartupMode(command);

    MainWindow window;
    window.show();
    if (command.associationDialog && kivrel::associationsAvailable())
        QTimer::singleShot(0, &window, &MainWindow::showAssociationDialog);
    else if (command.associationDialog)
        QTimer::singleShot(0, &window, [&window] {
            QMessageBox::information(&window, QCoreApplication::translate("MainWindow", "키브렌"),
                                     kivrel::associationsUnavailableText());
        });
    else if (!command.operands.isEmpty())
        window.openArchive(command.operands.first());
    return QApplication::exec();
}
