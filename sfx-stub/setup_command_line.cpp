/*
 * Builds the setup command line, quoting the program's path so that spaces in the folder do not
 * split it.
 */
#include "setup_command.h"

namespace kiv::stub {

std::wstring setupCommandLine(const std::filesystem::path& folder, std::wstring_view setup) {
    if (setup.empty()) {
        return {};
    }
    const std::size_t space = setup.find(L' ');
    // "setup.exe /S" gives "setup.exe" and "/S"; without a space, npos takes the whole text.
    const std::wstring_view program = setup.substr(0, space);
    const std::wstring_view arguments =
        space == std::wstring_view::npos ? std::wstring_view() : setup.substr(space + 1);
    std::wstring line = L"\"" + (folder / std::filesystem::path(std::wstring(program))).wstring() + L"\"";
    if (!arguments.empty()) {
        line += L' ';
        line += arguments;
    }
    return line;
}

}  // namespace kiv::stub
