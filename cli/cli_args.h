// The command line of the kiv program: one Cli record per run, filled by parseArgs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kiv::cli {

struct Cli {
    std::string command;
    std::vector<std::wstring> targets;
    std::string password;
    bool hide = false;
    std::string mode = "fast";
    std::int32_t level = -1;
    std::uint64_t volumeMB = 0;
    std::uint32_t threads = 0;
    std::filesystem::path outDir = ".";
    std::string name;
    std::string version;
    std::string dir;
    std::string run;
    std::string shortcut;
    std::string setup;
    std::string setupLabel;
    std::filesystem::path stub;
    bool noChooseDir = false;
    std::string url;
    std::string sha256;
    std::filesystem::path hashOf;
    std::wstring bg;
    std::int32_t bgInterval = 0;
    std::filesystem::path bgVideo;
    std::filesystem::path license;
};

// False only when there is no command argument. Throws kiv::KivError for a missing option value or
// an unknown option.
bool parseArgs(int argc, wchar_t* argv[], Cli& cli);

// UTF-16 (or UTF-32) text to UTF-8, up to its first zero character; unpaired surrogates become
// U+FFFD, as the system converter does.
std::string toUtf8(const std::wstring& text);

}  // namespace kiv::cli
