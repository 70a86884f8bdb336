/*
 * Opens an archive through an engine handler, copies the listing into items_, and lets the engine
 * write the chosen items through a callback object. The constructor does the first two steps in
 * order, so a constructed reader has a format and a complete list. Objects the engine calls during
 * an operation share one FirstError, which is checked as soon as the engine returns, before its
 * result code is judged. Item i stands at items_[i], and extraction relies on that to turn engine
 * indices into items.
 */
#include "engine/archive_reader.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

#include "common/errors.h"
#include "common/paths.h"
#include "common/volume_names.h"
#include "engine/error.h"
#include "engine/extract_callback.h"
#include "engine/file_streams.h"
#include "engine/format_probe.h"
#include "engine/item_name.h"
#include "engine/open_callback.h"
#include "engine/platform.h"
#include "engine/result_text.h"

namespace kiv::engine {
namespace fs = std::filesystem;

namespace {

// As the count, together with a null index list, this tells the engine to extract everything.
constexpr std::uint32_t kAllItems = 0xFFFFFFFF;
// Archives are recognised where they start, at the beginning of the file.
constexpr std::uint64_t kArchiveAtStart = 0;
// 100-nanosecond ticks from 1601-01-01 to 1970-01-01.
constexpr std::int64_t kUnixEpochTicks = 116444736000000000;

// The top four bits of a POSIX mode give the file type: 0xA1FF & 0xF000 = 0xA000, a symbolic link.
constexpr std::uint32_t kPosixTypeMask = 0xF000;
constexpr std::uint32_t kPosixSymlink = 0xA000;
// Windows attributes whose high half carries a POSIX mode.
constexpr std::uint32_t kAttributeUnixExtension = 0x8000;
// A symbolic link or junction of Windows (as a WIM stores it).
constexpr std::uint32_t kAttributeReparsePoint = 0x400;

bool isPosixLink(std::uint64_t mode) {
    return (mode & kPosixTypeMask) == kPosixSymlink;
}

// The name of content that the archive does not name: the archive's own name without its
// extension, or with the one the extension stands for (t.tgz holds t.tar).
std::string unnamedContentName(const FormatInfo& format, const fs::path& archive) {
    std::string extension = toUtf8Generic(archive.extension());
    if (!extension.empty()) {
        extension.erase(0, 1);
    }
    // Lowers ASCII letters only, so the bytes of other UTF-8 characters stay intact and the locale
    // plays no part.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    const auto known = std::find_if(format.contentExtensions.begin(), format.contentExtensions.end(),
                                    [&](const auto& pair) { return pair.first == extension; });
    // The paired ending is appended as it stands, so it has to bring its own dot.
    const std::string stem = toUtf8Generic(archive.stem());
    return known != format.contentExtensions.end() ? stem + known->second : stem;
}

}  // namespace

ArchiveReader::ArchiveReader(const Library& library, const fs::path& archive, Format format,
                             std::string password)
    : ArchiveHandler(library, std::move(password)) {
    // Returns only with archive_ and format_ set, which readItems needs.
    open(archive, format);
    readItems(archive);
}

ArchiveReader::~ArchiveReader() {
    close();
}

// May be called repeatedly: the destructor calls it again after an earlier close. items_ and
// format_ survive it, but extract then refuses to run.
void ArchiveReader::close() {
    if (archive_) {
        archive_->Close();
        archive_.reset();
    }
}

void ArchiveReader::open(const fs::path& archive, Format format) {
    if (format != Format::Auto) {
        const FormatInfo& named = library().format(format);
        if (!tryOpen(archive, named)) {
            throw Error("cannot open the file as a " + named.name + " archive");
        }
        return;
    }
    // Only a false answer moves on to the next candidate. An exception from tryOpen, such as a
    // password problem or a missing part, ends the search at once.
    for (const FormatInfo* candidate : formatsBySignature(library(), archive)) {
        if (tryOpen(archive, *candidate)) {
            return;
        }
    }
    throw Error("cannot open the file as an archive");
}

