// A file failure of the extraction in the installer's own words. Windows only.
#pragma once

namespace kiv::stub {

// Rethrows the exception being handled; a file-system error becomes kiv::KivError
// "cannot write \"<path>\" (<the system's reason>)": the path it names and the system's wording of
// its code, never the C++ library's text around them. Only inside a catch block.
[[noreturn]] void rethrowInInstallerWords();

}  // namespace kiv::stub
