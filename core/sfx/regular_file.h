// The status check shared by the builder's inputs.
#pragma once

#include <filesystem>

namespace kiv {

// Follows links. False when the path does not exist or is no regular file; any other failure to
// query the status throws the file-system error "status".
bool isRegularFile(const std::filesystem::path& path);

}  // namespace kiv
