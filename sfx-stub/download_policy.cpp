/*
 * Decides whether a web download may go ahead: with no digest to check it against, the address
 * itself has to be HTTPS.
 */
#include "download_policy.h"

#include "common/errors.h"

namespace kiv::stub {

bool isHttpsAddress(std::wstring_view url) {
    constexpr std::wstring_view kScheme = L"https://";
    if (url.size() < kScheme.size()) {
        return false;
    }
    for (std::size_t i = 0; i < kScheme.size(); ++i) {
        wchar_t c = url[i];
        if (c >= L'A' && c <= L'Z') {
            c = static_cast<wchar_t>(c - L'A' + L'a');
        }
        if (c != kScheme[i]) {
            return false;
        }
    }
    return true;
}

void requireVerifiableDownload(std::wstring_view url, std::string_view sha256) {
    if (sha256.empty() && !isHttpsAddress(url)) {
        throw KivError("download without an expected SHA-256 requires an HTTPS address");
    }
}

}  // namespace kiv::stub
