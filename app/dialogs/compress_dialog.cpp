#include "dialogs/compress_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "appearance/default_button.h"
#include "dialogs/tool_button.h"

namespace {

constexpr std::uint32_t kMaxModeBlockSize = 16777216;  // 16 MiB

// The path with its complete suffix replaced: "a/report.tar.gz" + ".kiv" gives "a/report.tar.kiv".
QString withSuffix(const QString& path, const QString& suffix) {
    // Only the part after the last dot goes, and a name without a dot just gains the suffix:
    // "a/report" gives "a/report.kiv". The folder part is kept.
    const QFileInfo info(path);
    return info.dir().filePath(info.completeBaseName() + suffix);
}

}  // namespace

CompressDialog::CompressDialog(const QStringList& files, QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("새 압축"));
    setMinimumSize(520, 480);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(10);

    auto* itemsGroup = new QGroupBox(tr("압축할 항목"), this);
    auto* itemsRow = new QHBoxLayout(itemsGroup);
    itemList = new QListWidget(itemsGroup);
    itemList->setObjectName(QStringLiteral("itemList"));
    // Several rows can be selected at once, which removeSelected handles in one go.
    itemList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    itemsRow->addWidget(itemList, 1);
    auto* itemButtons = new QVBoxLayout;
    QToolButton* addFiles =
        makeToolButton(QStringLiteral(":/icons/file-plus.svg"), tr("파일 추가"), itemsGroup);
    QToolButton* addFolder =
        makeToolButton(QStringLiteral(":/icons/folder-plus.svg"), tr("폴더 추가"), itemsGroup);
    QToolButton* remove =
        makeToolButton(QStringLiteral(":/icons/minus.svg"), tr("선택 항목 제거"), itemsGroup);
    itemButtons->addWidget(addFiles);
    itemButtons->addWidget(addFolder);
    itemButtons->addWidget(remove);
    itemButtons->addStretch();
    itemsRow->addLayout(itemButtons);
    layout->addWidget(itemsGroup, 1);

    auto* settingsGroup = new QGroupBox(tr("설정"), this);
    auto* form = new QFormLayout(settingsGroup);

    auto* outputRow = new QHBoxLayout;
    outputEdit = new QLineEdit(settingsGroup);
    outputEdit->setObjectName(QStringLiteral("outputEdit"));
    auto* browse = new QPushButton(tr("찾아보기"), settingsGroup);
    browse->setObjectName(QStringLiteral("browseButton"));
    outputRow->addWidget(outputEdit, 1);
    outputRow->addWidget(browse);
    form->addRow(tr("저장 위치"), outputRow);

    formatCombo = new QComboBox(settingsGroup);
    formatCombo->setObjectName(QStringLiteral("formatCombo"));
    // The item data is the suffix itself, dot included. suggestOutput appends it as it stands and
    // onFormatChanged compares it with literals, so a changed string must be changed there too.
    formatCombo->addItem(tr("키브렌 (.kiv)"), QStringLiteral(".kiv"));
    formatCombo->addItem(QStringLiteral("ZIP (.zip)"), QStringLiteral(".zip"));
    formatCombo->addItem(QStringLiteral("7-Zip (.7z)"), QStringLiteral(".7z"));
    form->addRow(tr("포맷"), formatCombo);

    modeCombo = new QComboBox(settingsGroup);
    modeCombo->setObjectName(QStringLiteral("modeCombo"));
    // options compares these data strings, not the translated texts. A string it does not know
    // would be treated like "fast".
    modeCombo->addItem(tr("고속 (zstd) - 속도 우선"), QStringLiteral("fast"));
    modeCombo->addItem(tr("최대 압축 (lzma2) - 크기 우선"), QStringLiteral("max"));
    modeCombo->addItem(tr("저장만 (무압축)"), QStringLiteral("store"));
    form->addRow(tr("모드"), modeCombo);

    levelSpin = new QSpinBox(settingsGroup);
    levelSpin->setObjectName(QStringLiteral("levelSpin"));
    // -1 is the minimum and therefore the value shown as the special text below. It reaches
    // options unchanged, so the creation code receives -1 when the user picks no level.
    levelSpin->setRange(-1, 22);
    levelSpin->setValue(-1);
    levelSpin->setSpecialValueText(tr("기본"));
    form->addRow(tr("압축 레벨"), levelSpin);

    passwordEdit = new QLineEdit(settingsGroup);
    passwordEdit->setObjectName(QStringLiteral("passwordEdit"));
    passwordEdit->setEchoMode(QLineEdit::Password);
    passwordEdit->setPlaceholderText(tr("비워두면 암호화 없음"));
    form->addRow(tr("암호"), passwordEdit);

    hideNamesCheck = new QCheckBox(tr("파일 목록까지 암호화 (파일명 숨김)"), settingsGroup);
    hideNamesCheck->setObjectName(QStringLiteral("hideNamesCheck"));
    form->addRow(QString(), hideNamesCheck);

    splitSpin = new QSpinBox(settingsGroup);
    splitSpin->setObjectName(QStringLiteral("splitSpin"));
    // 0, the minimum, is displayed as "no split" and becomes a volume size of 0 in options.
    splitSpin->setRange(0, 1000000);
    splitSpin->setValue(0);
    splitSpin->setSuffix(QStringLiteral(" MB"));
    splitSpin->setSpecialValueText(tr("분할 없음"));
    form->addRow(tr("분할 크기"), splitSpin);
    layout->addWidget(settingsGroup);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setText(tr("압축"));
    kivrel::makeDefaultButton(ok);
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("취소"));
    layout->addWidget(buttons);

    // Connected once every control exists: filling the format combo above already changed its index.
    connect(addFiles, &QToolButton::clicked, this,
            [this] { addPaths(QFileDialog::getOpenFileNames(this, tr("압축할 파일 선택"))); });
    connect(addFolder, &QToolButton::clicked, this, [this] {
        const QString folder = QFileDialog::getExistingDirectory(this, tr("압축할 폴더 선택"), QString(),
                                                                 QFileDialog::ShowDirsOnly);
        // A cancelled picker returns an empty string.
        if (!folder.isEmpty())
            addPaths({folder});
    });
    connect(remove, &QToolButton::clicked, this, &CompressDialog::removeSelected);
    // textEdited fires for typing only, not for setText. With textChanged the dialog's own
    // suggestions would clear outputAuto and the output would stop following the list.
    connect(outputEdit, &QLineEdit::textEdited, this, [this] { outputAuto = false; });
    connect(browse, &QPushButton::clicked, this, &CompressDialog::browseOutput);
    connect(formatCombo, &QComboBox::currentIndexChanged, this, &CompressDialog::onFormatChanged);
    connect(buttons, &QDialogButtonBox::accepted, this, &CompressDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // The files go in first so that the output is already suggested when onFormatChanged runs.
    // That call is needed even though nothing changed: it sets the initial enabled state of the
    // mode and hidden-names controls, because the combo was filled before its signal was
    // connected.
    addPaths(files);
    onFormatChanged();
}

