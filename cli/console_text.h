// Every text that the program prints goes out through these, so that a Windows console shows the
// Korean texts and names as they are, whatever its code page.
#pragma once

#include <cstdio>
#include <string_view>

namespace kiv::cli {

// printf's format and arguments (field widths count bytes of UTF-8), on standard output.
[[gnu::format(gnu_printf, 1, 2)]] void printOut(const char* format, ...);
// The same on the error stream.
[[gnu::format(gnu_printf, 1, 2)]] void printError(const char* format, ...);

}  // namespace kiv::cli
