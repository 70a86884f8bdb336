// Answers the engine while it opens an archive: progress is not reported, the password is handed
// over when the archive's names are encrypted, and the other files of an archive that spans
// several are opened from the archive's own folder, by plain file names only, never through a
// symbolic link (which would reach beyond that folder).
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/com_object.h"
#include "engine/strings.h"

namespace kiv::engine {

// Message when the engine asks for a password that the caller did not give.
inline constexpr const char* kPasswordRequired = "a password is required";

class OpenCallback final : public ComObject<OpenCallback, IArchiveOpenCallback, ICryptoGetTextPassword,
                                            IArchiveOpenVolumeCallback> {
  public:
    OpenCallback(const StringAllocator& strings, std::filesystem::path archive, std::string password,
                 std::shared_ptr<FirstError> errors)
        : strings_(strings),
          archive_(std::move(archive)),
          password_(std::move(password)),
          errors_(std::move(errors)) {}

    HRESULT SetTotal(const std::uint64_t*, const std::uint64_t*) noexcept override { return kOk; }
    HRESULT SetCompleted(const std::uint64_t*, const std::uint64_t*) noexcept override { return kOk; }
    HRESULT CryptoGetTextPassword(BSTR* password) noexcept override;
    HRESULT GetProperty(PROPID id, PropVariant* value) noexcept override;
    HRESULT GetStream(const wchar_t* name, IInStream** stream) noexcept override;

    bool passwordAsked() const { return passwordAsked_; }
    // How many other files of the archive were handed to the engine.
    std::size_t partsOpened() const { return partsOpened_; }
    // The first file the engine asked for that the folder does not hold; empty when none.
    const std::string& missingPart() const { return missingPart_; }

  private:
    friend ComObject;
    ~OpenCallback() = default;

    const StringAllocator& strings_;
    std::filesystem::path archive_;
    std::string password_;
    std::shared_ptr<FirstError> errors_;
    bool passwordAsked_ = false;
    std::size_t partsOpened_ = 0;
    std::string missingPart_;
};

}  // namespace kiv::engine
