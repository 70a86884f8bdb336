// Creating a file only when no file of that name exists yet, so two builders can never pick the same
// temporary file.
#pragma once

#include <filesystem>
#include <system_error>

namespace kiv {

enum class NewFileResult { created, exists, failed };

// Creates an empty file and closes it again. error holds the reason of a failure.
NewFileResult createNewFile(const std::filesystem::path& path, std::error_code& error);

}  // namespace kiv
