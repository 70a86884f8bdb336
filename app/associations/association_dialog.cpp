// The association dialog of the main window: which archive extensions the program opens, whether it
// becomes their default program, and whether the Explorer context-menu extension is registered; or
// every association removed at once. The registry work is all in associations.h.
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QList>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include "appearance/default_button.h"
#include "artwork/type_icon.h"
#include "associations/associations.h"
#include "window/main_window.h"

namespace {

constexpr int kApplied = QDialog::Accepted;
// Differs from QDialog's Rejected (0) and Accepted (1), so the result of exec() tells the three
// outcomes apart.
constexpr int kRemoveAll = 2;
constexpr int kBoxesPerRow = 4;

}  // namespace

// Builds the dialog, waits for it to close and only then acts on the result, so Cancel or closing
// the window leaves the registry untouched. The dialog lives on the stack and owns its widgets
// through the layouts; the boxes can therefore still be read after exec() returns.
void MainWindow::showAssociationDialog() {
    QDialog dialog(this);
    dialog.setWindowTitle(tr("압축 파일 연결"));
    dialog.setMinimumWidth(480);
    auto* layout = new QVBoxLayout(&dialog);
    layout->setSpacing(12);

    auto* intro =
        new QLabel(tr("선택한 형식을 키브렌으로 엽니다. 탐색기 아이콘도 형식별 키브렌 아이콘으로 "
                      "바뀝니다. 관리자 권한 없이 현재 사용자에게만 적용됩니다."));
    intro->setWordWrap(true);
    layout->addWidget(intro);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(18);
    grid->setVerticalSpacing(8);
    // A reference to the one shared list. Box i is made from extensions[i], and the loop after
    // exec() relies on this pairing.
    const QStringList& extensions = kivrel::associableExtensions();
    QList<QCheckBox*> extensionBoxes;
    for (int i = 0; i < extensions.size(); ++i) {
        auto* box = new QCheckBox(QLatin1Char('.') + extensions[i]);
        box->setIcon(QIcon(kivrel::typeIconPixmap(32, extensions[i])));
        box->setIconSize(QSize(20, 20));
        box->setChecked(true);
        // Fills row by row: index 5 goes to row 1, column 1, and index 12, the last of the 13
        // extensions, to row 3, column 0.
        grid->addWidget(box, i / kBoxesPerRow, i % kBoxesPerRow);
        extensionBoxes.append(box);
    }
    layout->addLayout(grid);

    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    layout->addWidget(line);

    auto* defaultBox = new QCheckBox(tr("더블클릭하면 키브렌으로 바로 열기 (기본 프로그램 지정)"));
    defaultBox->setChecked(true);
    layout->addWidget(defaultBox);
    auto* menuBox = new QCheckBox(tr("탐색기 우클릭 메뉴 (풀기 · 압축하기)"));
    // Shows the state found in the registry, while the boxes above start ticked whatever is
    // registered.
    menuBox->setChecked(kivrel::isShellExtensionRegistered());
    layout->addWidget(menuBox);

    // In the dialog before the default button is chosen, or the dialog would choose its own.
    auto* buttons = new QDialogButtonBox;
    layout->addWidget(buttons);
    QPushButton* apply = buttons->addButton(tr("적용"), QDialogButtonBox::AcceptRole);
    kivrel::makeDefaultButton(apply);
    // A button with the reset role makes the button box emit neither accepted nor rejected, so it
    // needs its own connection below.
    QPushButton* removeAll = buttons->addButton(tr("연결 모두 해제"), QDialogButtonBox::ResetRole);
    buttons->addButton(QDialogButtonBox::Cancel)->setText(tr("취소"));
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    connect(apply, &QPushButton::clicked, &dialog, &QDialog::accept);
    connect(removeAll, &QPushButton::clicked, &dialog, [&dialog] { dialog.done(kRemoveAll); });

    const int result = dialog.exec();
    if (result == kApplied) {
        QStringList chosen;
        for (int i = 0; i < extensionBoxes.size(); ++i) {
            if (extensionBoxes[i]->isChecked())
                chosen.append(extensions[i]);
        }
        // Only the ticked extensions are passed on; entries that an unticked one already has are
        // left as they are.
        kivrel::registerAssociations(chosen, defaultBox->isChecked());
        // An unticked box unregisters the context-menu library.
        kivrel::registerShellExtension(menuBox->isChecked());
        statusBar()->showMessage(tr("파일 연결 적용됨 (%1개 형식)").arg(chosen.size()), 4000);
    } else if (result == kRemoveAll) {
        kivrel::unregisterAssociations();
        statusBar()->showMessage(tr("파일 연결이 모두 해제되었습니다"), 4000);
    }
}
