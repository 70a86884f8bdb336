#include "context_menu.h"

#include "com_boundary.h"
#include "common/shell_contract.h"
#include "contract_text.h"
#include "drop_paths.h"
#include "launch.h"
#include "menu_bitmap.h"
#include "menu_commands.h"
#include "module_state.h"
#include "prog_id.h"
#include "registry_key.h"

namespace kivshell {

namespace {

// The desktop program's own verb for every file; while it exists Explorer shows the program's verbs
// and the extension stays out of the menu.
constexpr auto kStaticVerbKey = join(L"*\\shell\\", kiv::shell_contract::kCompressVerb);

HRESULT itemsAdded(unsigned count) {
    return MAKE_HRESULT(SEVERITY_SUCCESS, 0, count);
}

bool isExistingArchiveFile(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
           isArchiveExtension(path);
}

// Adds menu items one after another from a starting position.
class MenuInserter {
  public:
    MenuInserter(HMENU menu, UINT position, UINT idCmdFirst, HBITMAP bitmap)
        : menu_(menu), position_(position), idCmdFirst_(idCmdFirst), bitmap_(bitmap) {}

    void insert(MenuCommand command, std::wstring text) {
        MENUITEMINFOW item = {};
        item.cbSize = sizeof(item);
        item.fMask = MIIM_ID | MIIM_STRING | (bitmap_ != nullptr ? MIIM_BITMAP : 0);
        item.wID = idCmdFirst_ + static_cast<UINT>(command);
        item.dwTypeData = text.data();
        item.hbmpItem = bitmap_;
        InsertMenuItemW(menu_, position_, TRUE, &item);
        ++position_;
    }

  private:
    HMENU menu_;
    UINT position_;
    UINT idCmdFirst_;
    HBITMAP bitmap_;
};

}  // namespace

KivContextMenu::KivContextMenu() noexcept = default;

KivContextMenu::~KivContextMenu() = default;

STDMETHODIMP KivContextMenu::Initialize(PCIDLIST_ABSOLUTE, IDataObject* data, HKEY) noexcept {
    return comBoundary([&] { return initialize(data); });
}

HRESULT KivContextMenu::initialize(IDataObject* data) {
    if (data == nullptr) {
        return E_INVALIDARG;
    }
    // A second call describes a new selection: the old one must not linger in front of it.
    paths_.clear();
    allArchives_ = false;
    if (!readDropPaths(data, paths_)) {
        return E_FAIL;
    }
    if (paths_.empty()) {
        return E_FAIL;
    }
    allArchives_ = true;
    for (const std::wstring& path : paths_) {
        if (!isExistingArchiveFile(path)) {
            allArchives_ = false;
            break;
        }
    }
    return S_OK;
}

STDMETHODIMP KivContextMenu::QueryContextMenu(HMENU menu, UINT indexMenu, UINT idCmdFirst, UINT idCmdLast,
                                              UINT flags) noexcept {
    if ((flags & CMF_DEFAULTONLY) != 0) {
        return itemsAdded(0);
    }
    // Our items take idCmdFirst .. idCmdFirst + 5; ids beyond idCmdLast belong to other handlers.
    if (static_cast<unsigned long long>(idCmdFirst) + kMenuCommandCount - 1 > idCmdLast) {
        return itemsAdded(0);
    }
    // Without a selection there is nothing to offer.
    if (paths_.empty()) {
        return itemsAdded(0);
    }
    RegistryKey staticVerb;
    if (staticVerb.open(HKEY_CLASSES_ROOT, kStaticVerbKey.data())) {
        return itemsAdded(0);
    }
    return comBoundary([&] { return queryContextMenu(menu, indexMenu, idCmdFirst); });
}

HRESULT KivContextMenu::queryContextMenu(HMENU menu, UINT indexMenu, UINT idCmdFirst) {
    if (!menuBitmap_) {
        menuBitmap_ = makeMenuBitmap();
    }
    const std::wstring stem = displayStem(paths_.front());
    MenuInserter items(menu, indexMenu, idCmdFirst, menuBitmap_.get());
    const auto insertMenuItem = [&](MenuCommand command) {
        items.insert(command, menuItemText(command, stem));
    };
    if (allArchives_) {
        // Files whose type is ours carry the desktop program's own open and extract verbs already.
        for (const std::wstring& path : paths_) {
            if (!hasKivProgId(path)) {
                insertMenuItem(MenuCommand::Open);
                insertMenuItem(MenuCommand::ExtractHere);
                insertMenuItem(MenuCommand::ExtractToFolder);
                break;
            }
        }
        insertMenuItem(MenuCommand::Compress);
    } else {
        insertMenuItem(MenuCommand::QuickKiv);
        insertMenuItem(MenuCommand::QuickZip);
        insertMenuItem(MenuCommand::Compress);
    }
    return itemsAdded(kMenuCommandCount);
}

STDMETHODIMP KivContextMenu::InvokeCommand(CMINVOKECOMMANDINFO* info) noexcept {
    return comBoundary([&] { return invokeCommand(info); });
}

HRESULT KivContextMenu::invokeCommand(const CMINVOKECOMMANDINFO* info) const {
    if (info == nullptr) {
        return E_FAIL;
    }
    const auto verb = reinterpret_cast<UINT_PTR>(info->lpVerb);
    if (verb >= 0x10000) {
        // A verb given by name: we offer none.
        return E_FAIL;
    }
    const UINT offset = LOWORD(verb);
    if (offset >= kMenuCommandCount || paths_.empty()) {
        return E_FAIL;
    }
    launchGui(commandArguments(static_cast<MenuCommand>(offset), paths_));
    return S_OK;
}

STDMETHODIMP KivContextMenu::GetCommandString(UINT_PTR, UINT, UINT*, CHAR*, UINT) noexcept {
    return E_NOTIMPL;
}

}  // namespace kivshell
