// File associations from the window: the association dialog, then the registry written (or cleared)
// and the outcome in the status bar.

#include <QStatusBar>

#include "associations/association_dialog.h"
#include "associations/associations.h"
#include "window/main_window.h"

void MainWindow::showAssociationDialog() {
    AssociationDialog dialog(this);
    const int result = dialog.exec();
    if (result == QDialog::Accepted) {
        const QStringList chosen = dialog.chosenExtensions();
        kivrel::registerAssociations(chosen, dialog.makeDefault());
        kivrel::registerShellExtension(dialog.contextMenu());
        statusBar()->showMessage(tr("파일 연결 적용됨 (%1개 형식)").arg(chosen.size()), 4000);
    } else if (result == AssociationDialog::kRemoveAll) {
        kivrel::unregisterAssociations();
        statusBar()->showMessage(tr("파일 연결이 모두 해제되었습니다"), 4000);
    }
}
