// Qt's file names as the core's file-system paths: wide characters on Windows, UTF-8 elsewhere.
#pragma once

#include <QString>
#include <filesystem>

namespace kivrel::platform {

std::filesystem::path nativePath(const QString& path);

// The core's messages name files with '/' (as it writes entry names); shown to a Windows user they
// take the system's separators. Every Windows path in the text (a drive letter, ':', '/', up to the
// end of the line or a closing quote or bracket) gets backslashes; entry names, which never start
// with a drive, keep their '/'. Elsewhere the text is returned as it is: its paths are native.
QString withNativePaths(const QString& message);

// withNativePaths' rewriting itself, whatever the system (for tests).
QString withBackslashedDrivePaths(const QString& message);

}  // namespace kivrel::platform
