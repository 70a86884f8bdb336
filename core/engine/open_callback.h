// Answers the engine while it opens an archive: progress is not reported, and the password is
// handed over when the archive's names are encrypted.
#pragma once

#include <memory>
#include <string>

#include "engine/com_object.h"
#include "engine/strings.h"

namespace kiv::engine {

// Message when the engine asks for a password that the caller did not give.
inline constexpr const char* kPasswordRequired = "a password is required";

class OpenCallback final : public ComObject<OpenCallback, IArchiveOpenCallback, ICryptoGetTextPassword> {
  public:
    OpenCallback(const StringAllocator& strings, std::string password, std::shared_ptr<FirstError> errors)
        : strings_(strings), password_(std::move(password)), errors_(std::move(errors)) {}

    HRESULT SetTotal(const std::uint64_t*, const std::uint64_t*) noexcept override { return kOk; }
    HRESULT SetCompleted(const std::uint64_t*, const std::uint64_t*) noexcept override { return kOk; }
    HRESULT CryptoGetTextPassword(BSTR* password) noexcept override;

    bool passwordAsked() const { return passwordAsked_; }

  private:
    friend ComObject;
    ~OpenCallback() = default;

    const StringAllocator& strings_;
    std::string password_;
    std::shared_ptr<FirstError> errors_;
    bool passwordAsked_ = false;
};

}  // namespace kiv::engine
