/*
 * Finds the built binaries, copies the DLL where a test wants it, and wraps a loaded copy together
 * with its exports. Both binary paths are fixed during static initialisation. ShellLibrary then
 * binds the four exports by ordinal, and factory() and createMenuObject() build on them, turning a
 * failed HRESULT into an exception.
 */
#include "shell_library.h"

#include <stdexcept>

#include "common/paths.h"
#include "support/system_failure.h"

namespace kivshell::test {

namespace {

// Under Wine the build's paths are Unix paths; the current folder sits on the drive that maps them.
std::filesystem::path windowsPath(const char* path) {
    // absolute() reads the current folder at the moment of the call, and make_preferred() turns
    // forward slashes into backslashes.
    return std::filesystem::absolute(std::filesystem::path(path)).make_preferred();
}

// Function is deduced from the member passed in, so the signature comes from the header and
// nothing checks it against the export.
template <typename Function>
void resolve(HMODULE module, WORD ordinal, Function& function) {
    function = reinterpret_cast<Function>(
        reinterpret_cast<void*>(GetProcAddress(module, MAKEINTRESOURCEA(ordinal))));
    if (function == nullptr) {
        throw std::runtime_error("missing export ordinal " + std::to_string(ordinal));
    }
}

}  // namespace

// Resolved at start, while the current folder is still the build's: tests change it later.
const std::filesystem::path kBuiltLibrary = windowsPath(KIV_SHELL_LIBRARY);
const std::filesystem::path kStandInProgram = windowsPath(KIV_SHELL_STAND_IN);

std::filesystem::path builtLibrary() {
    return kBuiltLibrary;
}
std::filesystem::path standInProgram() {
    return kStandInProgram;
}

std::filesystem::path copyLibrary(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    const std::filesystem::path copy = folder / L"kiv-shell.dll";
    // FALSE lets the copy replace a file already there, so a folder can be used again.
    if (!CopyFileW(builtLibrary().c_str(), copy.c_str(), FALSE)) {
        throw kiv::test::systemFailure("cannot copy the library to " + kiv::toUtf8Generic(copy));
    }
    return copy;
}

ShellLibrary::ShellLibrary(const std::filesystem::path& file) {
    module_ = LoadLibraryW(file.c_str());
    if (module_ == nullptr) {
        throw kiv::test::systemFailure("cannot load the library " + kiv::toUtf8Generic(file));
    }
    resolve(module_, 1, canUnloadNow_);
    resolve(module_, 2, getClassObject_);
    resolve(module_, 3, registerServer_);
    resolve(module_, 4, unregisterServer_);
}

// Interface pointers obtained from this library must be released before this point, since their
// code may be unmapped with it.
ShellLibrary::~ShellLibrary() {
    FreeLibrary(module_);
}

kiv::ComPtr<IClassFactory> ShellLibrary::factory() const {
    kiv::ComPtr<IClassFactory> factory;
    if (FAILED(getClassObject(kExtensionClsid, IID_IClassFactory, factory.receiveVoid()))) {
        throw std::runtime_error("DllGetClassObject failed");
    }
    return factory;
}

// The temporary factory lives until the CreateInstance statement ends, so afterwards the returned
// object alone keeps the server in use.
kiv::ComPtr<IShellExtInit> ShellLibrary::createMenuObject() const {
    kiv::ComPtr<IShellExtInit> object;
    if (FAILED(factory()->CreateInstance(nullptr, IID_IShellExtInit, object.receiveVoid()))) {
        throw std::runtime_error("CreateInstance failed");
    }
    return object;
}

}  // namespace kivshell::test
