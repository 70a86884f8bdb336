// The job of opening one entry with its program: the entry is extracted into the view folder at
// its archive path.
#pragma once

#include <filesystem>
#include <string>

#include "common/progress.h"

void runEntryTask(const std::filesystem::path& archive, const std::string& password,
                  const std::filesystem::path& viewDir, const std::string& entryName,
                  const ProgressFn& progress);
