// What a folder holds, for comparing the trees that tests write and extract.
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "support/files.h"

namespace kiv::test {

// Regular files below root by '/'-separated relative name, with their contents.
std::map<std::string, Bytes> readTree(const std::filesystem::path& root);
// Everything below root: files, folders and links, by '/'-separated relative name; empty when root
// does not exist.
std::set<std::string> listTree(const std::filesystem::path& root);
// Files with their contents and folders with a '/' after the name (and no contents): two trees
// compare equal when they hold the same files, bytes and folders, empty ones too.
std::map<std::string, Bytes> snapshot(const std::filesystem::path& root);

}  // namespace kiv::test
