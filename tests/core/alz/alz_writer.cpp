/*
 * Builds ALZ archives in memory for the tests, whole or damaged on purpose, and writes them to
 * disk as one or more volumes. A FileRecord describes one entry, and AlzImage appends records to a
 * byte buffer in the order of the calls, so the caller alone decides whether the result is a valid
 * archive. Entry data passes through compression and then, if there is a password, through
 * ZipEncryptor. Volume heads and tails are not part of the image: writeVolumes adds them when it
 * cuts the finished bytes.
 */
#include "alz_writer.h"

#include <bzlib.h>
#include <zlib.h>

#include <cstdio>
#include <stdexcept>

#include "common/little_endian.h"

namespace kiv::test::alz {
namespace {

void appendSignature(Bytes& out, char c, std::uint8_t n) {
    out.push_back(static_cast<std::uint8_t>(c));
    out.push_back('L');
    out.push_back('Z');
    out.push_back(n);
}

// Lowest byte first. A value too large for the width loses its upper bytes: 70000 in two bytes
// becomes 4464. Width 0 writes nothing.
void appendWidth(Bytes& out, std::uint64_t value, unsigned width) {
    for (unsigned i = 0; i < width; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

// The high nibble of the descriptor is the width itself. Other widths throw, even when the record
// overrides the descriptor, since file() computes this value in either case.
std::uint8_t widthNibble(unsigned width) {
    switch (width) {
        case 0:
            return 0x00;
        case 1:
            return 0x10;
        case 2:
            return 0x20;
        case 4:
            return 0x40;
        case 8:
            return 0x80;
        default:
            throw std::invalid_argument("test: bad size field width");
    }
}

Bytes compress(std::uint8_t method, const Bytes& content) {
    switch (method) {
        case kDeflate:
            return deflateRaw(content);
        case kBzip2:
            return bzip2(content);
        // Stored data and unknown method numbers alike keep the content as it is.
        default:
            return content;
    }
}

}  // namespace

AlzImage& AlzImage::header() {
    appendSignature(bytes_, 'A', 1);
    appendU32LE(bytes_, 0x0000000A);
    return *this;
}

// Optional fields of the record replace the computed values one by one, without adjusting the
// others; this is how the tests make headers that contradict their data.
AlzImage& AlzImage::file(const FileRecord& r) {
    const std::uint32_t crc = r.crc.value_or(crc32Of(r.content));
    // The first 12 sealed bytes are the encryption header. They are left out here because the
    // compressed size written below does not count them; sealed must therefore hold at least 12
    // bytes.
    Bytes data = r.sealed ? Bytes(r.sealed->begin() + 12, r.sealed->end())
                          : r.payload.value_or(compress(r.method, r.content));
    const bool encrypted = !r.password.empty() || r.sealed;
    // Width 4 with encryption and the data-descriptor bit gives 0x40 | 0x01 | 0x08 = 0x49.
    const std::uint8_t descriptor = r.descriptor.value_or(static_cast<std::uint8_t>(
        widthNibble(r.width) | (encrypted ? 0x01 : 0x00) | (r.dataDescriptor ? 0x08 : 0x00)));

    appendSignature(bytes_, 'B', 1);
    appendU16LE(bytes_, r.nameLength.value_or(static_cast<std::uint16_t>(r.name.size())));
    bytes_.push_back(r.attributes);
    appendU32LE(bytes_, r.dosTime);
    bytes_.push_back(descriptor);
    bytes_.push_back(0);
    // Width 0 drops the method and CRC along with the sizes, but any data is still written after
    // the name.
    if (r.width > 0) {
        bytes_.push_back(r.method);
        bytes_.push_back(0);
        appendU32LE(bytes_, crc);
        appendWidth(bytes_, r.compressedSize.value_or(data.size()), r.width);
        appendWidth(bytes_, r.size.value_or(r.content.size()), r.width);
    }
    bytes_.insert(bytes_.end(), r.name.begin(), r.name.end());
    if (r.sealed) {
        // Puts the 12-byte header back in front, now that the size has been written.
        data = *r.sealed;
    } else if (encrypted) {
        ZipEncryptor encryptor(r.password);
        std::uint8_t head[12];
        for (int i = 0; i < 11; ++i) {
            head[i] = static_cast<std::uint8_t>(0x5A + 31 * i);
        }
        // The last header byte lets a reader test the password before decoding: the high byte of
        // the time with the data-descriptor bit, else the top byte of the CRC.
        head[11] = r.dataDescriptor ? static_cast<std::uint8_t>(r.dosTime >> 8)
                                    : static_cast<std::uint8_t>(crc >> 24);
        encryptor.encrypt(head, sizeof head);
        bytes_.insert(bytes_.end(), head, head + sizeof head);
        // Must follow the header through the same encryptor, whose keys depend on every byte
        // encrypted so far.
        encryptor.encrypt(data.data(), data.size());
    }
    bytes_.insert(bytes_.end(), data.begin(), data.end());
    return *this;
}

AlzImage& AlzImage::endRecord() {
    appendSignature(bytes_, 'C', 1);
    bytes_.insert(bytes_.end(), 12, 0);
    return *this;
}

AlzImage& AlzImage::endOfArchive() {
    appendSignature(bytes_, 'C', 2);
    return *this;
}

AlzImage& AlzImage::marker() {
    appendSignature(bytes_, 'C', 3);
    return *this;
}

// The length is written as given and not derived from the body. It counts the 8 bytes before the
// body, so 4 bytes of body need a length of 12.
AlzImage& AlzImage::extension(std::uint32_t length, const Bytes& body) {
    appendSignature(bytes_, 'E', 1);
    appendU32LE(bytes_, length);
    bytes_.insert(bytes_.end(), body.begin(), body.end());
    return *this;
}

AlzImage& AlzImage::raw(const Bytes& bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
}

Bytes deflateRaw(const Bytes& content) {
    z_stream z{};
    // Negative window bits give raw deflate, without the zlib header and checksum.
    if (deflateInit2(&z, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("test: deflateInit2");
    }
    // The bound is valid only after deflateInit2 and leaves room for the whole result, so one call
    // with Z_FINISH is enough.
    Bytes out(deflateBound(&z, static_cast<uLong>(content.size())));
    z.next_in = const_cast<Bytef*>(content.data());
    z.avail_in = static_cast<uInt>(content.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    // Checked only after deflateEnd, so the stream is released on failure too.
    if (result != Z_STREAM_END) {
        throw std::runtime_error("test: deflate");
    }
    return out;
}

Bytes bzip2(const Bytes& content) {
    // libbz2 asks for 1% more than the input plus 600 bytes to be sure that the output fits.
    Bytes out(content.size() + content.size() / 100 + 600);
    auto length = static_cast<unsigned>(out.size());
    char none = 0;  // libbz2 refuses a null source even for no bytes
    char* source = content.empty() ? &none : const_cast<char*>(reinterpret_cast<const char*>(content.data()));
    if (BZ2_bzBuffToBuffCompress(reinterpret_cast<char*>(out.data()), &length, source,
                                 static_cast<unsigned>(content.size()), 9, 0, 0) != BZ_OK) {
        throw std::runtime_error("test: bzip2");
    }
    out.resize(length);
    return out;
}

std::uint32_t crc32Of(const Bytes& content) {
    return static_cast<std::uint32_t>(
        crc32(crc32(0, nullptr, 0), content.data(), static_cast<uInt>(content.size())));
}

// The fixed starting keys of the traditional zip cipher, stirred with each password byte before
// any data.
ZipEncryptor::ZipEncryptor(const std::string& password) : keys_{0x12345678u, 0x23456789u, 0x34567890u} {
    for (const char c : password) {
        update(static_cast<std::uint8_t>(c));
    }
}

// The order matters: each key takes in the new value of the one before it.
void ZipEncryptor::update(std::uint8_t plain) {
    const z_crc_t* table = get_crc_table();
    keys_[0] = table[(keys_[0] ^ plain) & 0xFF] ^ (keys_[0] >> 8);
    keys_[1] = (keys_[1] + (keys_[0] & 0xFF)) * 134775813u + 1;
    keys_[2] = table[(keys_[2] ^ (keys_[1] >> 24)) & 0xFF] ^ (keys_[2] >> 8);
}

void ZipEncryptor::encrypt(std::uint8_t* bytes, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        // Masking to 16 bits keeps the product below 2^32: at most 65535 * 65534.
        const std::uint32_t temp = (keys_[2] | 2) & 0xFFFF;
        const auto key = static_cast<std::uint8_t>((temp * (temp ^ 1)) >> 8);
        const std::uint8_t plain = bytes[i];
        bytes[i] = static_cast<std::uint8_t>(plain ^ key);
        // The keys advance with the plain byte, which is why it was saved before being
        // overwritten.
        update(plain);
    }
}

// Counts from 1: 1 gives .a00, 100 gives .a99, 101 gives .b00 and 999 gives .j98.
std::filesystem::path continuationName(const std::filesystem::path& first, int n) {
    char extension[8];
    std::snprintf(extension, sizeof extension, ".%c%02d", 'a' + (n - 1) / 100, (n - 1) % 100);
    return std::filesystem::path(first).replace_extension(extension);
}

// Writes one volume more than there are cuts. 50 bytes cut at 20 give a first file of 20 + 16
// bytes and a second of 8 + 30.
void writeVolumes(const Bytes& logical, const std::filesystem::path& first,
                  const std::vector<std::size_t>& cuts) {
    static const Bytes head = {'A', 'L', 'Z', 1, 0, 0, 0, 0};
    static const Bytes tail = {'C', 'L', 'Z', 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (std::size_t i = 0; i < cuts.size(); ++i) {
        // All cuts are checked before anything is written. Equal cuts are allowed and give an
        // empty volume between them.
        if (cuts[i] > logical.size() || (i > 0 && cuts[i] < cuts[i - 1])) {
            throw std::invalid_argument("test: volume cuts must ascend within the archive");
        }
    }
    std::size_t start = 0;
    for (std::size_t i = 0; i <= cuts.size(); ++i) {
        const std::size_t end = i < cuts.size() ? cuts[i] : logical.size();
        Bytes volume;
        if (i > 0) {
            volume = head;
        }
        volume.insert(volume.end(), logical.begin() + static_cast<std::ptrdiff_t>(start),
                      logical.begin() + static_cast<std::ptrdiff_t>(end));
        if (i < cuts.size()) {
            volume.insert(volume.end(), tail.begin(), tail.end());
        }
        writeFile(i == 0 ? first : continuationName(first, static_cast<int>(i)), volume);
        start = end;
    }
}

FileRecord fileRecord(const std::string& name, const Bytes& content, std::uint8_t method,
                      const std::string& password) {
    FileRecord r;
    r.name = name;
    r.content = content;
    r.method = method;
    r.password = password;
    return r;
}

// The attributes alone mark the entry as a directory; the name needs no separator at its end.
FileRecord directoryRecord(const std::string& name) {
    FileRecord r;
    r.name = name;
    r.attributes = kDirectoryAttributes;
    r.method = kStored;
    return r;
}

}  // namespace kiv::test::alz