QStringList CompressDialog::items() const {
    QStringList paths;
    for (int row = 0; row < itemList->count(); ++row)
        paths.append(itemList->item(row)->data(Qt::UserRole).toString());
    return paths;
}

QString CompressDialog::outputPath() const {
    return QDir::fromNativeSeparators(outputEdit->text().trimmed());
}

void CompressDialog::setOutput(const QString& path) {
    outputEdit->setText(QDir::toNativeSeparators(path));
}

bool CompressDialog::mayWriteOutput() {
    const QString output = outputPath();
    if (output == replaceAgreed || !QFileInfo::exists(output))
        return true;
    const auto answer = QMessageBox::question(
        this, tr("키브렌"),
        tr("%1\n파일이 이미 있습니다. 바꾸시겠습니까?").arg(QDir::toNativeSeparators(output)),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return false;
    replaceAgreed = output;
    return true;
}

kiv::any::CreateOptions CompressDialog::options() const {
    kiv::any::CreateOptions options;
    const QString mode = modeCombo->currentData().toString();
    // Only "max" sets a block size; the other modes keep the default of CreateOptions. The codec
    // is 2 for "max", 0 for "store" and 1 for "fast".
    if (mode == QLatin1String("max")) {
        options.codec = 2;
        options.blockSize = kMaxModeBlockSize;
    } else {
        options.codec = mode == QLatin1String("store") ? 0 : 1;
    }
    options.level = levelSpin->value();
    options.password = passwordEdit->text().toStdString();  // UTF-8, not trimmed
    options.hideNames = hideNamesCheck->isChecked();
    // Widened before the shift, since the largest entry, 1000000, shifted by 20 bits does not fit
    // in 32 bits. An entry of 700 gives 734003200 bytes.
    options.volumeSize = std::uint64_t(splitSpin->value()) << 20;
    return options;
}

void CompressDialog::accept() {
    const auto refuse = [this](const QString& text) {
        QMessageBox::warning(this, tr("키브렌"), text, QMessageBox::Ok);
    };
    if (itemList->count() == 0)
        return refuse(tr("압축할 항목을 추가하세요."));
    if (outputPath().isEmpty())
        return refuse(tr("저장 위치를 입력하세요."));
    // Not trimmed: a password of spaces is a password.
    if (hideNamesCheck->isChecked() && passwordEdit->text().isEmpty())
        return refuse(tr("파일명 숨김을 쓰려면 암호가 필요합니다."));
    // No keeps the dialog open with everything as it was.
    if (!mayWriteOutput())
        return;
    QDialog::accept();
}

void CompressDialog::addPaths(const QStringList& paths) {
    for (const QString& path : paths) {
        // Shown with the system's separators; the row keeps the path as given.
        if (path.isEmpty() || items().contains(path))
            continue;
        const bool folder = QFileInfo(path).isDir();
        auto* row = new QListWidgetItem(
            QIcon(folder ? QStringLiteral(":/icons/folder.svg") : QStringLiteral(":/icons/file.svg")),
            QDir::toNativeSeparators(path));
        row->setData(Qt::UserRole, path);
        itemList->addItem(row);
    }
    suggestOutput();
}

void CompressDialog::suggestOutput() {
    if (!outputAuto || itemList->count() == 0)
        return;
    setOutput(withSuffix(items().constFirst(), formatCombo->currentData().toString()));
}

void CompressDialog::onFormatChanged() {
    const QString suffix = formatCombo->currentData().toString();
    // The suffix follows the format even for a path the user chose.
    if (outputEdit->text().isEmpty())
        suggestOutput();
    else
        setOutput(withSuffix(outputPath(), suffix));
    modeCombo->setEnabled(suffix == QLatin1String(".kiv"));
    const bool zip = suffix == QLatin1String(".zip");
    hideNamesCheck->setEnabled(!zip);
    if (zip)
        hideNamesCheck->setChecked(false);
}

void CompressDialog::browseOutput() {
    const QString chosen = QFileDialog::getSaveFileName(this, tr("압축 파일 저장"), outputPath(),
                                                        tr("키브렌 (*.kiv);;ZIP (*.zip);;7-Zip (*.7z)"));
    if (chosen.isEmpty())
        return;
    setOutput(chosen);
    // The save dialog has asked about replacing it.
    replaceAgreed = QDir::fromNativeSeparators(chosen);
    outputAuto = false;
}

void CompressDialog::removeSelected() {
    // Deleting a QListWidgetItem also takes it out of its list. selectedItems returns a separate
    // list, so the deletions do not disturb the iteration.
    qDeleteAll(itemList->selectedItems());
    suggestOutput();
}
