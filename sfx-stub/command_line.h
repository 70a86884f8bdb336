// The switches of a built installer's command line: "/S" anywhere selects the silent install, and
// with it "/D=" takes the rest of the line as the install folder.
#pragma once

#include <string>
#include <string_view>

namespace kiv::stub {

// At least 2 characters and "/S" anywhere, case-sensitive ("/s" does not count).
bool isSilentCommandLine(std::wstring_view commandLine);

// The folder text after the first "/D=", without trailing spaces, tabs and double quotes and without
// one leading double quote; empty when there is no "/D=" or nothing remains. Not expanded.
std::wstring silentFolderText(std::wstring_view commandLine);

}  // namespace kiv::stub
