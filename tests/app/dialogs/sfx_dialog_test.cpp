// The installer dialog: its controls, the suggestions from the archive, the validation messages,
// the options it hands to the builder, and an installer built from them read back.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <filesystem>

#include "any/create.h"
#include "any/reader.h"
#include "dialogs/dialog_field.h"
#include "dialogs/sfx_dialog.h"
#include "platform/native_path.h"
#include "qt_support/modal_answerer.h"
#include "sfx/build_sfx.h"
#include "sfx/sfx_payload.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// The controls are named at the call, so a misspelt name shows up when the test runs, through the
// assertion in field(), and not when it is compiled.
QLineEdit* edit(SfxDialog& d, const char* name) {
    return field<QLineEdit>(d, name);
}
QComboBox* combo(SfxDialog& d, const char* name) {
    return field<QComboBox>(d, name);
}

// Empty entries are kept, since the program lists begin with one that means no program.
QStringList comboItems(QComboBox* box) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

// Goes through UTF-16 so that Korean names survive whatever the platform's narrow encoding is. The
// generic form uses forward slashes on Windows too, which lets the expected paths be written one
// way.
QString qpath(const fs::path& path) {
    return QString::fromStdU16String(path.generic_u16string());
}

// A .kiv archive of folder app: programs of each kind at two depths, a folder named like a
// program, and files that are not programs.
fs::path writeAppArchive(const fs::path& folder) {
    // The archive is made from this folder itself, so the entry names begin with "app/", as in
    // "app/bin/tool.bat".
    const fs::path app = folder / "app";
    kiv::test::writeFile(app / "SETUP.EXE", std::string("MZ setup"));
    kiv::test::writeFile(app / "bin" / "tool.bat", std::string("@echo off"));
    // The mixed case here, like the capitals of SETUP.EXE, requires suffixes to be matched without
    // regard to letter case.
    kiv::test::writeFile(app / "bin" / "run.Cmd", std::string("@echo on"));
    kiv::test::writeFile(app / "readme.txt", std::string("read me"));
    // Contains ".exe" but ends in ".txt", so a search for the suffix anywhere in the name would
    // wrongly list it.
    kiv::test::writeFile(app / "setup.exe.txt", std::string("not a program"));
    // A folder with a program's suffix: the lists must leave it out, and its content as well.
    fs::create_directories(app / "tools.exe");
    kiv::test::writeFile(app / "tools.exe" / "inner.dll", std::string("library"));
    // The inner dot matters for the suggested output name, from which only the last suffix is to
    // be removed.
    const fs::path archive = folder / "my.app.kiv";
    kiv::any::create(archive, {app}, {}, {});
    return archive;
}

// Presses Create; returns the text of the warning that came up, or an empty text when none did.
QString pressCreate(SfxDialog& dialog) {
    QString warning;
    ModalAnswerer answerer;
    answerer.expect(answerAs<QMessageBox>([&](QMessageBox* box) {
        // Title and text are joined with a bar so that one comparison covers both, as in "키브렌|"
        // followed by the message. The refusal tables build their expected values in the same
        // form.
        warning = box->windowTitle() + QLatin1Char('|') + box->text();
        box->accept();
    }));
    dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    // Lets events still queued after the click run while the answerer is alive.
    QCoreApplication::processEvents();
    return warning;
}

}  // namespace

// Qt Test finds the private slots by name and runs them in the order of declaration. A slot ending
// in _data fills the table for the test of the same name, which then runs once per row.
class SfxDialogTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt's own file dialogs, which a test can answer on every platform.
    void initTestCase() { QApplication::setAttribute(Qt::AA_DontUseNativeDialogs); }
    void startsEmptyWithoutAnArchive();
    void modeEnablesOnlyItsOwnFields();
    void suggestsOutputAndProgramsFromTheArchive();
    void anUnreadableArchiveLeavesOnlyTheEmptyChoice();
    void refusesMissingInput_data();
    void refusesMissingInput();
    void refusesWhatTheInstallerCannotUse_data();
    void refusesWhatTheInstallerCannotUse();
    void optionsOfASingleExecutable();
    void optionsOfAWebInstaller();
    void builtInstallerCarriesTheChoices();
    void builtInstallerInstallsSilently();
};

