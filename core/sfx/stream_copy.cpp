/*
 * Both copies move data through the caller's buffer, whose size sets the chunk size. They throw
 * only for the source: a failed destination just ends the loop, so the caller must check `out`
 * afterwards.
 */
#include "sfx/stream_copy.h"

#include <algorithm>

#include "common/errors.h"
#include "common/paths.h"

namespace kiv {
namespace {

[[noreturn]] void readFailed(const std::filesystem::path& source) {
    throw KivError("read failed: " + toUtf8Generic(source));
}

}  // namespace

std::uint64_t copyToEnd(std::istream& in, std::ostream& out, std::vector<char>& buffer,
                        const std::filesystem::path& source,
                        const std::function<void(std::uint64_t copied)>& afterChunk) {
    std::uint64_t copied = 0;
    while (in && out) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        const auto got = in.gcount();
        if (got == 0) {
            break;
        }
        out.write(buffer.data(), got);
        copied += static_cast<std::uint64_t>(got);
        if (afterChunk) {
            afterChunk(copied);
        }
    }
    // Reaching the end sets eof and fail but not bad, so only a real read error throws here.
    if (in.bad()) {
        readFailed(source);
    }
    return copied;
}

void copyExactly(std::istream& in, std::ostream& out, std::uint64_t length, std::vector<char>& buffer,
                 const std::filesystem::path& source) {
    while (length > 0 && out) {
        // The last chunk is cut to what is left: 10 bytes through a 4-byte buffer go as 4, 4 and
        // 2. The buffer must not be empty, or length would never shrink.
        const auto want = static_cast<std::streamsize>(std::min<std::uint64_t>(length, buffer.size()));
        in.read(buffer.data(), want);
        if (in.gcount() != want) {
            readFailed(source);
        }
        out.write(buffer.data(), want);
        length -= static_cast<std::uint64_t>(want);
    }
}

}  // namespace kiv
