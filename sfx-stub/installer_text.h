// The text conversions the installer shares. On Windows they are the system's own calls; elsewhere
// (native tests) portable equivalents with the same results for well-formed input.
#pragma once

#include <string>
#include <string_view>

namespace kiv::stub {

// UTF-8 to wide characters; invalid sequences become U+FFFD. Empty in, empty out.
std::wstring toWide(std::string_view utf8);

// Wide characters back to UTF-8 (unpaired surrogates become U+FFFD).
std::string toUtf8(std::wstring_view wide);

// %VARIABLE% references replaced by the environment's values, as ExpandEnvironmentStringsW does;
// references to unset variables stay as they are. The buffer grows as needed, so long results are
// never cut; when the expansion fails, the text is returned unchanged.
std::wstring expandEnvironment(std::wstring_view text);

}  // namespace kiv::stub
