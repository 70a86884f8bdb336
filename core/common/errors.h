// The archive core's exception family. Every front end catches these by reference and shows what();
// a text with the word "password" makes the desktop program offer a password prompt.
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

// An authenticated decryption failed: a wrong password and tampered data look the same.
class BadPassword : public KivError {
  public:
    BadPassword() : KivError("wrong password or corrupted data") {}
};

// Thrown by a progress callback to stop an operation; the core never throws it itself.
class Canceled : public KivError {
  public:
    Canceled() : KivError("operation canceled") {}
};

}  // namespace kiv
