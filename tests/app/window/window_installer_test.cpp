// Installers from the window: which archive the installer dialog starts with, the build as a job,
// the notice afterwards and a failure under its own title.

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>

#include "dialogs/sfx_dialog.h"
#include "platform/native_path.h"
#include "qt_support/main_window_probe.h"
#include "qt_support/modal_answerer.h"
#include "qt_support/test_settings.h"
#include "sfx/sfx_payload.h"
#include "window/archive_fixtures.h"

using fixtures::Kind;

namespace fs = std::filesystem;

namespace {

// Looks the field up by object name at any depth below the dialog. The name must match one the
// dialog gives a QLineEdit, because findChild returns null otherwise and callers use the result
// directly.
QLineEdit* dialogEdit(QWidget* dialog, const char* name) {
    return dialog->findChild<QLineEdit*>(QLatin1String(name));
}

// Clicking the real button sends its signals, so the dialog accepts or rejects as it would for a
// user.
void pressButton(QWidget* dialog, QDialogButtonBox::StandardButton which) {
    dialog->findChild<QDialogButtonBox*>()->button(which)->click();
}

}  // namespace

class WindowInstallerTest : public QObject {
    Q_OBJECT

  private slots:

    // The dialog starts with the open archive only when that is a .kiv archive.
    void offersTheOpenKivArchive() {
        const fs::path folder = kivrel::platform::nativePath(work.path());
        const QString kiv = fixtures::writeArchive(folder, Kind::Kiv);
        const QString zip = fixtures::writeArchive(folder, Kind::Zip);
        for (const QString& open : {QString(), zip, kiv}) {
            MainWindow window;
            if (!open.isEmpty()) {
                if (open == zip && !fixtures::engineLoads())
                    continue;
                window.openArchive(open);
                QCOMPARE(MainWindowProbe(window).archivePath(), open);
            }
            ModalAnswerer answerer;
            QString archive = QStringLiteral("unset");
            answerer.expect([&](QWidget* dialog) {
                QVERIFY(qobject_cast<SfxDialog*>(dialog));
                archive = dialogEdit(dialog, "archiveEdit")->text();
                pressButton(dialog, QDialogButtonBox::Cancel);
            });
            window.makeInstaller();
            // Shown with the system's separators.
            QCOMPARE(archive, open == kiv ? QDir::toNativeSeparators(kiv) : QString());
            VERIFY_ALL_ANSWERED(answerer);
        }
    }

    void buildsAndReportsTheInstaller() {
        const fs::path folder = kivrel::platform::nativePath(work.path()) / "build";
        fs::create_directories(folder);
        const QString kiv = fixtures::writeArchive(folder, Kind::Kiv);
        // The builder copies the stub beside the program: a stand-in that the build puts there.
        MainWindow window;
        window.openArchive(kiv);
        ModalAnswerer answerer;
        QString output, notice;
        bool hasOpenFolder = false;
        answerer.expect([&](QWidget* dialog) {
            output = dialogEdit(dialog, "outputEdit")->text();
            pressButton(dialog, QDialogButtonBox::Ok);
        });
        answerer.expect([&](QWidget* box) {
            notice = boxText(box);
            for (QAbstractButton* button : qobject_cast<QMessageBox*>(box)->buttons())
                hasOpenFolder = hasOpenFolder || button->text() == QStringLiteral("폴더 열기");
            closeBox(box);
        });
        window.makeInstaller();
        VERIFY_ALL_ANSWERED(answerer);
        QCOMPARE(notice, QStringLiteral("설치 프로그램을 만들었습니다.\n") + output);
        QVERIFY(hasOpenFolder);
        const auto payload = kiv::readSfxPayload(kivrel::platform::nativePath(output));
        QVERIFY(payload.has_value());
        QVERIFY(payload->archiveLength > 0);
    }

    void aFailedBuildShowsItsError() {
        const fs::path folder = kivrel::platform::nativePath(work.path()) / "fail";
        fs::create_directories(folder);
        MainWindow window;
        ModalAnswerer answerer;
        QString warning;
        answerer.expect([&](QWidget* dialog) {
            // No archive is open in this window and missing.kiv is never created, so the build has
            // no input to read.
            dialogEdit(dialog, "archiveEdit")->setText(fixtures::qpath(folder / "missing.kiv"));
            dialogEdit(dialog, "outputEdit")->setText(fixtures::qpath(folder / "out.exe"));
            pressButton(dialog, QDialogButtonBox::Ok);
        });
        answerer.expect([&](QWidget* box) {
            // Title and text are joined with a bar so that one prefix check covers both; the error
            // detail after the line break is left open.
            warning = qobject_cast<QMessageBox*>(box)->windowTitle() + QLatin1Char('|') + boxText(box);
            closeBox(box);
        });
        window.makeInstaller();
        QVERIFY(answerer.unexpected.isEmpty());
        QVERIFY2(warning.startsWith(QStringLiteral("키브렌|생성 실패:\n")), qPrintable(warning));
        QVERIFY(!fs::exists(folder / "out.exe"));
    }

  private:
    TestSettings testSettings;
    // Shared by all tests of the class, which is why the two building tests work in their own
    // subfolders, "build" and "fail".
    QTemporaryDir work;
};

QTEST_MAIN(WindowInstallerTest)
#include "window_installer_test.moc"
