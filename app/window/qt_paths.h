// The one conversion of the window's texts into file-system paths: a QString's UTF-16 text as a
// wide path on Windows, as UTF-8 elsewhere.
#pragma once

#include <QString>
#include <filesystem>

namespace kivrel {

inline std::filesystem::path fsPath(const QString& path) {
    return std::filesystem::path(path.toStdU16String());
}

}  // namespace kivrel
