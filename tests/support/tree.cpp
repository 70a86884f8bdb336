/*
 * Walks a folder recursively and keys its entries by root-relative name in sorted containers, so
 * results compare directly.
 */
#include "support/tree.h"

#include "common/paths.h"

namespace kiv::test {

namespace fs = std::filesystem;

namespace {

std::string relativeName(const fs::path& path, const fs::path& root) {
    // Purely textual, so a link keeps its own name: root /t and /t/a/b give a/b.
    return toUtf8Generic(path.lexically_relative(root));
}

}  // namespace

std::map<std::string, Bytes> readTree(const fs::path& root) {
    std::map<std::string, Bytes> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        // is_regular_file follows links, so links to files need the second test to be left out.
        if (entry.is_regular_file() && !entry.is_symlink()) {
            files[relativeName(entry.path(), root)] = readFile(entry.path());
        }
    }
    return files;
}

std::set<std::string> listTree(const fs::path& root) {
    std::set<std::string> paths;
    // The iterator would throw on a missing root.
    if (!fs::exists(root)) {
        return paths;
    }
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        paths.insert(relativeName(entry.path(), root));
    }
    return paths;
}

std::map<std::string, Bytes> snapshot(const fs::path& root) {
    std::map<std::string, Bytes> tree;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = relativeName(entry.path(), root);
        // Also true for a link to a folder, which is recorded but not descended into.
        if (entry.is_directory()) {
            tree[name + "/"] = {};
        } else {
            tree[name] = readFile(entry.path());
        }
    }
    return tree;
}

}  // namespace kiv::test
