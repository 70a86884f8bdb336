// The installer's own record: where its archive lies, its resources and the configuration read from
// its metadata. Filled once on the main thread by readInstallerData before any window or thread
// exists; read-only afterwards, so any thread may read it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "sfx/resource_table.h"

namespace kiv::stub {

struct InstallerConfig {
    std::wstring name = L"프로그램";
    std::wstring version;
    std::wstring dir;  // may hold %VARIABLE% references; expanded by every user (expandEnvironment)
    std::wstring shortcut;
    std::wstring run;
    std::wstring setup;
    std::wstring setupLabel;
    bool chooseDir = true;
    std::wstring url;
    std::string sha256;  // lower-case hexadecimal
    std::uint64_t size = 0;
    std::vector<std::string> bg;  // UTF-8 resource names, in slideshow order
    std::string bgVideo;          // UTF-8 resource name
    std::string license;          // UTF-8 resource name
    std::int32_t bgInterval = 6;  // seconds
};

struct InstallerData {
    std::filesystem::path exePath;
    std::uint64_t archiveOffset = 0;
    std::uint64_t archiveLength = 0;  // 0 for a web installer
    kiv::SfxResourceMap resources;    // keyed by the record's name bytes (UTF-8)
    InstallerConfig config;

    // A web installer downloads its archive instead of carrying it.
    bool isWebInstaller() const { return archiveLength == 0; }
};

// The process-wide record. Empty (defaults) until readInstallerData has run.
const InstallerData& installerData();

// Fills the process-wide record from the running program's own file. True when the installer can
// install (it carries an archive or names a download address). Never throws for bad data.
bool readInstallerData();

// Fills `data` from the installer file at `exePath` (the part of readInstallerData that does not ask
// the system for the program's own path). Same result and rules.
bool readInstallerFile(const std::filesystem::path& exePath, InstallerData& data);

// The configuration that a metadata map (UTF-8 keys and values, later lines already applied) gives.
// Keys that are absent keep their defaults; an empty dir becomes "%LOCALAPPDATA%\" + name.
InstallerConfig configFromMetadata(const std::map<std::string, std::string>& metadata);

// The named resource's bytes, read anew from the installer file; empty when the name is unknown or
// the bytes cannot be read in full.
std::vector<std::uint8_t> readResource(const InstallerData& data, std::string_view name);
std::vector<std::uint8_t> readResource(std::string_view name);  // of the process-wide record

}  // namespace kiv::stub
