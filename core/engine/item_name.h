// The entry name of an engine item: '/' separators, and without the "./" that archivers put in
// front of every name when they pack the current folder ("tar -C dir ."), so that such archives
// list and extract like any other. What is left is still subject to the safe-path rule.
#pragma once

#include <string>
#include <string_view>

namespace kiv::engine {

// "./a.txt" -> "a.txt", "./" and "." -> "" (the packed folder itself); "a/./b" stays as it is.
std::string itemEntryName(std::string_view enginePath);

}  // namespace kiv::engine
