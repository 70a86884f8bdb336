// Everything the installer builder needs to turn a stub program into an installer.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kiv {

struct SfxBuildOptions {
    std::filesystem::path archive;  // the .kiv archive to embed; empty makes a web installer
    std::filesystem::path stub;     // the installer stub program to copy
    std::string name;               // UTF-8 display name; empty: the stem of the archive or output
    std::string version;
    std::string dir;  // default install folder; may hold %VARIABLE% references
    std::string run;
    std::string shortcut;
    std::string setup;
    std::string setupLabel;
    bool chooseDir = true;
    std::string url;     // web installer: where the stub downloads the archive
    std::string sha256;  // web installer: 64 hexadecimal digits, or empty
    std::uint64_t size = 0;
    std::filesystem::path hashOf;  // web installer: a local copy whose digest and size replace the two above
    std::vector<std::filesystem::path> backgrounds;
    std::int32_t bgInterval = 0;  // seconds; 0 leaves the stub's default
    std::filesystem::path bgVideo;
    std::filesystem::path license;
};

}  // namespace kiv
