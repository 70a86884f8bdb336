// A copy of kiv-shell.dll in a folder of the test's choosing, loaded the way COM loads it, with its
// four exports.
#pragma once

#include <shlobj.h>
#include <windows.h>

#include <filesystem>

#include "common/com_ptr.h"

namespace kivshell::test {

// The built library and the stand-in program, as Windows paths.
std::filesystem::path builtLibrary();
std::filesystem::path standInProgram();

// The extension's CLSID, written here independently of the library's own constant.
inline constexpr CLSID kExtensionClsid = {
    0x6D3F0A52, 0x91C4, 0x4E27, {0x8B, 0x5D, 0x3A, 0x7E, 0x1C, 0x9F, 0x04, 0x62}};

// Copies the built library into folder as kiv-shell.dll (creating the folder) and returns the copy.
std::filesystem::path copyLibrary(const std::filesystem::path& folder);

// The library's exports, resolved by ordinal (1 to 4).
class ShellLibrary {
  public:
    explicit ShellLibrary(const std::filesystem::path& file);
    ~ShellLibrary();
    ShellLibrary(const ShellLibrary&) = delete;
    ShellLibrary& operator=(const ShellLibrary&) = delete;

    HMODULE module() const { return module_; }
    HRESULT canUnloadNow() const { return canUnloadNow_(); }
    HRESULT getClassObject(REFCLSID clsid, REFIID iid, void** out) const {
        return getClassObject_(clsid, iid, out);
    }
    HRESULT registerServer() const { return registerServer_(); }
    HRESULT unregisterServer() const { return unregisterServer_(); }

    kiv::ComPtr<IClassFactory> factory() const;
    // A new menu object through the factory, as Explorer makes one.
    kiv::ComPtr<IShellExtInit> createMenuObject() const;

  private:
    HMODULE module_ = nullptr;
    HRESULT(STDAPICALLTYPE* canUnloadNow_)() = nullptr;
    HRESULT(STDAPICALLTYPE* getClassObject_)(REFCLSID, REFIID, void**) = nullptr;
    HRESULT(STDAPICALLTYPE* registerServer_)() = nullptr;
    HRESULT(STDAPICALLTYPE* unregisterServer_)() = nullptr;
};

}  // namespace kivshell::test
