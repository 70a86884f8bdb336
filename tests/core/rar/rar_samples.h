// The RAR archives of libarchive's test suite and bsdtar's extraction of each (scripts/rar-samples.sh),
// and RAR 5 archives made from them by changing one header.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "support/files.h"

namespace kiv::test {

std::filesystem::path rarSample(const std::string& name);
// What bsdtar extracted from the sample, links left out, as snapshot() shows a folder.
std::map<std::string, Bytes> bsdtarSnapshot(const std::string& name);

// The sample with its first file header changed by edit (the header's bytes from its type on,
// without the CRC-32 and the size before them) and its CRC-32 made to match again.
Bytes rar5WithFileHeader(const std::string& name, const std::function<void(Bytes& header)>& edit);

}  // namespace kiv::test
