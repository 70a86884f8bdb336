/*
 * Wraps the xxHash library's one-shot and streaming XXH3-64 calls, keeping its types out of the
 * header.
 */
#include "kiv/hash.h"

#include <xxhash.h>

#include <new>

namespace kiv {

std::uint64_t xxh3(std::span<const std::uint8_t> bytes) {
    return XXH3_64bits(bytes.data(), bytes.size());
}

struct Xxh3Stream::State {
    XXH3_state_t* raw = XXH3_createState();
    ~State() { XXH3_freeState(raw); }
};

Xxh3Stream::Xxh3Stream() : state_(std::make_unique<State>()) {
    // XXH3_createState returns null when memory runs out.
    if (state_->raw == nullptr) {
        throw std::bad_alloc();
    }
    reset();
}

// Defined here because unique_ptr needs the complete State to delete it.
Xxh3Stream::~Xxh3Stream() = default;

void Xxh3Stream::reset() {
    XXH3_64bits_reset(state_->raw);
}

void Xxh3Stream::update(std::span<const std::uint8_t> bytes) {
    XXH3_64bits_update(state_->raw, bytes.data(), bytes.size());
}

std::uint64_t Xxh3Stream::digest() const {
    return XXH3_64bits_digest(state_->raw);
}

}  // namespace kiv
