// The decompressors of ALZ entries (stored, bzip2, deflate), fed one chunk of compressed bytes
// at a time and each holding one fixed output buffer.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

namespace kiv {

using DecodedSink = std::function<void(std::span<const std::uint8_t>)>;

class EntryDecoder {
  public:
    virtual ~EntryDecoder() = default;
    // Hands every byte decoded from this chunk to sink, including output the decompressor held
    // back; answers true once the compressed stream has ended.
    virtual bool feed(std::span<const std::uint8_t> chunk, const DecodedSink& sink) = 0;
};

// Method 0 stored, 1 bzip2, 2 deflate; name goes into stream error messages.
std::unique_ptr<EntryDecoder> makeEntryDecoder(std::uint8_t method, const std::string& name);

}  // namespace kiv
