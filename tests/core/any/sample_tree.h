// The folder that the format tests pack with Debian's tools and expect back byte for byte.
#pragma once

#include <filesystem>

namespace kiv::test {

// a.txt, docs/b.bin (incompressible), docs/deep/c.txt and the empty file empty.txt.
void writeSampleTree(const std::filesystem::path& root);

}  // namespace kiv::test