void SfxDialogTest::startsEmptyWithoutAnArchive() {
    SfxDialog dialog(QString(), nullptr);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("설치 프로그램 만들기"));
    QVERIFY(dialog.minimumWidth() >= 560);
    QStringList groups;
    for (auto* group : dialog.findChildren<QGroupBox*>())
        groups << group->title();
    QCOMPARE(groups, (QStringList{QStringLiteral("원본"), QStringLiteral("설치 정보"),
                                  QStringLiteral("설치 화면 연출")}));
    QVERIFY(field<QRadioButton>(dialog, "singleRadio")->isChecked());
    QVERIFY(edit(dialog, "archiveEdit")->text().isEmpty());
    QVERIFY(edit(dialog, "outputEdit")->text().isEmpty());
    // Without an archive the lists have no entries at all. That differs from an archive that
    // cannot be read, which leaves one empty entry.
    QCOMPARE(combo(dialog, "runCombo")->count(), 0);
    QCOMPARE(combo(dialog, "shortcutCombo")->count(), 0);
    QVERIFY(field<QCheckBox>(dialog, "chooseDirBox")->isChecked());
    auto* interval = field<QSpinBox>(dialog, "intervalSpin");
    // The value is the default in seconds, and the range keeps an interval of zero from being
    // entered.
    QCOMPARE(interval->value(), 6);
    QCOMPARE(interval->minimum(), 1);
    QCOMPARE(interval->maximum(), 600);
    QCOMPARE(interval->suffix(), QStringLiteral("초"));
    auto* box = dialog.findChild<QDialogButtonBox*>();
    QCOMPARE(box->button(QDialogButtonBox::Ok)->text(), QStringLiteral("만들기"));
    QVERIFY(box->button(QDialogButtonBox::Ok)->isDefault());
    QCOMPARE(box->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("취소"));
    QCOMPARE(edit(dialog, "hashOfEdit")->placeholderText(),
             QStringLiteral("업로드할 .kiv 파일 (SHA-256 자동 계산, 권장)"));
    QCOMPARE(edit(dialog, "dirEdit")->placeholderText(),
             QStringLiteral("비우면 %LOCALAPPDATA%\\이름 (환경변수 사용 가능)"));
    // lineEdit() is null for a combo box that is not editable, so this line also relies on the
    // user being able to type a program by hand.
    QCOMPARE(combo(dialog, "runCombo")->lineEdit()->placeholderText(),
             QStringLiteral("설치 후 실행할 파일 (설치 폴더 기준 상대 경로)"));
    QVERIFY(edit(dialog, "urlEdit")->placeholderText().startsWith(QLatin1String("https://")));
    // Every Browse button works whatever the mode.
    int browse = 0;
    for (auto* button : dialog.findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("찾아보기")) {
            ++browse;
            QVERIFY(button->isEnabled());
        }
    // The count makes sure that the loop really met the buttons: with none found, the check inside
    // it would never have run.
    QCOMPARE(browse, 6);
}

void SfxDialogTest::modeEnablesOnlyItsOwnFields() {
    // The archive does not exist. Its path is still put in the box, and here only the fields'
    // enabled state and text matter.
    SfxDialog dialog(QStringLiteral("/nowhere/a.kiv"), nullptr);
    auto* archive = edit(dialog, "archiveEdit");
    auto* url = edit(dialog, "urlEdit");
    auto* hashOf = edit(dialog, "hashOfEdit");
    // The field is still disabled at this point. Setting its text from code works all the same,
    // and the value must survive both mode switches.
    url->setText(QStringLiteral("https://example.com/a.kiv"));
    QVERIFY(archive->isEnabled());
    QVERIFY(!url->isEnabled() && !hashOf->isEnabled());
    field<QRadioButton>(dialog, "webRadio")->setChecked(true);
    QVERIFY(!archive->isEnabled());
    QVERIFY(url->isEnabled() && hashOf->isEnabled());
    // Switching clears nothing.
    QCOMPARE(archive->text(), QDir::toNativeSeparators("/nowhere/a.kiv"));
    field<QRadioButton>(dialog, "singleRadio")->setChecked(true);
    QCOMPARE(url->text(), QStringLiteral("https://example.com/a.kiv"));
    QVERIFY(archive->isEnabled() && !url->isEnabled());
}

