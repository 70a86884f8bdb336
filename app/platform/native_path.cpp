/*
 * Converts through std::wstring or std::string, so no name passes through a Windows code page.
 */
#include "platform/native_path.h"

namespace kivrel::platform {

std::filesystem::path nativePath(const QString& path) {
#ifdef _WIN32
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(path.toStdString());
#endif
}

}  // namespace kivrel::platform
