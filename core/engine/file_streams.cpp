#include "engine/file_streams.h"

#include <span>

#include "common/errors.h"
#include "common/paths.h"

namespace kiv::engine {

ArchiveInStream::ArchiveInStream(const std::filesystem::path& path, std::shared_ptr<FirstError> errors)
    : errors_(std::move(errors)) {
    if (file_.open(path, std::ios::in | std::ios::binary) == nullptr) {
        throw KivError("cannot open: " + toUtf8Generic(path));
    }
}

HRESULT ArchiveInStream::Read(void* data, std::uint32_t size, std::uint32_t* processed) noexcept {
    return guarded(*errors_, [&] {
        const std::streamsize got = file_.sgetn(static_cast<char*>(data), static_cast<std::streamsize>(size));
        if (processed != nullptr) {
            *processed = got > 0 ? static_cast<std::uint32_t>(got) : 0;
        }
        return kOk;
    });
}

HRESULT ArchiveInStream::Seek(std::int64_t offset, std::uint32_t origin, std::uint64_t* position) noexcept {
    return guarded(*errors_, [&] {
        std::ios::seekdir direction = std::ios::beg;
        switch (origin) {
            case kSeekSet:
                break;
            case kSeekCurrent:
                direction = std::ios::cur;
                break;
            case kSeekEnd:
                direction = std::ios::end;
                break;
            default:
                return kInvalidArgument;
        }
        if (direction == std::ios::beg && offset < 0) {
            return kNegativeSeek;
        }
        const std::streampos current = file_.pubseekoff(0, std::ios::cur, std::ios::in);
        const std::streampos reached = file_.pubseekoff(offset, direction, std::ios::in);
        if (reached == std::streampos(-1)) {
            file_.pubseekpos(current, std::ios::in);
            return kNegativeSeek;
        }
        if (position != nullptr) {
            *position = static_cast<std::uint64_t>(static_cast<std::streamoff>(reached));
        }
        return kOk;
    });
}

ItemOutStream::ItemOutStream(const std::filesystem::path& target, const std::string& name,
                             std::shared_ptr<FirstError> errors)
    : file_(std::in_place, target, name), errors_(std::move(errors)) {}

HRESULT ItemOutStream::Write(const void* data, std::uint32_t size, std::uint32_t* processed) noexcept {
    return guarded(*errors_, [&] {
        if (processed != nullptr) {
            *processed = 0;
        }
        if (!file_) {
            return kFail;
        }
        file_->write(std::span(static_cast<const std::uint8_t*>(data), size));
        if (processed != nullptr) {
            *processed = size;
        }
        return kOk;
    });
}

void ItemOutStream::close() {
    if (file_) {
        OutputFile file = std::move(*file_);
        file_.reset();
        file.close();
    }
}

void ItemOutStream::discard() {
    file_.reset();
}

}  // namespace kiv::engine