void SfxDialogTest::suggestsOutputAndProgramsFromTheArchive() {
    kiv::test::TempDir folder;
    const fs::path archive = writeAppArchive(folder.path());
    SfxDialog dialog(qpath(archive), nullptr);
    // The suggestion sits beside the archive: "my.app.kiv" loses its last suffix and gains
    // "_설치.exe". The u8 literal makes the path read the Korean letters as UTF-8 on every platform.
    QCOMPARE(edit(dialog, "outputEdit")->text(),
             QDir::toNativeSeparators(qpath(folder.path() / u8"my.app_설치.exe")));

    QStringList expected{QString()};
    // The expected list is built by walking the archive's entries, because the lists follow the
    // order in which the reader returns them and that order is not assumed here.
    const kiv::any::Reader reader(archive, {}, 0);
    for (const auto& entry : reader.entries()) {
        const QString name = QString::fromStdString(entry.name);
        if (name == QLatin1String("app/SETUP.EXE") || name == QLatin1String("app/bin/tool.bat") ||
            name == QLatin1String("app/bin/run.Cmd"))
            expected << name;
    }
    // One empty choice plus three programs. Without this count, an archive missing its programs
    // could still match an equally short list.
    QCOMPARE(expected.size(), 4);
    QCOMPARE(comboItems(combo(dialog, "runCombo")), expected);
    QCOMPARE(comboItems(combo(dialog, "shortcutCombo")), expected);
    // The empty choice is the current one, so no program is run unless the user picks it.
    QCOMPARE(combo(dialog, "runCombo")->currentText(), QString());

    // Browsing again, even when the file dialog is cancelled, refills both lists from the archive
    // named in the box (losing what was typed there) and keeps a non-empty output name.
    edit(dialog, "outputEdit")->setText(QStringLiteral("/elsewhere/mine.exe"));
    combo(dialog, "runCombo")->setEditText(QStringLiteral("typed.exe"));
    QPushButton* archiveBrowse = nullptr;
    // Takes the first Browse button among the dialog's children, which is the archive's. Placing
    // another one before it in the dialog would make the test press the wrong button.
    for (auto* button : dialog.findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("찾아보기") && !archiveBrowse)
            archiveBrowse = button;
    QVERIFY(archiveBrowse);
    bool cancelled = false;
    ModalAnswerer answerer;
    // Asking for a plain QDialog is enough, since reject() is all that is needed from the picker.
    answerer.expect(answerAs<QDialog>([&](QDialog* picker) {
        cancelled = true;
        picker->reject();
    }));
    archiveBrowse->click();
    QVERIFY(cancelled);
    // The output name was replaced by the user's own, so refilling the lists must not put the
    // suggestion back.
    QCOMPARE(edit(dialog, "outputEdit")->text(), QStringLiteral("/elsewhere/mine.exe"));
    QCOMPARE(comboItems(combo(dialog, "runCombo")), expected);
    QCOMPARE(combo(dialog, "runCombo")->currentText(), QString());
}

void SfxDialogTest::anUnreadableArchiveLeavesOnlyTheEmptyChoice() {
    kiv::test::TempDir folder;
    const fs::path damaged = folder / "broken.kiv";
    // A file with the right suffix but unusable content: opening it for the program lists has to
    // fail quietly, without a message box in the constructor.
    kiv::test::writeFile(damaged, std::string("KIV? not an archive at all"));
    const fs::path hidden = folder / "hidden.kiv";
    kiv::test::writeFile(folder / "in" / "setup.exe", std::string("MZ"));
    kiv::any::CreateOptions options;
    options.password = "secret";
    // With hidden names the entry list itself is encrypted, so without the password the dialog
    // cannot learn that the archive holds a setup.exe.
    options.hideNames = true;
    kiv::any::create(hidden, {folder / "in"}, options, {});
    for (const fs::path& archive : {damaged, hidden}) {
        SfxDialog dialog(qpath(archive), nullptr);
        QCOMPARE(comboItems(combo(dialog, "runCombo")), QStringList{QString()});
        QCOMPARE(comboItems(combo(dialog, "shortcutCombo")), QStringList{QString()});
        // The output suggestion needs just the archive's path, so it is made even when the content
        // cannot be read.
        QVERIFY(!edit(dialog, "outputEdit")->text().isEmpty());
    }
}

