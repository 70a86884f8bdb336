/*
 * Turns the compressed bytes of an entry into plain bytes, one decoder object per entry, chosen by
 * its method number. The caller feeds chunks in stream order; each decoder keeps its library state
 * between calls and passes output to the sink as it appears. The deflate and bzip2 decoders reuse
 * one buffer, so a sink must use or copy its span before returning. Stream errors throw Corrupted
 * with the entry's name, while failed setup or an unknown method throws KivError.
 */
#include "alz/entry_decoder.h"

#include <bzlib.h>
#include <zlib.h>

#include <vector>

#include "common/errors.h"

namespace kiv {
namespace {

constexpr std::size_t kOutputBuffer = 256 * 1024;

class StoredDecoder final : public EntryDecoder {
  public:
    // Stored data has no end marker, so the answer is never true and the caller has to know the
    // length.
    bool feed(std::span<const std::uint8_t> chunk, const DecodedSink& sink) override {
        sink(chunk);
        return false;
    }
};

class InflateDecoder final : public EntryDecoder {
  public:
    explicit InflateDecoder(const std::string& name) : name_(name), output_(kOutputBuffer) {
        // Negative window bits select raw deflate, without zlib header or checksum, with a 32 KiB
        // window.
        if (inflateInit2(&stream_, -15) != Z_OK) {
            throw KivError("zlib init failed");
        }
    }
    ~InflateDecoder() override { inflateEnd(&stream_); }
    // zlib's internal state points back at stream_, so a copied object would not work.
    InflateDecoder(const InflateDecoder&) = delete;
    InflateDecoder& operator=(const InflateDecoder&) = delete;

    bool feed(std::span<const std::uint8_t> chunk, const DecodedSink& sink) override {
        stream_.next_in = const_cast<Bytef*>(chunk.data());
        // The count is narrowed to 32 bits, so a chunk must be smaller than 4 GiB.
        stream_.avail_in = static_cast<uInt>(chunk.size());
        // A full output buffer may leave output pending inside zlib even when all input is taken,
        // so go on until zlib has room to spare.
        while (true) {
            stream_.next_out = output_.data();
            stream_.avail_out = static_cast<uInt>(output_.size());
            const int result = inflate(&stream_, Z_NO_FLUSH);
            // Reached when the last round filled the buffer exactly: a chunk that decodes to
            // 262144 bytes leaves avail_out at 0, the loop runs once more, and zlib reports that
            // it can do nothing. That is no error in the data.
            if (result == Z_BUF_ERROR && stream_.avail_in == 0) {
                return false;  // nothing was pending: the next chunk is needed
            }
            if (result != Z_OK && result != Z_STREAM_END) {
                throw Corrupted("deflate stream error: " + name_);
            }
            const std::size_t produced = output_.size() - stream_.avail_out;
            if (produced > 0) {
                sink(std::span<const std::uint8_t>(output_.data(), produced));
            }
            // Tested after the sink call, because the final round can also carry output. Input
            // beyond the end of the stream is left unread.
            if (result == Z_STREAM_END) {
                return true;
            }
            if (stream_.avail_in == 0 && stream_.avail_out != 0) {
                return false;
            }
        }
    }

  private:
    std::string name_;
    // Zeroed so that zlib finds null allocator fields and uses its own allocation functions.
    z_stream stream_{};
    std::vector<std::uint8_t> output_;
};

class Bzip2Decoder final : public EntryDecoder {
  public:
    explicit Bzip2Decoder(const std::string& name) : name_(name), output_(kOutputBuffer) {
        if (BZ2_bzDecompressInit(&stream_, 0, 0) != BZ_OK) {
            throw KivError("bzip2 init failed");
        }
    }
    ~Bzip2Decoder() override { BZ2_bzDecompressEnd(&stream_); }
    Bzip2Decoder(const Bzip2Decoder&) = delete;
    Bzip2Decoder& operator=(const Bzip2Decoder&) = delete;

    bool feed(std::span<const std::uint8_t> chunk, const DecodedSink& sink) override {
        stream_.next_in = const_cast<char*>(reinterpret_cast<const char*>(chunk.data()));
        stream_.avail_in = static_cast<unsigned>(chunk.size());
        // bzip2 holds a whole decoded block, far more than one output buffer: drain it all.
        while (true) {
            stream_.next_out = reinterpret_cast<char*>(output_.data());
            stream_.avail_out = static_cast<unsigned>(output_.size());
            // Unlike inflate, this call answers BZ_OK even when it can make no progress, so no
            // separate case is needed for an exactly filled buffer.
            const int result = BZ2_bzDecompress(&stream_);
            if (result != BZ_OK && result != BZ_STREAM_END) {
                throw Corrupted("bzip2 stream error: " + name_);
            }
            const std::size_t produced = output_.size() - stream_.avail_out;
            if (produced > 0) {
                sink(std::span<const std::uint8_t>(output_.data(), produced));
            }
            if (result == BZ_STREAM_END) {
                return true;
            }
            // Spare room in the buffer shows that nothing is held back; a full one may hide more
            // output, so the loop goes on.
            if (stream_.avail_in == 0 && stream_.avail_out != 0) {
                return false;
            }
        }
    }

  private:
    std::string name_;
    bz_stream stream_{};
    std::vector<std::uint8_t> output_;
};

}  // namespace

std::unique_ptr<EntryDecoder> makeEntryDecoder(std::uint8_t method, const std::string& name) {
    switch (method) {
        case 0:
            return std::make_unique<StoredDecoder>();
        case 1:
            return std::make_unique<Bzip2Decoder>(name);
        case 2:
            return std::make_unique<InflateDecoder>(name);
        default:
            throw KivError("unsupported ALZ compression method " + std::to_string(method));
    }
}

}  // namespace kiv
