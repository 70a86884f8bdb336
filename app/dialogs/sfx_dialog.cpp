#include "dialogs/sfx_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "any/reader.h"
#include "appearance/default_button.h"
#include "common/errors.h"
#include "platform/native_path.h"
#include "sfx/installer_settings.h"

namespace {

// Returns the widget in its own type, so that it can be created, named and assigned in one
// expression.
template <typename T>
T* named(T* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// The edit has no parent yet; it gets one when its row is added to a form that is set on a group
// box.
QLineEdit* lineEdit(const char* name, const QString& placeholder = {}) {
    auto* edit = named(new QLineEdit, name);
    edit->setPlaceholderText(placeholder);
    return edit;
}

QComboBox* editableCombo(const char* name, const QString& placeholder) {
    auto* combo = named(new QComboBox, name);
    // Must come before the placeholder: a combo has no line edit until it is editable, and
    // lineEdit would return null.
    combo->setEditable(true);
    combo->lineEdit()->setPlaceholderText(placeholder);
    return combo;
}

// Judges by the ending alone, in any letter case: "bin/Setup.EXE" counts, "setup.msi" does not.
bool isProgramName(const QString& name) {
    const QString lower = name.toLower();
    return lower.endsWith(QLatin1String(".exe")) || lower.endsWith(QLatin1String(".bat")) ||
           lower.endsWith(QLatin1String(".cmd"));
}

std::string utf8(const QString& text) {
    return text.toUtf8().toStdString();
}

}  // namespace

void browseOpenFile(QWidget* parent, QLineEdit* edit, const QString& title, const QString& filter) {
    const QString chosen = QFileDialog::getOpenFileName(parent, title, edit->text(), filter);
    if (!chosen.isEmpty()) {
        edit->setText(QDir::toNativeSeparators(chosen));
    }
}

// The row is created without a parent and belongs to the form layout once it is added there.
QHBoxLayout* makeEditRow(QWidget* edit, QWidget* button) {
    auto* row = new QHBoxLayout;
    row->addWidget(edit, 1);
    row->addWidget(button, 0);
    return row;
}

SfxDialog::SfxDialog(const QString& archivePath, QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("설치 프로그램 만들기"));
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(10);
    const QString kivFilter = tr("키브렌 아카이브 (*.kiv)");
    const auto browseButton = [this] { return new QPushButton(tr("찾아보기"), this); };

    auto* source = new QGroupBox(tr("원본"), this);
    auto* sourceForm = new QFormLayout(source);
    singleRadio = named(new QRadioButton(tr("단일 exe (아카이브 포함)")), "singleRadio");
    webRadio = named(new QRadioButton(tr("웹 인스톨러 (설치 시 다운로드)")), "webRadio");
    singleRadio->setChecked(true);
    auto* modeRow = new QHBoxLayout;
    modeRow->addWidget(singleRadio);
    modeRow->addWidget(webRadio);
    modeRow->addStretch();
    sourceForm->addRow(tr("방식"), modeRow);
    archiveEdit = lineEdit("archiveEdit");
    archiveEdit->setText(QDir::toNativeSeparators(archivePath));
    auto* archiveBrowse = browseButton();
    connect(archiveBrowse, &QPushButton::clicked, this, [this, kivFilter] {
        browseOpenFile(this, archiveEdit, tr(".kiv 아카이브 선택"), kivFilter);
        onArchiveChanged();
    });
    sourceForm->addRow(tr(".kiv 파일"), makeEditRow(archiveEdit, archiveBrowse));
    urlEdit = lineEdit("urlEdit", QStringLiteral("https://downloads.example.com/myapp.kiv"));
    sourceForm->addRow(tr("다운로드 주소"), urlEdit);
    hashOfEdit = lineEdit("hashOfEdit", tr("업로드할 .kiv 파일 (SHA-256 자동 계산, 권장)"));
    auto* hashOfBrowse = browseButton();
    connect(hashOfBrowse, &QPushButton::clicked, this,
            [this, kivFilter] { browseOpenFile(this, hashOfEdit, tr("업로드할 .kiv 선택"), kivFilter); });
    sourceForm->addRow(tr("무결성 원본"), makeEditRow(hashOfEdit, hashOfBrowse));
    layout->addWidget(source);

