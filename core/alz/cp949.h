// Code page 949 (Korean, with the unified Hangul extension) to and from UTF-8: ALZ archives store
// their names in it, and their passwords are its bytes. The only platform-specific file of the
// ALZ reader.
#pragma once

#include <string>

namespace kiv {

// Always valid UTF-8: bytes that are not code page 949 come out as replacement characters.
std::string cp949ToUtf8(const std::string& cp949);
// Characters that code page 949 cannot hold come out as '?'.
std::string utf8ToCp949(const std::string& utf8);

}  // namespace kiv