// The rows fill the field of the other mode as well, so that a check looking at the wrong field
// would be noticed. Input made of spaces counts as missing, and an empty warning means that the
// dialog must accept.
void SfxDialogTest::refusesMissingInput_data() {
    QTest::addColumn<bool>("web");
    QTest::addColumn<QString>("archive");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("warning");
    const QString title = QStringLiteral("키브렌|");
    QTest::newRow("no archive") << false << "  "
                                << "https://x.example/a.kiv"
                                << "/o.exe" << title + QStringLiteral(".kiv 아카이브를 선택하세요.");
    QTest::newRow("no address") << true << "/a.kiv"
                                << " "
                                << "/o.exe" << title + QStringLiteral("다운로드 주소를 입력하세요.");
    QTest::newRow("no output") << false << "/a.kiv"
                               << ""
                               << "   " << title + QStringLiteral("출력 파일을 지정하세요.");
    QTest::newRow("web needs no archive") << true << ""
                                          << "https://x.example/a.kiv"
                                          << "/o.exe" << QString();
    // The archive /a.kiv is not created by the test: with no program to run entered, the dialog
    // accepts the path as it stands.
    QTest::newRow("single needs no address") << false << "/a.kiv"
                                             << ""
                                             << "/o.exe" << QString();
}

void SfxDialogTest::refusesMissingInput() {
    QFETCH(bool, web);
    QFETCH(QString, archive);
    QFETCH(QString, url);
    QFETCH(QString, output);
    QFETCH(QString, warning);
    SfxDialog dialog(QString(), nullptr);
    // The mode is set before the fields are filled. The order is free, as text can be set in
    // disabled fields too.
    field<QRadioButton>(dialog, web ? "webRadio" : "singleRadio")->setChecked(true);
    edit(dialog, "archiveEdit")->setText(archive);
    edit(dialog, "urlEdit")->setText(url);
    edit(dialog, "outputEdit")->setText(output);
    dialog.show();
    QCOMPARE(pressCreate(dialog), warning);
    // One comparison covers both outcomes: accepted exactly when no warning was expected.
    QCOMPARE(dialog.result() == QDialog::Accepted, warning.isEmpty());
    // A refused dialog keeps what was typed.
    QCOMPARE(edit(dialog, "urlEdit")->text(), url);
}

// These messages come from the builder and are shown unchanged behind the dialog's title, so
// rewording them there means updating this table.
void SfxDialogTest::refusesWhatTheInstallerCannotUse_data() {
    QTest::addColumn<QString>("dir");
    QTest::addColumn<QString>("run");
    QTest::addColumn<QString>("warning");
    const QString title = QStringLiteral("키브렌|");
    QTest::newRow("relative folder") << QStringLiteral("Apps\\Rel") << QString()
                                     << title + QStringLiteral(
                                                    "default install folder must be absolute or start with "
                                                    "an environment variable: Apps\\Rel");
    // The path is relative but climbs out of the install folder through "..", so being relative is
    // not enough.
    QTest::newRow("program outside the folder")
        << QString() << QStringLiteral("..\\app.exe")
        << title +
               QStringLiteral("run target must be a relative path inside the install folder: ..\\app.exe");
    // This one stays inside the folder and fails in the next check, because the archive has no
    // entry of that name.
    QTest::newRow("program not in the archive")
        << QString() << QStringLiteral("app/missing.exe")
        << title + QStringLiteral("run target is not a file of the archive: app/missing.exe");
    // Backslashes are accepted: "app\bin\tool.bat" is matched with the entry "app/bin/tool.bat".
    // The folder is not absolute but starts with an environment variable, which is allowed.
    QTest::newRow("usable folder and program")
        << QStringLiteral("%LOCALAPPDATA%\\App") << QStringLiteral("app\\bin\\tool.bat") << QString();
}

// The builder's refusal shows before anything is built, and the dialog stays open.
void SfxDialogTest::refusesWhatTheInstallerCannotUse() {
    QFETCH(QString, dir);
    QFETCH(QString, run);
    QFETCH(QString, warning);
    kiv::test::TempDir folder;
    SfxDialog dialog(qpath(writeAppArchive(folder.path())), nullptr);
    edit(dialog, "dirEdit")->setText(dir);
    combo(dialog, "runCombo")->setEditText(run);
    dialog.show();
    QCOMPARE(pressCreate(dialog), warning);
    QCOMPARE(dialog.result() == QDialog::Accepted, warning.isEmpty());
    // Holds for the accepted row as well: OK checks the options and closes the dialog, and
    // building is left to the caller.
    QVERIFY(!fs::exists(kivrel::platform::nativePath(dialog.outputPath())));
}

