#include "window/main_window.h"

#include <QAction>
#include <QDir>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QSettings>
#include <QSplitter>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>

#include "appearance/settings.h"
#include "appearance/theme.h"
#include "artwork/mascot.h"
#include "associations/associations.h"
#include "platform/private_temp_root.h"
#include "update/updater.h"
#include "window/drop_overlay.h"
#include "window/empty_state_widget.h"
#include "window/entry_list_view.h"
#include "window/format_size.h"
#include "window/item_roles.h"

using kivrel::formatSize;

namespace {

// Counted from the end of the constructor; the check itself runs from the event loop.
constexpr int kCheckUpdatesDelayMs = 2500;
// Both the about box and the updater take the version from here, so they cannot disagree.
const char* const kVersion = "1.0.8";

}  // namespace

MainWindow::MainWindow() : QMainWindow(nullptr) {
    setWindowTitle(tr("키브렌"));
    resize(1020, 660);
    setAcceptDrops(true);

    createMenus();

    folderModel = new QStandardItemModel(this);
    folderTree = new QTreeView(this);
    folderTree->setModel(folderModel);
    folderTree->setHeaderHidden(true);
    folderTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    folderTree->setUniformRowHeights(true);
    connect(folderTree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &MainWindow::onTreeCurrentChanged);
    connect(folderTree, &QTreeView::expanded, this, &MainWindow::onTreeExpanded);

    entryModel = new QStandardItemModel(this);
    entryModel->setHorizontalHeaderLabels({tr("이름"), tr("크기"), tr("종류"), tr("수정 시각")});
    entryList = new EntryListView(this);
    entryList->onStartDrag = [this] { startEntryDrag(); };
    entryList->setModel(entryModel);
    entryList->setRootIsDecorated(false);
    entryList->setAlternatingRowColors(true);
    entryList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    entryList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    entryList->setUniformRowHeights(true);
    entryList->setDragEnabled(true);
    entryList->setContextMenuPolicy(Qt::CustomContextMenu);
    entryList->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    entryList->header()->resizeSection(1, 100);
    entryList->header()->resizeSection(2, 110);
    entryList->header()->resizeSection(3, 150);
    connect(entryList, &QTreeView::doubleClicked, this, &MainWindow::activateEntry);
    connect(entryList, &QWidget::customContextMenuRequested, this, &MainWindow::showEntryMenu);

    auto* deleteAction = new QAction(this);
    deleteAction->setShortcut(QKeySequence::Delete);
    deleteAction->setShortcutContext(Qt::WidgetShortcut);
    connect(deleteAction, &QAction::triggered, this, &MainWindow::deleteSelected);
    entryList->addAction(deleteAction);
    auto* renameAction = new QAction(this);
    renameAction->setShortcut(QKeySequence(Qt::Key_F2));
    renameAction->setShortcutContext(Qt::WidgetShortcut);
    connect(renameAction, &QAction::triggered, this, &MainWindow::renameSelected);
    entryList->addAction(renameAction);

    splitter = new QSplitter(this);
    splitter->addWidget(folderTree);
    splitter->addWidget(entryList);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({240, 760});
    splitter->setChildrenCollapsible(false);

    emptyState = new EmptyStateWidget(this);
    connect(emptyState, &EmptyStateWidget::openRequested, this, &MainWindow::openArchiveDialog);
    connect(emptyState, &EmptyStateWidget::newRequested, this, &MainWindow::newArchive);

    stack = new QStackedWidget(this);
    stack->addWidget(emptyState);
    stack->addWidget(splitter);
    setCentralWidget(stack);

    statusLabel = new QLabel(tr("압축 파일을 열거나, 파일을 창으로 끌어다 놓으세요"), this);
    infoLabel = new QLabel(this);
    statusBar()->addWidget(statusLabel, 1);
    statusBar()->addPermanentWidget(infoLabel, 0);

    dropOverlay = new DropOverlay(this);
    dropOverlay->setAttribute(Qt::WA_TransparentForMouseEvents);
    dropOverlay->hide();

    kivrel::applyTitleBarTheme(this);

    updater = new Updater(this, QStringLiteral("kivrel"), QString::fromLatin1(kVersion));
    QTimer::singleShot(kCheckUpdatesDelayMs, this, &MainWindow::checkUpdatesAtStart);
}

MainWindow::~MainWindow() {
    // Drag-out folders are made inside the private root; one recorded elsewhere is removed only
    // when it is plainly one of ours.
    for (const QString& dir : dragTempDirs) {
        if (dir.contains(QStringLiteral("kivrel-dnd-"))) {
            QDir(dir).removeRecursively();
        }
    }
    // Comes last, after the drag folders inside the root have been removed one by one.
    kivrel::removePrivateTempRoot();
}