    auto* info = new QGroupBox(tr("설치 정보"), this);
    auto* infoForm = new QFormLayout(info);
    outputEdit = lineEdit("outputEdit");
    auto* outputBrowse = browseButton();
    connect(outputBrowse, &QPushButton::clicked, this, [this] {
        const QString chosen = QFileDialog::getSaveFileName(this, tr("설치 프로그램 저장"),
                                                            outputEdit->text(), tr("설치 프로그램 (*.exe)"));
        if (!chosen.isEmpty()) {
            outputEdit->setText(QDir::toNativeSeparators(chosen));
        }
    });
    infoForm->addRow(tr("출력 파일"), makeEditRow(outputEdit, outputBrowse));
    nameEdit = lineEdit("nameEdit", tr("비우면 파일명 사용"));
    infoForm->addRow(tr("표시 이름"), nameEdit);
    versionEdit = lineEdit("versionEdit");
    infoForm->addRow(tr("버전"), versionEdit);
    dirEdit = lineEdit("dirEdit", tr("비우면 %LOCALAPPDATA%\\이름 (환경변수 사용 가능)"));
    infoForm->addRow(tr("기본 설치 경로"), dirEdit);
    chooseDirBox = named(new QCheckBox(tr("사용자가 설치 경로를 바꿀 수 있음")), "chooseDirBox");
    chooseDirBox->setChecked(true);
    infoForm->addRow(QString(), chooseDirBox);
    runCombo = editableCombo("runCombo", tr("설치 후 실행할 파일 (설치 폴더 기준 상대 경로)"));
    infoForm->addRow(tr("설치 후 실행"), runCombo);
    shortcutCombo = editableCombo("shortcutCombo", tr("바탕화면 바로가기 대상 (비우면 없음)"));
    infoForm->addRow(tr("바로가기"), shortcutCombo);
    layout->addWidget(info);

    auto* visuals = new QGroupBox(tr("설치 화면 연출"), this);
    auto* visualsForm = new QFormLayout(visuals);
    backgroundsEdit = lineEdit("backgroundsEdit", tr("배경 이미지 (여러 장 선택 시 슬라이드쇼)"));
    auto* backgroundsBrowse = browseButton();
    connect(backgroundsBrowse, &QPushButton::clicked, this, [this] {
        const QStringList chosen = QFileDialog::getOpenFileNames(this, tr("배경 이미지 선택"), QString(),
                                                                 tr("이미지 (*.png *.jpg *.jpeg *.bmp)"));
        if (!chosen.isEmpty()) {
            backgroundsEdit->setText(QDir::toNativeSeparators(chosen.join(QLatin1Char(';'))));
        }
    });
    visualsForm->addRow(tr("배경 이미지"), makeEditRow(backgroundsEdit, backgroundsBrowse));
    intervalSpin = named(new QSpinBox, "intervalSpin");
    intervalSpin->setRange(1, 600);
    intervalSpin->setSuffix(tr("초"));
    intervalSpin->setValue(6);
    visualsForm->addRow(tr("슬라이드쇼 간격"), intervalSpin);
    videoEdit = lineEdit("videoEdit", tr("배경 영상 mp4 (재생 불가 환경은 이미지로 폴백)"));
    auto* videoBrowse = browseButton();
    connect(videoBrowse, &QPushButton::clicked, this,
            [this] { browseOpenFile(this, videoEdit, tr("배경 영상 선택"), tr("동영상 (*.mp4)")); });
    visualsForm->addRow(tr("배경 영상"), makeEditRow(videoEdit, videoBrowse));
    licenseEdit = lineEdit("licenseEdit", tr("사용권 계약 텍스트 (동의해야 설치 가능)"));
    auto* licenseBrowse = browseButton();
    connect(licenseBrowse, &QPushButton::clicked, this, [this] {
        browseOpenFile(this, licenseEdit, tr("라이선스 파일 선택"), tr("텍스트 (*.txt);;모든 파일 (*)"));
    });
    visualsForm->addRow(tr("라이선스"), makeEditRow(licenseEdit, licenseBrowse));
    layout->addWidget(visuals);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("만들기"));
    kivrel::makeDefaultButton(buttons->button(QDialogButtonBox::Ok));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("취소"));
    connect(buttons, &QDialogButtonBox::accepted, this, &SfxDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &SfxDialog::reject);
    layout->addWidget(buttons);

    // A set minimum width stops the layout from imposing its own, so longer translations would be cut.
    setMinimumWidth(std::max(560, minimumSizeHint().width()));

    connect(singleRadio, &QRadioButton::toggled, this, &SfxDialog::onModeToggled);
    onModeToggled();
    onArchiveChanged();
}

