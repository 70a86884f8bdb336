/*
 * Opens an archive and turns its stored blocks back into raw bytes. The constructor parses the
 * layout and fills the header, directory and info that the block functions then work from. A block
 * is read, its checksum compared, then decrypted if the archive is encrypted, and finally
 * decompressed; unencrypted blocks kept uncompressed can skip the intermediate buffer. The key is
 * derived once, and must be there before an encrypted block is opened.
 */
#include "kiv/reader.h"

#include "common/errors.h"
#include "kiv/buffer_pool.h"
#include "kiv/codec.h"
#include "kiv/hash.h"
#include "kiv/reader_impl.h"

namespace kiv {

// Reads info.encrypted and header, so both must be set beforehand. keyDerived is set last: if the
// password is missing or the derivation throws, a later call tries again.
void Reader::Impl::deriveKeyOnce() {
    if (!info.encrypted || keyDerived) {
        return;
    }
    if (password.empty()) {
        throw MissingPassword();
    }
    key = deriveKey(header.cipher, password, header.salt.data(), header.kdfOps, header.kdfMemKiB);
    keyDerived = true;
}

// Opens block i only to see whether that throws; the payload is dropped. It does nothing when the
// directory is sealed, since opening that has already used the key, or when there is no block i.
// The key must have been derived before.
void Reader::Impl::checkKeyWith(std::uint64_t i) {
    if (!info.encrypted || info.encryptIndex || i >= directory.blocks.size()) {
        return;
    }
    std::vector<std::uint8_t> stored;
    readStoredBlock(i, stored);
    std::vector<std::uint8_t> opened;
    checkedPayload(i, stored, opened);
}

// Fetches the bytes without checking them; the checksum is compared later, in checkedPayload.
void Reader::Impl::readStoredBlock(std::uint64_t i, std::vector<std::uint8_t>& stored) {
    sizeFor(stored, static_cast<std::size_t>(directory.blocks[i].storedSize));
    input.readAt(directory.blockOffsets[i], stored.data(), stored.size());
}

// True when the archive's bytes are the raw bytes themselves, the condition under which
// readRawBlockInto may be used.
bool Reader::Impl::storedAsRaw(std::uint64_t i) const {
    const format::BlockRecord& record = directory.blocks[i];
    return !info.encrypted && record.codec == format::kCodecStore && record.storedSize == record.rawSize;
}

// Judges from the record alone, before any data is read. An encrypted, uncompressed block of 1000
// raw bytes must have a storedSize of 1000 + kAeadTagSize; for other codecs, true only means that
// the size is not ruled out. The tag test comes first so that the subtraction cannot wrap.
bool Reader::Impl::mayProduceRawSize(std::uint64_t i) const {
    const format::BlockRecord& record = directory.blocks[i];
    const std::uint64_t tag = info.encrypted ? kAeadTagSize : 0;
    if (record.storedSize < tag) {
        return false;
    }
    const std::uint64_t payload = record.storedSize - tag;
    if (record.codec == format::kCodecStore) {
        return payload == record.rawSize;
    }
    return record.rawSize <= mostDecodedBytes(record.codec, payload);
}

// raw must be exactly as long as the stored block. The checksum is compared after the read, so on
// failure raw already holds the bad bytes.
void Reader::Impl::readRawBlockInto(std::uint64_t i, std::span<std::uint8_t> raw) {
    input.readAt(directory.blockOffsets[i], raw.data(), raw.size());
    checkStoredHash(i, raw);
}

void Reader::Impl::checkStoredHash(std::uint64_t i, std::span<const std::uint8_t> stored) const {
    if (xxh3(stored) != directory.blocks[i].hash) {
        throw Corrupted("block checksum mismatch");
    }
}

// The result points into stored or opened, so both must outlive it unchanged. The block index goes
// to openBlock as the nonce number, so a block opens only under its own index.
std::span<const std::uint8_t> Reader::Impl::checkedPayload(std::uint64_t i, std::vector<std::uint8_t>& stored,
                                                           std::vector<std::uint8_t>& opened) const {
    checkStoredHash(i, stored);
    if (!info.encrypted) {
        return stored;
    }
    opened = openBlock(key, stored, i);
    return opened;
}

// Uses up stored: when the buffers are swapped, it is left with whatever raw held before.
void Reader::Impl::decodeBlock(std::uint64_t i, std::vector<std::uint8_t>& stored,
                               std::vector<std::uint8_t>& raw) const {
    const format::BlockRecord& record = directory.blocks[i];
    std::vector<std::uint8_t> opened;
    const auto payload = checkedPayload(i, stored, opened);
    if (record.codec == format::kCodecStore && payload.size() == record.rawSize) {
        // A stored block is its own raw form: no second copy in flight.
        raw.swap(info.encrypted ? opened : stored);
        return;
    }
    decompressBlock(record.codec, payload, raw, record.rawSize);
}

// Writes straight into the caller's memory, so no buffer can be swapped in; raw's length is the
// only size passed on and should be the block's rawSize.
void Reader::Impl::decodeBlockInto(std::uint64_t i, std::vector<std::uint8_t>& stored,
                                   std::span<std::uint8_t> raw) const {
    std::vector<std::uint8_t> opened;
    decompressBlockInto(directory.blocks[i].codec, checkedPayload(i, stored, opened), raw);
}

Reader::Reader(const std::filesystem::path& archive, ReadOptions options)
    : impl_(std::make_unique<Impl>(archive, options)) {
    sodiumInit();
    Impl& self = *impl_;
    const auto readAt = [&](std::uint64_t offset, std::uint8_t* buffer, std::uint64_t n) {
        self.input.readAt(offset, buffer, n);
    };
    const auto openDirectory = [&](const format::Header& header, std::vector<std::uint8_t> stored) {
        // The information the key derivation needs is known once the header is read.
        self.header = header;
        // Set here because deriveKeyOnce returns early while info.encrypted is false, and
        // readLayout has not returned yet. Only a sealed directory needs the key now; otherwise
        // derivation waits for ensureKey.
        self.info.encrypted = (header.flags & format::kFlagEncrypted) != 0;
        if ((header.flags & format::kFlagEncryptedDirectory) != 0) {
            self.deriveKeyOnce();
            stored = openBlock(self.key, stored, format::kDirectoryNonce);
        }
        return stored;
    };
    format::Layout layout = format::readLayout(self.input.total(), readAt, openDirectory);

    self.header = layout.header;
    self.directory = std::move(layout.directory);
    ArchiveInfo& info = self.info;
    info.version = layout.header.version;
    info.encrypted = (layout.header.flags & format::kFlagEncrypted) != 0;
    info.encryptIndex = (layout.header.flags & format::kFlagEncryptedDirectory) != 0;
    info.codec = layout.header.codec;
    info.cipher = layout.header.cipher;
    info.blockSize = layout.header.blockSize;
    info.blockCount = self.directory.blocks.size();
    info.rawBytes = self.directory.rawBytes;
    info.storedBytes = self.directory.storedBytes;
    info.volumeSize = layout.footer.volumeSize;
    info.volumeCount = static_cast<std::uint32_t>(self.input.files().size());
}

Reader::~Reader() = default;

const std::vector<Entry>& Reader::entries() const {
    return impl_->directory.entries;
}

const ArchiveInfo& Reader::info() const {
    return impl_->info;
}

// Can be const because it changes the Impl behind the pointer, not the Reader itself.
void Reader::ensureKey() const {
    impl_->deriveKeyOnce();
}

}  // namespace kiv
