/*
 * Decodes a zstd frame through a sliding window and hands out its raw bytes as little-endian
 * integers and strings. Each read first goes through require, which calls decodeMore until enough
 * bytes lie unread, then copies from windowBegin_ and advances both the window and position_.
 * decoded_ counts what the frame gave and position_ what was read; both are held against
 * rawLength_.
 */
#include "kiv/directory_stream.h"

#include <zstd.h>

#include <cstring>
#include <new>

#include "common/errors.h"
#include "common/little_endian.h"
#include "kiv/codec.h"
#include "kiv/format.h"

namespace kiv {

namespace {

// Room for the longest name (65535 bytes) with what zstd gives in one call to spare.
constexpr std::size_t kWindowSize = 256 * 1024;

[[noreturn]] void throwDecodeFailed() {
    throw Corrupted("zstd block decode failed");
}

}  // namespace

void DirectoryStream::DecoderFree::operator()(void* decoder) const {
    ZSTD_freeDStream(static_cast<ZSTD_DStream*>(decoder));
}

DirectoryStream::DirectoryStream(std::span<const std::uint8_t> frame, std::uint64_t rawLength)
    : decoder_(ZSTD_createDStream()), frame_(frame), rawLength_(rawLength), window_(kWindowSize) {
    if (!decoder_) {
        throw std::bad_alloc();
    }
    // zstd's own limit on the window it keeps (128 MiB) stays: the writer's frames need far less.
    checkDecodable(format::kCodecZstd, frame, rawLength);
}

DirectoryStream::~DirectoryStream() = default;

bool DirectoryStream::decodeMore() {
    const std::size_t unread = windowEnd_ - windowBegin_;
    // Frees the space behind the unread bytes for new output: 3 unread bytes at 262141 move to
    // 0..2 and decoding goes on at 3. The ranges can overlap, hence memmove.
    std::memmove(window_.data(), window_.data() + windowBegin_, unread);
    windowBegin_ = 0;
    windowEnd_ = unread;
    ZSTD_outBuffer output{window_.data() + windowEnd_, window_.size() - windowEnd_, 0};
    while (output.pos == 0) {
        // A result of 0 ends one frame only; bytes left in frame_ are decoded as a further frame
        // and count towards rawLength_ too.
        if (frameEnded_ && frameRead_ == frame_.size()) {
            return false;
        }
        ZSTD_inBuffer input{frame_.data(), frame_.size(), frameRead_};
        const std::size_t result =
            ZSTD_decompressStream(static_cast<ZSTD_DStream*>(decoder_.get()), &output, &input);
        if (ZSTD_isError(result)) {
            throwDecodeFailed();
        }
        // A call may take input without giving output yet, or give held-back output when no input
        // is left; both count as progress.
        const bool progressed = input.pos != frameRead_ || output.pos != 0;
        frameRead_ = input.pos;
        frameEnded_ = result == 0;
        if (!progressed && !frameEnded_) {
            throwDecodeFailed();  // the frame is cut short
        }
    }
    windowEnd_ += output.pos;
    decoded_ += output.pos;
    if (decoded_ > rawLength_) {
        throwDecodeFailed();
    }
    return true;
}

// position_ stays as it was although the unread bytes are dropped, so no record can be read
// afterwards.
void DirectoryStream::finishFrame() {
    do {
        windowBegin_ = windowEnd_;  // nothing of the rest is kept
    } while (decodeMore());
    if (decoded_ != rawLength_) {
        throwDecodeFailed();
    }
}

// n must fit in the window, as all n bytes have to lie there at once. With 2 raw bytes remaining,
// a readU32 fails here (4 > 2) before its bytes are touched.
void DirectoryStream::require(std::uint64_t n) {
    if (n > remaining()) {
        finishFrame();
        throw Corrupted("truncated metadata");
    }
    while (windowEnd_ - windowBegin_ < n) {
        if (!decodeMore()) {
            throwDecodeFailed();
        }
    }
}

template <typename T>
T DirectoryStream::read() {
    require(sizeof(T));
    const T value = loadLE<T>(window_.data() + windowBegin_);
    windowBegin_ += sizeof(T);
    position_ += sizeof(T);
    return value;
}

std::uint8_t DirectoryStream::readU8() {
    return read<std::uint8_t>();
}
std::uint16_t DirectoryStream::readU16() {
    return read<std::uint16_t>();
}
std::uint32_t DirectoryStream::readU32() {
    return read<std::uint32_t>();
}
std::uint64_t DirectoryStream::readU64() {
    return read<std::uint64_t>();
}

std::string DirectoryStream::readString(std::uint64_t n) {
    require(n);
    std::string text(reinterpret_cast<const char*>(window_.data() + windowBegin_),
                     static_cast<std::size_t>(n));
    windowBegin_ += static_cast<std::size_t>(n);
    position_ += n;
    return text;
}

}  // namespace kiv