// Disabled edits keep their text, so switching back and forth loses nothing. Leftover text does no
// harm, since accept and options look at the mode before they read these fields.
void SfxDialog::onModeToggled() {
    const bool web = webRadio->isChecked();
    archiveEdit->setEnabled(!web);
    urlEdit->setEnabled(web);
    hashOfEdit->setEnabled(web);
}

void SfxDialog::onArchiveChanged() {
    const QString path = archiveEdit->text().trimmed();
    if (path.isEmpty()) {
        return;
    }
    if (outputEdit->text().isEmpty()) {
        const QFileInfo archive(path);
        outputEdit->setText(QDir::toNativeSeparators(
            archive.dir().filePath(archive.completeBaseName() + QStringLiteral("_설치.exe"))));
    }
    for (QComboBox* combo : {runCombo, shortcutCombo}) {
        combo->clear();
        combo->addItem(QString());
    }
    try {
        const kiv::any::Reader reader(kivrel::platform::nativePath(path), {}, 0);
        for (const kiv::any::Entry& entry : reader.entries()) {
            const QString name = QString::fromStdString(entry.name);
            if (!entry.isDir && isProgramName(name)) {
                runCombo->addItem(name);
                shortcutCombo->addItem(name);
            }
        }
    } catch (const kiv::KivError&) {
        // Suggestions only: an archive that cannot be listed leaves the choice to the user.
    }
}

void SfxDialog::accept() {
    const bool web = webRadio->isChecked();
    QString problem;
    if (!web && archiveEdit->text().trimmed().isEmpty()) {
        problem = tr(".kiv 아카이브를 선택하세요.");
    } else if (web && urlEdit->text().trimmed().isEmpty()) {
        problem = tr("다운로드 주소를 입력하세요.");
    } else if (outputEdit->text().trimmed().isEmpty()) {
        problem = tr("출력 파일을 지정하세요.");
    } else {
        // The builder's own refusal, before anything is built.
        try {
            kiv::checkInstallerSettings(options());
        } catch (const kiv::KivError& error) {
            problem = QString::fromUtf8(error.what());
        }
    }
    if (!problem.isEmpty()) {
        QMessageBox::warning(this, tr("키브렌"), problem);
        return;
    }
    QDialog::accept();
}

QString SfxDialog::outputPath() const {
    return QDir::fromNativeSeparators(outputEdit->text().trimmed());
}

// Builds a fresh set of options on every call. File paths and the address are trimmed, whereas
// name, version, folder, run target and shortcut are passed as typed. Optional files left blank
// keep the defaults of SfxBuildOptions.
kiv::SfxBuildOptions SfxDialog::options() const {
    using kivrel::platform::nativePath;
    const bool web = webRadio->isChecked();
    kiv::SfxBuildOptions options;
    // In web mode the archive stays at its default even if the disabled edit still holds a path.
    if (!web) {
        options.archive = nativePath(archiveEdit->text().trimmed());
    }
    // The stub is expected under this fixed name in the folder of the running program, not in the
    // working directory.
    options.stub = nativePath(QCoreApplication::applicationDirPath() + QStringLiteral("/kiv-sfx-stub.exe"));
    options.name = utf8(nameEdit->text());
    options.version = utf8(versionEdit->text());
    options.dir = utf8(dirEdit->text());
    options.run = utf8(runCombo->currentText());
    options.shortcut = utf8(shortcutCombo->currentText());
    options.chooseDir = chooseDirBox->isChecked();
    if (web) {
        options.url = utf8(urlEdit->text().trimmed());
        // The file to hash is optional; without one hashOf is left unset.
        if (const QString hashOf = hashOfEdit->text().trimmed(); !hashOf.isEmpty()) {
            options.hashOf = nativePath(hashOf);
        }
    }
    // A part of blanks only names no file: dropped like an empty one, or the build would fail on it.
    for (const QString& part : backgroundsEdit->text().split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // "a.png; ;b.png" yields the parts "a.png", " " and "b.png", of which two are added, in
        // the order they were written.
        if (const QString image = part.trimmed(); !image.isEmpty()) {
            options.backgrounds.push_back(nativePath(image));
        }
    }
    options.bgInterval = intervalSpin->value();
    if (const QString video = videoEdit->text().trimmed(); !video.isEmpty()) {
        options.bgVideo = nativePath(video);
    }
    if (const QString license = licenseEdit->text().trimmed(); !license.isEmpty()) {
        options.license = nativePath(license);
    }
    return options;
}
