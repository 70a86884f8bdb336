// Which downloads a web installer may extract: without an expected digest, only what came over HTTPS.
#pragma once

#include <string_view>

namespace kiv::stub {

// Whether the address's scheme is https (letter case ignored).
bool isHttpsAddress(std::wstring_view url);

// kiv::KivError "download without an expected SHA-256 requires an HTTPS address" when `sha256` is
// empty and the address is not HTTPS. Called before any request is made.
void requireVerifiableDownload(std::wstring_view url, std::string_view sha256);

}  // namespace kiv::stub
