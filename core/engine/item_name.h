// The entry name of an engine item: '/' separators, and without the "." elements that archivers
// keep from the paths they were given: the "./" in front of every name when they pack the current
// folder ("tar -C dir ."), and inner ones ("tar -cf t.tar ./src/./a.txt" stores them as typed), so
// that such archives list and extract like any other. What is left is still subject to the
// safe-path rule ("..", absolute names).
#pragma once

#include <string>
#include <string_view>

#include "engine/archive_item.h"

namespace kiv::engine {

// "./a.txt" -> "a.txt", "a/./b" -> "a/b", "./" and "." -> "" (the packed folder itself).
std::string itemEntryName(std::string_view enginePath);

// The entry name of item; empty only for the packed folder itself (a folder named "./" or "."),
// which the destination stands for. Any other item whose name comes to nothing (a file named ".",
// a name the engine cut at a leading NUL, content named after an archive called "..gz") would
// be left out unseen: kiv::Corrupted "bad entry path: " + the name as the engine gives it.
std::string checkedItemEntryName(const ArchiveItem& item);

}  // namespace kiv::engine