void SfxDialogTest::optionsOfASingleExecutable() {
    SfxDialog dialog(QString(), nullptr);
    // The spaces around this path, the output and the video are there to be trimmed, as the checks
    // below show.
    edit(dialog, "archiveEdit")->setText(QStringLiteral("  /data/app.kiv "));
    edit(dialog, "urlEdit")->setText(QStringLiteral("https://ignored.example/a.kiv"));
    edit(dialog, "hashOfEdit")->setText(QStringLiteral("/ignored.kiv"));
    edit(dialog, "outputEdit")->setText(QStringLiteral(" /out/setup.exe "));
    // The name, unlike the paths, is expected back with its spaces.
    edit(dialog, "nameEdit")->setText(QStringLiteral(" 내 앱 "));
    edit(dialog, "versionEdit")->setText(QStringLiteral("1.2"));
    edit(dialog, "dirEdit")->setText(QStringLiteral("%LOCALAPPDATA%\\MyApp"));
    field<QCheckBox>(dialog, "chooseDirBox")->setChecked(false);
    combo(dialog, "runCombo")->setEditText(QStringLiteral("bin/app.exe"));
    combo(dialog, "shortcutCombo")->setEditText(QStringLiteral("app.exe"));
    // Split at the semicolons this gives " /p/a.png ", "", "/p/b.jpg" and " ". After trimming, the
    // two blank pieces are dropped and two pictures remain in their order.
    edit(dialog, "backgroundsEdit")->setText(QStringLiteral(" /p/a.png ;;/p/b.jpg; "));
    field<QSpinBox>(dialog, "intervalSpin")->setValue(9);
    edit(dialog, "videoEdit")->setText(QStringLiteral(" /v/intro.mp4 "));
    // A field with nothing but spaces must come out as an empty path, meaning no license, and not
    // as a file named with spaces.
    edit(dialog, "licenseEdit")->setText(QStringLiteral("  "));

    QCOMPARE(dialog.outputPath(), QStringLiteral("/out/setup.exe"));
    const kiv::SfxBuildOptions options = dialog.options();
    QCOMPARE(qpath(options.archive), QStringLiteral("/data/app.kiv"));
    // The stub is taken from the folder of the running program, which for a test is the folder of
    // the test executable.
    QCOMPARE(qpath(options.stub),
             QCoreApplication::applicationDirPath() + QStringLiteral("/kiv-sfx-stub.exe"));
    QCOMPARE(QString::fromStdString(options.name), QStringLiteral(" 내 앱 "));
    QCOMPARE(options.version, std::string("1.2"));
    QCOMPARE(options.dir, std::string("%LOCALAPPDATA%\\MyApp"));
    QCOMPARE(options.run, std::string("bin/app.exe"));
    QCOMPARE(options.shortcut, std::string("app.exe"));
    QVERIFY(!options.chooseDir);
    // The address and the file to hash were filled in above but belong to the web mode, so they
    // are left out here.
    QVERIFY(options.url.empty());
    QVERIFY(options.hashOf.empty());
    QVERIFY(options.setup.empty() && options.setupLabel.empty());
    // Checked before the elements are read; on a mismatch the test ends here instead of indexing
    // past the end.
    QCOMPARE(options.backgrounds.size(), std::size_t(2));
    QCOMPARE(qpath(options.backgrounds[0]), QStringLiteral("/p/a.png"));
    QCOMPARE(qpath(options.backgrounds[1]), QStringLiteral("/p/b.jpg"));
    QCOMPARE(options.bgInterval, 9);
    QCOMPARE(qpath(options.bgVideo), QStringLiteral("/v/intro.mp4"));
    QVERIFY(options.license.empty());
}

void SfxDialogTest::optionsOfAWebInstaller() {
    SfxDialog dialog(QStringLiteral("/data/ignored.kiv"), nullptr);
    field<QRadioButton>(dialog, "webRadio")->setChecked(true);
    edit(dialog, "urlEdit")->setText(QStringLiteral(" https://downloads.example.com/app.kiv "));
    const kiv::SfxBuildOptions withoutHash = dialog.options();
    // The mirror of the single mode: the archive given to the constructor still stands in its box
    // but is not passed on.
    QVERIFY(withoutHash.archive.empty());
    QCOMPARE(withoutHash.url, std::string("https://downloads.example.com/app.kiv"));
    QVERIFY(withoutHash.hashOf.empty());
    // Without a file to hash, the digest stays empty and the size zero.
    QVERIFY(withoutHash.sha256.empty());
    QCOMPARE(withoutHash.size, std::uint64_t(0));
    edit(dialog, "hashOfEdit")->setText(QStringLiteral(" /upload/app.kiv "));
    // The dialog hands over the trimmed path and nothing more is needed from the disk here:
    // /upload/app.kiv is not created.
    QCOMPARE(qpath(dialog.options().hashOf), QStringLiteral("/upload/app.kiv"));
}