// False means the engine did not accept the file as this format. The reader's members change only
// on success, so a rejected candidate leaves nothing behind for the next.
bool ArchiveReader::tryOpen(const fs::path& archive, const FormatInfo& format) {
    auto errors = std::make_shared<FirstError>();
    std::vector<fs::path> volumes = volumeSet(archive);
    const std::size_t volumeCount = volumes.size();
    const auto stream = makeCom<ArchiveInStream>(std::move(volumes), errors);
    const auto callback = makeCom<OpenCallback>(library().strings(), archive, password(), errors);
    ComPtr<IInArchive> handler = library().createReader(format);
    const std::uint64_t maxCheckStart = kArchiveAtStart;
    const HRESULT result = handler->Open(stream.get(), &maxCheckStart, callback.get());
    if (result != kOk) {
        handler->Close();
    }
    // An exception from the stream or the callback reaches the engine as a mere result code;
    // rethrowing it first keeps the real cause.
    errors->rethrowIfAny();
    if (result == kOk && &format == library().findFormat("zip") && !callback->missingPart().empty()) {
        // The engine lists such a set all the same; its files would come out short or not at all.
        // Only zip's handler asks for exactly the parts its end record counts: others may ask for
        // one past the last volume to find where a set ends, which is no fault of the set.
        handler->Close();
        throw KivError("a part of the split archive is missing: " + callback->missingPart());
    }
    if (result == kOk) {
        archive_ = std::move(handler);
        format_ = &format;
        // Three files x.7z.001 to x.7z.003 with no further parts asked for give 3 + 0; x.zip
        // stands alone in volumeSet, so two parts opened by the callback give 1 + 2.
        volumeCount_ = volumeCount + callback->partsOpened();
        namesEncrypted_ = callback->passwordAsked();
        return true;
    }
    if (callback->passwordAsked()) {
        throw Error::passwordProblem("cannot open encrypted archive: wrong password", result);
    }
    if (result == kOutOfMemory) {
        throw std::bad_alloc();
    }
    return false;
}

void ArchiveReader::readItems(const fs::path& archive) {
    std::uint32_t count = 0;
    HRESULT result = archive_->GetNumberOfItems(&count);
    if (failed(result)) {
        throw Error("cannot list the archive: " + resultText(result), result);
    }
    // One variant serves all properties: each call of property overwrites the last value, so a
    // result must be used before the next call.
    Variant value(library().strings());
    const auto property = [&](std::uint32_t index, PROPID id) -> Variant& {
        result = archive_->GetProperty(index, id, value.out());
        if (failed(result)) {
            throw Error("cannot list the archive: " + resultText(result), result);
        }
        return value;
    };
    items_.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        ArchiveItem item;
        item.index = i;
        item.path = platform::genericItemPath(property(i, kpidPath).text().value_or(""));
        if (item.path.empty() && format_->keepsName) {
            // The volume number goes first, so t.tgz.001 is named as t.tgz would be.
            item.path = unnamedContentName(*format_, volumeSetName(archive));
        }
        item.isDir = property(i, kpidIsDir).isTrue();
        item.size = property(i, kpidSize).unsignedValue().value_or(0);
        if (const auto ticks = property(i, kpidMTime).fileTime()) {
            // 116444736010000000 becomes 10000000, one second after 1970 began; earlier times come
            // out negative. An item without a time keeps mtimeTicks empty.
            item.mtimeTicks = static_cast<std::int64_t>(*ticks) - kUnixEpochTicks;
        }
        item.isEncrypted = property(i, kpidEncrypted).isTrue();
        item.hardLinkTarget = platform::genericItemPath(property(i, kpidHardLink).text().value_or(""));
        item.isLink = !property(i, kpidSymLink).text().value_or("").empty() || !item.hardLinkTarget.empty() ||
                      isPosixLink(property(i, kpidPosixAttrib).unsignedValue().value_or(0));
        // With attributes 0xA1FF8000 the 0x8000 bit is set and the high half is 0xA1FF, a symbolic
        // link's mode.
        if (const auto attributes = property(i, kpidAttrib).unsignedValue();
            attributes && (((*attributes & kAttributeUnixExtension) != 0 && isPosixLink(*attributes >> 16)) ||
                           (*attributes & kAttributeReparsePoint) != 0)) {
            item.isLink = true;  // a reparse point's content is the link's data, not a file's
        }
        item.isAltStream = property(i, kpidIsAltStream).isTrue();
        items_.push_back(std::move(item));
    }
}

