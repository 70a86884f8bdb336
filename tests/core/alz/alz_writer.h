// Writes ALZ archives for the tests, record by record, so that each test gets exactly the damage
// it wants while everything else stays valid: sizes, CRC-32 and the encryption header are computed
// unless a field is overridden.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/files.h"

namespace kiv::test::alz {

enum Method : std::uint8_t { kStored = 0, kBzip2 = 1, kDeflate = 2 };

// 2024-03-15 13:45:30 local time.
constexpr std::uint32_t kSampleDosTime =
    (44u << 25) | (3u << 21) | (15u << 16) | (13u << 11) | (45u << 5) | 15u;
constexpr std::uint8_t kFileAttributes = 0x20;
constexpr std::uint8_t kDirectoryAttributes = 0x10;

struct FileRecord {
    std::string name;  // as stored: code page 949 bytes
    Bytes content;
    std::uint8_t method = kDeflate;
    unsigned width = 4;  // 0, 1, 2, 4 or 8 bytes per size field
    std::uint8_t attributes = kFileAttributes;
    std::uint32_t dosTime = kSampleDosTime;
    std::string password;         // code page 949 bytes; not empty = encrypted
    bool dataDescriptor = false;  // the check byte comes from the time instead of the CRC

    // Damage: each replaces the computed value.
    std::optional<std::uint8_t> descriptor;
    std::optional<std::uint16_t> nameLength;
    std::optional<std::uint32_t> crc;
    std::optional<std::uint64_t> size;
    std::optional<std::uint64_t> compressedSize;
    std::optional<Bytes> payload;  // the entry's data before encryption
    // Encryption header and data exactly as another tool encrypted them (password stays empty).
    std::optional<Bytes> sealed;
};

// A file record with the given content (and password: not empty = encrypted), everything else default.
FileRecord fileRecord(const std::string& name, const Bytes& content, std::uint8_t method = kDeflate,
                      const std::string& password = "");
// A stored directory record.
FileRecord directoryRecord(const std::string& name);

class AlzImage {
  public:
    AlzImage& header();
    AlzImage& file(const FileRecord& record);
    AlzImage& endRecord();
    AlzImage& endOfArchive();
    AlzImage& marker();
    AlzImage& extension(std::uint32_t length, const Bytes& body);
    AlzImage& raw(const Bytes& bytes);
    // End record and end of archive, as an archiver closes a file.
    AlzImage& finish() { return endRecord().endOfArchive(); }

    const Bytes& bytes() const { return bytes_; }
    // Where the next record would start: the place to cut volumes or to damage bytes.
    std::size_t size() const { return bytes_.size(); }

  private:
    Bytes bytes_;
};

Bytes deflateRaw(const Bytes& content);
Bytes bzip2(const Bytes& content);
std::uint32_t crc32Of(const Bytes& content);

// The traditional PKWARE cipher, encrypting side, written from PKWARE's APPNOTE.
class ZipEncryptor {
  public:
    explicit ZipEncryptor(const std::string& password);
    void encrypt(std::uint8_t* bytes, std::size_t n);

  private:
    void update(std::uint8_t plain);
    std::uint32_t keys_[3];
};

// Writes the logical stream as first, first.a00, first.a01 ...: a new volume begins at every cut
// (logical positions, ascending); each continuation volume gets an 8-byte head and each volume
// that another follows a 16-byte tail.
void writeVolumes(const Bytes& logical, const std::filesystem::path& first,
                  const std::vector<std::size_t>& cuts = {});

std::filesystem::path continuationName(const std::filesystem::path& first, int n);

}  // namespace kiv::test::alz
