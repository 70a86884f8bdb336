// The raw directory read straight out of its zstd frame, a window at a time: opening an archive
// never holds the whole raw directory (up to 1 GiB from a few KiB of stored bytes), so the memory
// that reading it takes is what its decoded records take. Reads are little-endian and bounded by
// the footer's raw length, as MetadataReader's are.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace kiv {

class DirectoryStream {
  public:
    // frame: the opened stored directory, which must outlive the stream. kiv::Corrupted "zstd block
    // decode failed" at once when the frame cannot decode to rawLength bytes (the checks that need
    // no output: its declared size, the codec's largest expansion).
    DirectoryStream(std::span<const std::uint8_t> frame, std::uint64_t rawLength);
    ~DirectoryStream();
    DirectoryStream(const DirectoryStream&) = delete;
    DirectoryStream& operator=(const DirectoryStream&) = delete;

    // Each read past the raw length first proves the frame (finishFrame), then throws
    // kiv::Corrupted "truncated metadata"; a frame that ends before it is "zstd block decode failed".
    std::uint8_t readU8();
    std::uint16_t readU16();
    std::uint32_t readU32();
    std::uint64_t readU64();
    std::string readString(std::uint64_t n);

    // Raw bytes not read yet.
    std::uint64_t remaining() const { return rawLength_ - position_; }

    // Decodes whatever is left of the frame without keeping it: kiv::Corrupted "zstd block decode
    // failed" unless the frame decodes to exactly the raw length. So every fault of the records
    // is reported only once the frame itself has proved sound, as when it was decoded first.
    void finishFrame();

  private:
    void require(std::uint64_t n);
    // Decodes more of the frame behind the unread bytes; false when the frame has ended.
    bool decodeMore();
    template <typename T>
    T read();

    struct DecoderFree {
        void operator()(void* decoder) const;
    };
    std::unique_ptr<void, DecoderFree> decoder_;  // the zstd stream decoder
    std::span<const std::uint8_t> frame_;
    std::size_t frameRead_ = 0;
    std::uint64_t rawLength_;
    std::uint64_t position_ = 0;        // raw bytes read
    std::uint64_t decoded_ = 0;         // raw bytes the frame gave so far
    bool frameEnded_ = false;           // the decoder stands at the end of a frame
    std::vector<std::uint8_t> window_;  // decoded bytes [windowBegin_, windowEnd_) are unread
    std::size_t windowBegin_ = 0;
    std::size_t windowEnd_ = 0;
};

}  // namespace kiv
