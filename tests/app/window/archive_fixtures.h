// Real archives of every kind that the main window opens, written by the test itself. Each holds
// the same tree: the folder docs with a.txt (1536 bytes) and the empty folder sub, and top.bin
// (10 bytes); tar and ALZ hold the same names through their own writers.
#pragma once

#include <QString>
#include <filesystem>
#include <string>

namespace fixtures {

enum class Kind { Kiv, KivHidden, Zip, SevenZip, SevenZipHidden, Tar, Alz, Rar };

// Writes the archive into folder and returns its path. Hidden kinds and any kind given a password
// are encrypted with it.
QString writeArchive(const std::filesystem::path& folder, Kind kind, const std::string& password = "");

// Whether the kind is read through the 7-Zip engine, and whether that engine loads here (see
// SKIP_WITHOUT_ENGINE below).
bool needsEngine(Kind kind);
bool engineLoads();

QString qpath(const std::filesystem::path& path);

}  // namespace fixtures

// Skips the test where the kind needs the 7-Zip engine and it does not load.
#define SKIP_WITHOUT_ENGINE(kind)                                      \
    do {                                                               \
        if (fixtures::needsEngine(kind) && !fixtures::engineLoads()) { \
            QSKIP("no 7-Zip engine in this environment");              \
        }                                                              \
    } while (false)
