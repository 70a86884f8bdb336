// The keys of the installer metadata text, lower-case ASCII, compared exactly. Listed in the order
// in which the builder writes them.
#pragma once

#include <string_view>

namespace kiv::sfx_key {

inline constexpr std::string_view kName = "name";
inline constexpr std::string_view kVersion = "version";
inline constexpr std::string_view kDir = "dir";
inline constexpr std::string_view kRun = "run";
inline constexpr std::string_view kShortcut = "shortcut";
inline constexpr std::string_view kSetup = "setup";
inline constexpr std::string_view kSetupLabel = "setuplabel";
inline constexpr std::string_view kChooseDir = "choosedir";
inline constexpr std::string_view kUrl = "url";
inline constexpr std::string_view kSha256 = "sha256";
inline constexpr std::string_view kSize = "size";
inline constexpr std::string_view kBg = "bg";
inline constexpr std::string_view kBgInterval = "bginterval";
inline constexpr std::string_view kBgVideo = "bgvideo";
inline constexpr std::string_view kLicense = "license";

}  // namespace kiv::sfx_key
