// Names from archives are data, not terminal commands: before an entry name (or a message that
// holds one) reaches the console, its control characters are shown escaped, so that a crafted
// name cannot clear the screen, set the window title or hide lines of a listing. The same text on
// every platform; the names on disk are not touched.
#pragma once

#include <string>
#include <string_view>

namespace kiv::cli {

// text with every C0 control character and DEL written as "\x" and two hex digits (ESC is \x1b),
// and every C1 control character (U+0080 to U+009F, which some terminals obey as ESC sequences)
// as "\u" and four; all other bytes, malformed UTF-8 included, unchanged.
std::string escapeControls(std::string_view text);

}  // namespace kiv::cli
