// The archive core's exception family. Every front end catches these by reference and shows what();
// a kiv::PasswordError makes the desktop program offer a password prompt.
#pragma once

#include <stdexcept>
#include <string>

namespace kiv {

// Any failure of the core: bad options, files that cannot be opened or written, missing passwords.
class KivError : public std::runtime_error {
  public:
    explicit KivError(const std::string& message) : std::runtime_error(message) {}
};

// Something inconsistent inside an archive; the detail is a fixed English phrase.
class Corrupted : public KivError {
  public:
    explicit Corrupted(const std::string& detail) : KivError("corrupted archive: " + detail) {}
};

// A password is missing or wrong: the one kind of failure that another password may mend. The text
// is never looked at for that; the type says it.
class PasswordError : public KivError {
  public:
    using KivError::KivError;
};

// An authenticated decryption failed: a wrong password and tampered data look the same.
class BadPassword : public PasswordError {
  public:
    BadPassword() : PasswordError("wrong password or corrupted data") {}
};

// An encrypted archive was given no password at all.
class MissingPassword : public PasswordError {
  public:
    MissingPassword() : PasswordError("password required for encrypted archive") {}
};

// Thrown by a progress callback to stop an operation; the core never throws it itself.
class Canceled : public KivError {
  public:
    Canceled() : KivError("operation canceled") {}
};

}  // namespace kiv