void ArchiveReader::extractTo(const fs::path& destination) {
    extract(destination, nullptr, kAllItems);
}

void ArchiveReader::extractTo(const fs::path& destination, std::vector<std::uint32_t> indices) {
    std::sort(indices.begin(), indices.end());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    if (indices.empty()) {
        return;
    }
    // After sorting, the last index is the largest, so this one check covers the whole list before
    // anything is written.
    if (indices.back() >= items_.size()) {
        throw Error("item index out of range");
    }
    // A hard link's content is its file's: that file is read too, and written under the link's name.
    std::unordered_map<std::string, std::uint32_t> files;
    // Maps entry names to plain files; of several items with the same name, emplace keeps the
    // first.
    for (const ArchiveItem& item : items_) {
        if (!item.isDir && !item.isLink && !item.isAltStream) {
            files.emplace(itemEntryName(item.path), item.index);
        }
    }
    std::vector<std::pair<std::uint32_t, const ArchiveItem*>> standIns;
    // indices grows inside the loop. Only the first asked entries are walked and searched, and
    // they stay sorted as binary_search requires.
    const std::size_t asked = indices.size();
    for (std::size_t i = 0; i < asked; ++i) {
        const ArchiveItem& item = items_[indices[i]];
        const auto file =
            item.hardLinkTarget.empty() ? files.end() : files.find(itemEntryName(item.hardLinkTarget));
        // Say item 0 is a file and items 1 and 2 are hard links to it. Asking for {1, 2} adds 0
        // once, standing in for item 1; asking for {0, 1} adds nothing, since the file comes
        // anyway.
        if (file != files.end() &&
            !std::binary_search(indices.begin(), indices.begin() + static_cast<std::ptrdiff_t>(asked),
                                file->second) &&
            std::none_of(standIns.begin(), standIns.end(),
                         [&](const auto& s) { return s.first == file->second; })) {
            standIns.emplace_back(file->second, &item);
            indices.push_back(file->second);
        }
    }
    // The engine expects its indices in ascending order, and the added ones were put at the end.
    std::sort(indices.begin(), indices.end());
    extract(destination, indices.data(), static_cast<std::uint32_t>(indices.size()), standIns);
}

void ArchiveReader::extract(const fs::path& destination, const std::uint32_t* indices, std::uint32_t count,
                            const std::vector<std::pair<std::uint32_t, const ArchiveItem*>>& standIns) {
    if (!archive_) {
        throw Error("the archive is closed");
    }
    auto errors = std::make_shared<FirstError>();
    const auto callback = makeCom<ExtractCallback>(*this, items_, destination, errors);
    // The callback must know the replacement names before Extract starts calling it.
    for (const auto& [index, link] : standIns) {
        callback->writeInPlaceOf(index, *link);
    }
    // The 0 turns test mode off, so the data is really extracted.
    const HRESULT result = archive_->Extract(indices, count, 0, callback.get());
    errors->rethrowIfAny();
    if (result == kOutOfMemory) {
        throw std::bad_alloc();
    }
    if (failed(result)) {
        throw Error(resultText(result), result);
    }
    if (callback->stopRequested()) {
        throw Error(resultText(kAbort), kAbort);  // an engine that went on although told to stop
    }
    // Links are copied once the engine has delivered the files they share. Folder times come last,
    // because creating a file in a folder changes that folder's time.
    callback->copyHardLinks();
    callback->restoreFolderTimes();
}

}  // namespace kiv::engine
