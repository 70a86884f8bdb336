// The archive kinds that the system knows, recognised by content alone, with their names.
// Stateless; any thread.
#pragma once

#include <cstdint>
#include <filesystem>

namespace kiv::any {

// The values are fixed: they cross into the desktop program's state and the command line's output.
enum class Format : std::int32_t {
    Kiv = 0,
    Zip = 1,
    SevenZip = 2,
    Rar = 3,
    Tar = 4,
    Gzip = 5,
    Bzip2 = 6,
    Xz = 7,
    Iso = 8,
    Cab = 9,
    Wim = 10,
    Alz = 11,
    Unknown = 12,
};

// Classifies the file by its first bytes (and the tar and ISO markers further in, and the end of
// the last part of a split zip); the name plays no part. Throws kiv::KivError "cannot open: " + path when the
// file cannot be opened.
Format detectFormat(const std::filesystem::path& path);

// "kiv", "zip", "7z" ... "alz"; "unknown" for 12 and for any value outside the table.
const char* formatName(Format format);

// Whether archives of this kind can be changed in place: .kiv, zip and 7z.
bool canModify(Format format);

}  // namespace kiv::any
