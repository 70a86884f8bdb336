// One file being extracted: created (or truncated), written, and closed with every write tested, so
// that a full disk is reported instead of leaving a short file behind as a success.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>

namespace kiv {

class OutputFile {
  public:
    // Creates the parent folders ("create_directories" on failure) and the file
    // (kiv::KivError "cannot create: " + name).
    OutputFile(const std::filesystem::path& target, const std::string& name);
    void write(std::span<const std::uint8_t> bytes);
    // Flushes and closes; kiv::KivError "write failed (disk full?)" when either fails.
    void close();

  private:
    std::ofstream stream_;
};

// create_directories with the failure raised as the file-system error "create_directories".
void createDirectories(const std::filesystem::path& path);

}  // namespace kiv
