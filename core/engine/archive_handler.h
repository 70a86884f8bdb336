// What every engine operation shares: the engine, the password, and the callbacks through which
// the engine reports the size of the work and its progress. Reader, writer and editor build on it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/library.h"

namespace kiv::engine {

// The engine's estimate of the work, in its own unit (usually bytes).
using TotalCallback = std::function<void(std::uint64_t total)>;
// Work done so far; answering false stops the engine, which then fails with "operation aborted".
using ProgressCallback = std::function<bool(std::uint64_t done)>;

class ArchiveHandler {
  public:
    const Library& library() const { return library_; }
    const std::string& password() const { return password_; }  // UTF-8; empty = none
    void setPassword(std::string password) { password_ = std::move(password); }

    void setTotalCallback(TotalCallback callback) { total_ = std::move(callback); }
    void setProgressCallback(ProgressCallback callback) { progress_ = std::move(callback); }
    const TotalCallback& totalCallback() const { return total_; }
    const ProgressCallback& progressCallback() const { return progress_; }

  protected:
    ArchiveHandler(const Library& library, std::string password)
        : library_(library), password_(std::move(password)) {}
    ~ArchiveHandler() = default;
    ArchiveHandler(const ArchiveHandler&) = delete;
    ArchiveHandler& operator=(const ArchiveHandler&) = delete;

  private:
    const Library& library_;
    std::string password_;
    TotalCallback total_;
    ProgressCallback progress_;
};

}  // namespace kiv::engine
