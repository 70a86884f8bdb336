/*
 * Formats printf-style arguments into one UTF-8 string and hands it to writeText in a single call.
 */
#include "console_text.h"

#include <cstdarg>
#include <string>

#include "platform.h"

namespace kiv::cli {
namespace {

void printTo(std::FILE* stream, const char* format, std::va_list arguments) {
    std::va_list again;
    // Measuring the length uses up `arguments`, so the second vsnprintf needs its own copy.
    va_copy(again, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, arguments);
    if (length > 0) {
        // The extra byte takes vsnprintf's terminating zero, which pop_back removes before the
        // text goes out.
        std::string text(static_cast<std::size_t>(length) + 1, '\0');
        std::vsnprintf(text.data(), text.size(), format, again);
        text.pop_back();
        writeText(stream, text);
    }
    va_end(again);
}

}  // namespace

void printOut(const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    printTo(stdout, format, arguments);
    va_end(arguments);
}

void printError(const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    printTo(stderr, format, arguments);
    va_end(arguments);
}

}  // namespace kiv::cli
