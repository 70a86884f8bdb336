// What the first headers of a RAR archive say before any entry is read: which of the two formats it
// is, whether it is one volume of a set, and whether its headers are encrypted (the entries cannot
// even be listed without the password then).
#pragma once

#include <filesystem>

namespace kiv {

struct RarFacts {
    bool rar5 = false;
    bool volume = false;
    bool headersEncrypted = false;
};

// All false for a file too short or not RAR at all: the reader then reports what it finds.
// kiv::KivError "cannot open: " + path when the file cannot be opened.
RarFacts readRarFacts(const std::filesystem::path& archive);

}  // namespace kiv
