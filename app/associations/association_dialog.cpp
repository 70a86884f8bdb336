#include "associations/association_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "appearance/default_button.h"
#include "artwork/type_icon.h"
#include "associations/associations.h"

namespace {

constexpr int kBoxesPerRow = 4;

}  // namespace

AssociationDialog::AssociationDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("압축 파일 연결"));
    setMinimumWidth(480);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(12);

    auto* intro =
        new QLabel(tr("선택한 형식을 키브렌으로 엽니다. 탐색기 아이콘도 형식별 키브렌 아이콘으로 "
                      "바뀝니다. 관리자 권한 없이 현재 사용자에게만 적용됩니다."));
    intro->setWordWrap(true);
    layout->addWidget(intro);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(18);
    grid->setVerticalSpacing(8);
    const QStringList& extensions = kivrel::associableExtensions();
    for (int i = 0; i < extensions.size(); ++i) {
        auto* box = new QCheckBox(QLatin1Char('.') + extensions[i]);
        box->setIcon(QIcon(kivrel::typeIconPixmap(32, extensions[i])));
        box->setIconSize(QSize(20, 20));
        box->setChecked(true);
        grid->addWidget(box, i / kBoxesPerRow, i % kBoxesPerRow);
        extensionBoxes.append(box);
    }
    layout->addLayout(grid);

    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    layout->addWidget(line);

    defaultBox = new QCheckBox(tr("더블클릭하면 키브렌으로 바로 열기 (기본 프로그램 지정)"));
    defaultBox->setChecked(true);
    layout->addWidget(defaultBox);
    menuBox = new QCheckBox(tr("탐색기 우클릭 메뉴 (풀기 · 압축하기)"));
    menuBox->setChecked(kivrel::isShellExtensionRegistered());
    layout->addWidget(menuBox);

    // In the dialog before the default button is chosen, or the dialog would choose its own.
    auto* buttons = new QDialogButtonBox;
    layout->addWidget(buttons);
    QPushButton* apply = buttons->addButton(tr("적용"), QDialogButtonBox::AcceptRole);
    kivrel::makeDefaultButton(apply);
    QPushButton* removeAll = buttons->addButton(tr("연결 모두 해제"), QDialogButtonBox::ResetRole);
    buttons->addButton(QDialogButtonBox::Cancel)->setText(tr("취소"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(apply, &QPushButton::clicked, this, &QDialog::accept);
    connect(removeAll, &QPushButton::clicked, this, [this] { done(kRemoveAll); });
}

QStringList AssociationDialog::chosenExtensions() const {
    const QStringList& extensions = kivrel::associableExtensions();
    QStringList chosen;
    for (int i = 0; i < extensionBoxes.size(); ++i) {
        if (extensionBoxes[i]->isChecked())
            chosen.append(extensions[i]);
    }
    return chosen;
}

bool AssociationDialog::makeDefault() const {
    return defaultBox->isChecked();
}

bool AssociationDialog::contextMenu() const {
    return menuBox->isChecked();
}
