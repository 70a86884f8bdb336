// The entry name of an engine item: '/' separators, and without the "." elements that archivers
// keep from the paths they were given: the "./" in front of every name when they pack the current
// folder ("tar -C dir ."), and inner ones ("tar -cf t.tar ./src/./a.txt" stores them as typed), so
// that such archives list and extract like any other. What is left is still subject to the
// safe-path rule ("..", absolute names).
#pragma once

#include <string>
#include <string_view>

namespace kiv::engine {

// "./a.txt" -> "a.txt", "a/./b" -> "a/b", "./" and "." -> "" (the packed folder itself).
std::string itemEntryName(std::string_view enginePath);

}  // namespace kiv::engine