void MainWindow::createMenus() {
    const auto icon = [](const char* name) {
        return QIcon(QStringLiteral(":/icons/") + QLatin1String(name));
    };

    QMenu* file = menuBar()->addMenu(tr("파일(&F)"));
    file->addAction(icon("folder-open.svg"), tr("열기..."), QKeySequence::Open, this,
                    &MainWindow::openArchiveDialog);
    file->addAction(icon("archive.svg"), tr("새 압축..."), QKeySequence::New, this, &MainWindow::newArchive);
    file->addAction(icon("package.svg"), tr("설치 프로그램 만들기..."), this, &MainWindow::makeInstaller);
    file->addSeparator();
    QAction* associations = file->addAction(tr("파일 연결..."), this, &MainWindow::showAssociationDialog);
    if (!kivrel::associationsAvailable()) {
        associations->setEnabled(false);
        associations->setToolTip(kivrel::associationsUnavailableText());
        file->setToolTipsVisible(true);
    }
    file->addAction(tr("환경설정..."), this, &MainWindow::showPreferences);
    file->addSeparator();
    file->addAction(tr("종료"), QKeySequence::Quit, this, &QWidget::close);

    QMenu* tools = menuBar()->addMenu(tr("도구(&T)"));
    tools->addAction(icon("file-export.svg"), tr("전부 풀기..."), this, &MainWindow::extractCurrent);
    tools->addAction(tr("선택한 항목 풀기..."), this, &MainWindow::extractSelected);
    tools->addSeparator();
    tools->addAction(icon("file-plus.svg"), tr("파일 추가..."), this, &MainWindow::pickFilesToAdd);
    tools->addAction(tr("새 폴더..."), this, &MainWindow::newFolderHere);
    tools->addAction(tr("선택한 항목 삭제"), this, &MainWindow::deleteSelected);
    tools->addAction(tr("이름 바꾸기"), this, &MainWindow::renameSelected);
    tools->addSeparator();
    tools->addAction(icon("shield-check.svg"), tr("악성코드 검사"), this, &MainWindow::scanArchive);

    QMenu* help = menuBar()->addMenu(tr("도움말(&H)"));
    help->addAction(tr("업데이트 확인..."), this, [this] { updater->check(false); });
    help->addAction(tr("키브렌 정보..."), this, &MainWindow::showAbout);

    QToolBar* toolbar = addToolBar(tr("메인"));
    toolbar->setMovable(false);
    toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolbar->setIconSize(QSize(26, 26));
    toolbar->addAction(icon("folder-open.svg"), tr("열기"), this, &MainWindow::openArchiveDialog);
    toolbar->addAction(icon("archive.svg"), tr("새 압축"), this, &MainWindow::newArchive);
    toolbar->addSeparator();
    toolbar->addAction(icon("file-export.svg"), tr("풀기"), this, &MainWindow::extractCurrent);
    toolbar->addAction(icon("shield-check.svg"), tr("스캔"), this, &MainWindow::scanArchive);
    toolbar->addSeparator();
    toolbar->addAction(icon("package.svg"), tr("설치 프로그램"), this, &MainWindow::makeInstaller);
}

// Shows a tray message if the user has turned notices on; a missing setting counts as off. The
// tray icon is created at the first notice and reused for later ones, and the window owns it.
void MainWindow::notify(const QString& text) {
    if (!kivrel::appSettings().value(kivrel::settings_key::notifyDone, false).toBool()) {
        return;
    }
    if (tray == nullptr) {
        tray = new QSystemTrayIcon(kivrel::appIcon(), this);
        tray->setToolTip(QStringLiteral("키브렌"));
    }
    // The icon has to be visible for its message to appear. It stays in the tray afterwards, as
    // nothing here hides it.
    tray->show();
    tray->showMessage(QStringLiteral("키브렌"), text, QSystemTrayIcon::Information, 4000);
}

void MainWindow::checkUpdatesAtStart() {
    // A missing setting counts as on, so the check runs until the user disables it.
    if (kivrel::appSettings().value(kivrel::settings_key::checkUpdates, true).toBool()) {
        updater->check(true);
    }
}

void MainWindow::showAbout() {
    const QStringList lines = {
        tr("<b>키브렌 Kivrel</b> v%1").arg(QString::fromLatin1(kVersion)),
        QString(),
        tr("고속 병렬 압축 프로그램"),
        tr("지원: kiv, zip, 7z, rar, alz, tar, gz, iso 등"),
        QString(),
        tr("오픈소스 구성요소: Qt(LGPLv3), 7-Zip(LGPL), bit7z(MPL-2.0), zstd, liblzma, libsodium, xxHash, "
           "Tabler Icons(MIT)"),
    };
    // The lines are joined with HTML breaks, so an empty string in the list becomes a blank line.
    QMessageBox::about(this, tr("키브렌 정보"), lines.join(QStringLiteral("<br>")));
}

void MainWindow::updateSelectionStatus() {
    const QItemSelectionModel* selection = entryList->selectionModel();
    const QModelIndexList rows = selection != nullptr ? selection->selectedRows(0) : QModelIndexList();
    if (!rows.isEmpty()) {
        std::uint64_t sum = 0;
        for (const QModelIndex& row : rows) {
            sum += row.data(kivrel::item_role::size).toULongLong();
        }
        statusLabel->setText(tr("%1개 선택됨, %2").arg(rows.size()).arg(formatSize(sum)));
    } else {
        statusLabel->setText(tr("항목 %1개").arg(entryModel->rowCount()));
    }
}
