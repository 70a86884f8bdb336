// What the console program needs of the platform, behind one small interface.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kiv::cli {

// Makes the console show the program's UTF-8 output (a no-op where the terminal is UTF-8 anyway).
void useUtf8Console();

// Takes the user's character set from the environment, so that the engine can decode names that
// archives store in it (zips without the UTF-8 flag); UTF-8 when there is no usable one.
void useUserLocale();

// Writes UTF-8 text to the stream. On Windows a stream that is a console gets it as wide characters
// (WriteConsoleW), which show as they are whatever the console's code page; a redirected stream,
// and every stream elsewhere, gets the bytes themselves.
void writeText(std::FILE* stream, std::string_view utf8);

// A command-line word as a path: unchanged on Windows, through UTF-8 elsewhere.
std::filesystem::path pathFromWide(const std::wstring& text);

// Local time "%Y-%m-%d %H:%M:%S" of seconds since 1970-01-01 UTC; "-" when it cannot be converted.
std::string localTimeText(std::int64_t seconds);

}  // namespace kiv::cli
