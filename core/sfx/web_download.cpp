/*
 * Settles the digest and size that a web installer carries, either by hashing a local file or from
 * the given options, and then checks that the address is acceptable for that digest.
 */
#include "sfx/web_download.h"

#include <algorithm>
#include <string_view>

#include "common/errors.h"
#include "sfx/metadata_text.h"
#include "sfx/sha256_file.h"

namespace kiv {
namespace {

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Empty stays empty; anything else must be a whole SHA-256, which the stub compares lower-case.
std::string normalisedDigest(const std::string& sha256) {
    if (sha256.empty()) {
        return sha256;
    }
    if (sha256.size() != 64 || !std::all_of(sha256.begin(), sha256.end(), isHexDigit)) {
        throw KivError("sha256 must be 64 hexadecimal digits");
    }
    return lowerSfxDigest(sha256);
}

bool isHttpsAddress(const std::string& url) {
    constexpr std::string_view kScheme = "https://";
    return url.size() >= kScheme.size() &&
           std::equal(kScheme.begin(), kScheme.end(), url.begin(), [](char expected, char c) {
               return expected == (c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
           });
}

}  // namespace

WebDownload webDownloadFor(const SfxBuildOptions& options) {
    WebDownload web;
    // hashOf wins over the sha256 and size options, which are then ignored. sha256File stores the
    // byte count straight into web.size, so digest and size describe the same bytes.
    if (!options.hashOf.empty()) {
        web.sha256 = sha256File(options.hashOf, web.size);
    } else {
        web.sha256 = normalisedDigest(options.sha256);
        web.size = options.size;
    }
    if (web.sha256.empty() && !isHttpsAddress(options.url)) {
        throw KivError("web installer without sha256 requires an https download URL");
    }
    return web;
}

}  // namespace kiv
