// The two style sheets of the desktop program: the same rules in the same order, warm light and dark
// colours.
#include "appearance/style_sheets.h"

namespace kivrel {

QString lightStyleSheet() {
    return QStringLiteral(R"css(QMainWindow { background: #FFFDF8; }
QDialog { background: #FBF8EF; }
QToolBar { border: none; padding: 6px 10px; spacing: 6px; background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #FFFEFA, stop:1 #FAF2DC); border-bottom: 1px solid #EBDFB6; }
QToolBar QToolButton { background: transparent; border: none; border-radius: 8px; padding: 6px 14px 4px 14px; font-size: 12px; color: #4A3B10; }
QToolBar QToolButton:hover { background: #FFF1C2; }
QToolBar QToolButton:pressed { background: #FFE49A; }
QToolBar QToolButton::menu-button { border: none; background: transparent; width: 16px; border-top-right-radius: 8px; border-bottom-right-radius: 8px; border-left: 1px solid #EBDFB6; }
QToolBar QToolButton::menu-button:hover { background: #FFE9A8; }
QToolBar QToolButton::menu-arrow { width: 10px; height: 10px; image: url(:/kivtheme/caret-down.svg); }
QToolBar::separator { width: 1px; margin: 8px 4px; background: #EBDFB6; }
QTreeView { border: none; background: #FFFFFF; alternate-background-color: #FDFAF0; }
QTreeView::item { height: 27px; padding: 0 2px; }
QTreeView::item:hover { background: #FFF7E0; }
QTreeView::item:selected { background: #FFE9A8; color: #2E2300; }
QHeaderView::section { border: none; padding: 7px 8px; font-weight: 600; background: #FFFFFF; border-bottom: 2px solid #F0E3BC; color: #8A7A4A; }
QSplitter::handle { width: 2px; background: #F0E3BC; }
QSplitter::handle:hover { background: #E8B200; }
QListWidget { border-radius: 6px; background: #FFFFFF; border: 1px solid #E5DAB8; }
QListWidget::item { height: 24px; padding: 1px 4px; }
QListWidget::item:selected { background: #FFE9A8; color: #2E2300; }
QStatusBar { background: #FFFDF8; border-top: 1px solid #EFE6CC; color: #7A6B3D; }
QProgressBar { border: none; border-radius: 7px; text-align: center; height: 14px; font-weight: 600; background: #F3EDDC; color: #4A3B10; }
QProgressBar::chunk { border-radius: 7px; background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #FFD24D, stop:1 #F5B800); }
QPushButton { border-radius: 7px; padding: 7px 18px; background: #FFFFFF; border: 1px solid #DED3AE; color: #4A3B10; }
QPushButton:hover { background: #FBF5E4; border-color: #D4C593; }
QPushButton:pressed { background: #F3EAD0; }
QPushButton:default { font-weight: 700; background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #FFD24D, stop:1 #F7BC00); border: 1px solid #DEA500; color: #3A2D00; }
QPushButton:default:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #FFDA66, stop:1 #FFC61A); }
QToolButton { border: none; border-radius: 6px; padding: 5px; }
QToolButton:hover { background: #FBEFCB; }
QMenuBar { background: transparent; color: #4A3B10; }
QMenuBar::item { padding: 5px 10px; border-radius: 6px; }
QMenuBar::item:selected { background: #FFF1C2; }
QMenu { border-radius: 8px; padding: 5px; background: #FFFFFF; border: 1px solid #E0D4A8; }
QMenu::item { padding: 7px 26px 7px 14px; border-radius: 6px; color: #3A3429; }
QMenu::item:selected { background: #FFF1C2; color: #2E2300; }
QMenu::separator { height: 1px; margin: 5px 8px; background: #F0E6C6; }
QGroupBox { border-radius: 8px; margin-top: 10px; padding: 10px 8px 8px 8px; font-weight: 600; background: #FFFFFF; border: 1px solid #E8DDBA; color: #8A7A4A; }
QGroupBox::title { subcontrol-origin: margin; left: 12px; padding: 0 4px; }
QLineEdit, QComboBox, QSpinBox, QFontComboBox, QPlainTextEdit { border-radius: 6px; padding: 5px 8px; background: #FFFFFF; border: 1px solid #DED3AE; color: #4A3B10; selection-background-color: #FFE9A8; selection-color: #2E2300; }
QLineEdit:focus, QComboBox:focus, QSpinBox:focus { border-color: #E8B200; }
QComboBox::drop-down { border: none; width: 24px; }
QComboBox::down-arrow { width: 10px; height: 10px; image: url(:/kivtheme/caret-down.svg); }
QSpinBox { padding-right: 22px; }
QSpinBox::up-button, QSpinBox::down-button { subcontrol-origin: border; width: 20px; border: none; background: transparent; }
QSpinBox::up-button { subcontrol-position: top right; border-top-right-radius: 6px; }
QSpinBox::down-button { subcontrol-position: bottom right; border-bottom-right-radius: 6px; }
QSpinBox::up-button:hover, QSpinBox::down-button:hover { background: #FFF1C2; }
QSpinBox::up-arrow { width: 8px; height: 8px; image: url(:/kivtheme/caret-up.svg); }
QSpinBox::down-arrow { width: 8px; height: 8px; image: url(:/kivtheme/caret-down.svg); }
QComboBox QAbstractItemView { background: #FFFFFF; border: 1px solid #E0D4A8; selection-background-color: #FFE9A8; selection-color: #2E2300; }
QLabel { background: transparent; color: #4A3B10; }
QCheckBox { color: #4A3B10; }
QToolTip { border: none; padding: 5px 9px; background: #4A3B10; color: #FFF6DC; }
)css");
}

QString darkStyleSheet() {
    return QStringLiteral(R"css(QMainWindow { background: #221A09; }
QDialog { background: #262007; }
QToolBar { border: none; padding: 6px 10px; spacing: 6px; background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #2D2410, stop:1 #241C08); border-bottom: 1px solid #4A3C17; }
QToolBar QToolButton { background: transparent; border: none; border-radius: 8px; padding: 6px 14px 4px 14px; font-size: 12px; color: #E8DCBB; }
QToolBar QToolButton:hover { background: #3A2F12; }
QToolBar QToolButton:pressed { background: #4A3C17; }
QToolBar QToolButton::menu-button { border: none; background: transparent; width: 16px; border-top-right-radius: 8px; border-bottom-right-radius: 8px; border-left: 1px solid #4A3C17; }
QToolBar QToolButton::menu-button:hover { background: #4A3C17; }
QToolBar QToolButton::menu-arrow { width: 10px; height: 10px; image: url(:/kivtheme/caret-down-light.svg); }
QToolBar::separator { width: 1px; margin: 8px 4px; background: #4A3C17; }
QTreeView { border: none; background: #2A210C; color: #F3EAD2; alternate-background-color: #2E2410; }
QTreeView::item { height: 27px; padding: 0 2px; }
QTreeView::item:hover { background: #3A2F12; }
QTreeView::item:selected { background: #5C4A15; color: #FFEFC2; }
QHeaderView::section { border: none; padding: 7px 8px; font-weight: 600; background: #2A210C; border-bottom: 2px solid #4A3C17; color: #A8905A; }
QSplitter::handle { width: 2px; background: #4A3C17; }
QSplitter::handle:hover { background: #F0A500; }
QListWidget { border-radius: 6px; background: #2A210C; border: 1px solid #4A3C17; color: #F3EAD2; }
QListWidget::item { height: 24px; padding: 1px 4px; }
QListWidget::item:selected { background: #5C4A15; color: #FFEFC2; }
QStatusBar { background: #241C08; border-top: 1px solid #3C3012; color: #C9B171; }
QProgressBar { border: none; border-radius: 7px; text-align: center; height: 14px; font-weight: 600; background: #3A2F12; color: #F3EAD2; }
QProgressBar::chunk { border-radius: 7px; background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #FFD24D, stop:1 #F0A500); }
QPushButton { border-radius: 7px; padding: 7px 18px; background: #332A12; border: 1px solid #55441B; color: #E8DCBB; }
QPushButton:hover { background: #3F3416; }
QPushButton:pressed { background: #4A3C17; }
QPushButton:default { font-weight: 700; background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #FFD24D, stop:1 #F0A500); border: 1px solid #C98E00; color: #2E2300; }
QPushButton:default:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #FFDA66, stop:1 #FFB81A); }
QToolButton { border: none; border-radius: 6px; padding: 5px; color: #E8DCBB; }
QToolButton:hover { background: #3A2F12; }
QMenuBar { background: transparent; color: #E8DCBB; }
QMenuBar::item { padding: 5px 10px; border-radius: 6px; }
QMenuBar::item:selected { background: #3A2F12; }
QMenu { border-radius: 8px; padding: 5px; background: #2D2410; border: 1px solid #55441B; }
QMenu::item { padding: 7px 26px 7px 14px; border-radius: 6px; color: #F3EAD2; }
QMenu::item:selected { background: #5C4A15; color: #FFEFC2; }
QMenu::separator { height: 1px; margin: 5px 8px; background: #4A3C17; }
QGroupBox { border-radius: 8px; margin-top: 10px; padding: 10px 8px 8px 8px; font-weight: 600; background: #2D2410; border: 1px solid #4A3C17; color: #C9B171; }
QGroupBox::title { subcontrol-origin: margin; left: 12px; padding: 0 4px; }
QLineEdit, QComboBox, QSpinBox, QFontComboBox, QPlainTextEdit { border-radius: 6px; padding: 5px 8px; background: #1D1706; border: 1px solid #55441B; color: #F3EAD2; selection-background-color: #5C4A15; selection-color: #FFEFC2; }
QLineEdit:focus, QComboBox:focus, QSpinBox:focus { border-color: #F0A500; }
QComboBox::drop-down { border: none; width: 24px; }
QComboBox::down-arrow { width: 10px; height: 10px; image: url(:/kivtheme/caret-down-light.svg); }
QSpinBox { padding-right: 22px; }
QSpinBox::up-button, QSpinBox::down-button { subcontrol-origin: border; width: 20px; border: none; background: transparent; }
QSpinBox::up-button { subcontrol-position: top right; border-top-right-radius: 6px; }
QSpinBox::down-button { subcontrol-position: bottom right; border-bottom-right-radius: 6px; }
QSpinBox::up-button:hover, QSpinBox::down-button:hover { background: #3A2F12; }
QSpinBox::up-arrow { width: 8px; height: 8px; image: url(:/kivtheme/caret-up-light.svg); }
QSpinBox::down-arrow { width: 8px; height: 8px; image: url(:/kivtheme/caret-down-light.svg); }
QComboBox QAbstractItemView { background: #2D2410; border: 1px solid #55441B; color: #F3EAD2; selection-background-color: #5C4A15; selection-color: #FFEFC2; }
QLabel { background: transparent; color: #E8DCBB; }
QCheckBox { color: #E8DCBB; }
QToolTip { border: none; padding: 5px 9px; background: #F3EAD2; color: #241C08; }
)css");
}

}  // namespace kivrel
