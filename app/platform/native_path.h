// Qt's file names as the core's file-system paths: wide characters on Windows, UTF-8 elsewhere.
#pragma once

#include <QString>
#include <filesystem>

namespace kivrel::platform {

std::filesystem::path nativePath(const QString& path);

}  // namespace kivrel::platform
