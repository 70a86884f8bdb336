// What the console program needs of the platform, behind one small interface.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kiv::cli {

// Makes the console show the program's UTF-8 output (a no-op where the terminal is UTF-8 anyway).
void useUtf8Console();

// Takes the user's character set from the environment, so that the engine can decode names that
// archives store in it (zips without the UTF-8 flag); UTF-8 when there is no usable one.
void useUserLocale();

// The folder of the running program's own file.
std::filesystem::path programFolder();

// A command-line word as a path: unchanged on Windows, through UTF-8 elsewhere.
std::filesystem::path pathFromWide(const std::wstring& text);

// Local time "%Y-%m-%d %H:%M:%S" of seconds since 1970-01-01 UTC; "-" when it cannot be converted.
std::string localTimeText(std::int64_t seconds);

}  // namespace kiv::cli
