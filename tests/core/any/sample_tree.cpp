/*
 * Writes a small fixed tree whose 150000 random bytes keep archives large, with a nested folder
 * and an empty file.
 */
#include "sample_tree.h"

#include <string>

#include "support/files.h"

namespace kiv::test {

void writeSampleTree(const std::filesystem::path& root) {
    writeFile(root / "a.txt", textBytes(1000));
    writeFile(root / "docs" / "b.bin", randomBytes(150000));
    writeFile(root / "docs" / "deep" / "c.txt", textBytes(20));
    writeFile(root / "empty.txt", std::string());
}

}  // namespace kiv::test