void SfxDialogTest::builtInstallerCarriesTheChoices() {
    kiv::test::TempDir folder;
    const fs::path archive = writeAppArchive(folder.path());
    // The builder copies the stub found beside the program: a stand-in that the build puts there.
    SfxDialog dialog(qpath(archive), nullptr);
    edit(dialog, "nameEdit")->setText(QStringLiteral("내 앱"));
    // Index 0 is the empty choice, so index 1 is the first program listed from the archive.
    combo(dialog, "runCombo")->setCurrentIndex(1);
    const fs::path licence = folder / "licence.txt";
    kiv::test::writeFile(licence, std::string("terms"));
    edit(dialog, "licenseEdit")->setText(qpath(licence));
    // The suggested name lies beside the archive, inside the temporary folder, so the installer is
    // removed together with it.
    const fs::path output = kivrel::platform::nativePath(dialog.outputPath());
    kiv::buildSfx(output, dialog.options(), {});

    const auto payload = kiv::readSfxPayload(output);
    // Has to come first: the payload is optional, and the lines below dereference it.
    QVERIFY(payload.has_value());
    // The length equals the size of the archive file, so the archive is carried whole.
    QCOMPARE(payload->archiveLength, std::uint64_t(fs::file_size(archive)));
    QCOMPARE(QString::fromStdString(payload->metadata.at("name")), QStringLiteral("내 앱"));
    QCOMPARE(QString::fromStdString(payload->metadata.at("run")), combo(dialog, "runCombo")->itemText(1));
    // Nothing in this test touches the box for choosing the folder, so "1" is its ticked default.
    QCOMPARE(payload->metadata.at("choosedir"), std::string("1"));
    // The metadata does not hold the license text itself but a value with which readSfxResource
    // finds it in the installer. The bytes read back must equal those of the source file.
    QCOMPARE(kiv::readSfxResource(output, *payload, payload->metadata.at("license")),
             kiv::test::readFile(licence));
}

// Where the build makes the real stub (the Windows build), the installer made from the dialog's
// options with that stub installs the archive.
void SfxDialogTest::builtInstallerInstallsSilently() {
#ifndef KIV_SFX_STUB
    // The test is reported as skipped, not passed, when the build defines no stub.
    QSKIP("the installer stub is built for Windows only");
#else
    kiv::test::TempDir folder;
    const fs::path archive = writeAppArchive(folder.path());
    SfxDialog dialog(qpath(archive), nullptr);
    const fs::path output = kivrel::platform::nativePath(dialog.outputPath());
    kiv::SfxBuildOptions options = dialog.options();
    // Replaces the path that the dialog took from the program's folder; the other options stay as
    // the dialog made them.
    options.stub = KIV_SFX_STUB;
    kiv::buildSfx(output, options, {});
    const fs::path target = folder / "installed";
    QProcess installer;
    // /D= points the installation into the temporary folder, so the run does not use the default
    // install folder of the user's machine.
    installer.start(qpath(output), {QStringLiteral("/S"), QStringLiteral("/D=") + qpath(target)});
    // A bound for a broken run, not a measurement.
    QVERIFY2(
        installer.waitForFinished(120000),
        qPrintable(qpath(output) + QStringLiteral(" did not run to its end: ") + installer.errorString()));
    // Checked before the exit code, which means something only after a normal exit.
    QCOMPARE(installer.exitStatus(), QProcess::NormalExit);
    QCOMPARE(installer.exitCode(), 0);
    // The archive was made from the app folder, so its files land under "app" inside the target.
    // One file is compared at each of the two depths.
    QCOMPARE(kiv::test::readFile(target / "app" / "SETUP.EXE"),
             kiv::test::readFile(folder / "app" / "SETUP.EXE"));
    QCOMPARE(kiv::test::readFile(target / "app" / "bin" / "tool.bat"),
             kiv::test::readFile(folder / "app" / "bin" / "tool.bat"));
#endif
}

// The generated .moc include comes after the class for the same reason as usual with Q_OBJECT in a
// source file: its code needs the full class definition.
QTEST_MAIN(SfxDialogTest)
#include "sfx_dialog_test.moc"
