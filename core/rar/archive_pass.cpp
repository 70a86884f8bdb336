#include "rar/archive_pass.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <fstream>
#include <system_error>

#include "common/errors.h"
#include "common/paths.h"
#include "common/utf8.h"
#include "rar/rar_reader.h"

namespace kiv {
namespace fs = std::filesystem;

struct ArchivePass::Volume {
    static constexpr std::size_t kBufferSize = 256 * 1024;

    fs::path path;
    std::ifstream in;
    std::vector<char> buffer = std::vector<char>(kBufferSize);
    std::string* failure = nullptr;  // the pass's first "cannot open", for its own error text
};

namespace {

ArchivePass::Volume& volumeOf(void* data) {
    return *static_cast<ArchivePass::Volume*>(data);
}

int openVolume(archive* handle, void* data) {
    ArchivePass::Volume& volume = volumeOf(data);
    if (volume.in.is_open()) {
        return ARCHIVE_OK;
    }
    volume.in.open(volume.path, std::ios::binary);
    if (!volume.in) {
        if (volume.failure->empty()) {
            *volume.failure = "cannot open: " + toUtf8Generic(volume.path);
        }
        archive_set_error(handle, EIO, "cannot open a volume");
        return ARCHIVE_FATAL;
    }
    return ARCHIVE_OK;
}

int closeVolume(archive* /*handle*/, void* data) {
    volumeOf(data).in.close();
    return ARCHIVE_OK;
}

la_ssize_t readVolume(archive* handle, void* data, const void** buffer) {
    ArchivePass::Volume& volume = volumeOf(data);
    if (openVolume(handle, data) != ARCHIVE_OK) {
        return ARCHIVE_FATAL;
    }
    volume.in.read(volume.buffer.data(), static_cast<std::streamsize>(volume.buffer.size()));
    const std::streamsize n = volume.in.gcount();
    if (volume.in.bad()) {
        archive_set_error(handle, EIO, "read error");
        return ARCHIVE_FATAL;
    }
    volume.in.clear();  // the end of a volume is no error; the next read answers 0 again
    *buffer = volume.buffer.data();
    return n;
}

la_int64_t seekVolume(archive* handle, void* data, la_int64_t offset, int whence) {
    ArchivePass::Volume& volume = volumeOf(data);
    if (openVolume(handle, data) != ARCHIVE_OK) {
        return ARCHIVE_FATAL;
    }
    const std::ios::seekdir from = whence == SEEK_SET   ? std::ios::beg
                                   : whence == SEEK_CUR ? std::ios::cur
                                                        : std::ios::end;
    volume.in.clear();
    volume.in.seekg(offset, from);
    const std::streamoff at = volume.in.tellg();
    if (!volume.in || at < 0) {
        archive_set_error(handle, EIO, "seek error");
        return ARCHIVE_FATAL;
    }
    return at;
}

la_int64_t skipVolume(archive* handle, void* data, la_int64_t request) {
    ArchivePass::Volume& volume = volumeOf(data);
    const la_int64_t at = seekVolume(handle, data, 0, SEEK_CUR);
    const la_int64_t end = seekVolume(handle, data, 0, SEEK_END);
    if (at < 0 || end < 0) {
        return 0;
    }
    const la_int64_t to = std::min(end, at + std::max<la_int64_t>(request, 0));
    volume.in.seekg(to, std::ios::beg);
    return to - at;
}

}  // namespace

void ArchivePass::ArchiveFree::operator()(archive* handle) const {
    archive_read_free(handle);
}

ArchivePass::ArchivePass(const std::vector<fs::path>& volumes) : archive_(archive_read_new()) {
    if (!archive_) {
        throw std::bad_alloc();
    }
    archive* a = archive_.get();
    archive_read_support_format_rar(a);
    archive_read_support_format_rar5(a);
    // RAR 4 names without their UTF-16 form are taken as UTF-8 on every system, as a UTF-8 locale
    // reads them, rather than in the ANSI code page of a Windows machine.
    archive_read_set_format_option(a, "rar", "hdrcharset", "UTF-8");
    archive_read_set_open_callback(a, openVolume);
    archive_read_set_read_callback(a, readVolume);
    archive_read_set_seek_callback(a, seekVolume);
    archive_read_set_skip_callback(a, skipVolume);
    archive_read_set_close_callback(a, closeVolume);
    for (const fs::path& path : volumes) {
        auto volume = std::make_unique<Volume>();
        volume->path = path;
        volume->failure = &failure_;
        if (volumes_.empty()) {
            archive_read_set_callback_data(a, volume.get());
        } else {
            archive_read_append_callback_data(a, volume.get());
        }
        volumes_.push_back(std::move(volume));
    }
    if (archive_read_open1(a) != ARCHIVE_OK) {
        fail();
    }
}

ArchivePass::~ArchivePass() = default;

archive_entry* ArchivePass::next() {
    archive_entry* entry = nullptr;
    for (;;) {
        const int result = archive_read_next_header(archive_.get(), &entry);
        if (result == ARCHIVE_EOF) {
            return nullptr;
        }
        if (result == ARCHIVE_OK || result == ARCHIVE_WARN) {
            return entry;
        }
        if (result != ARCHIVE_RETRY) {
            fail();
        }
    }
}

std::size_t ArchivePass::read(std::span<std::uint8_t> buffer) {
    for (;;) {
        const la_ssize_t n = archive_read_data(archive_.get(), buffer.data(), buffer.size());
        if (n >= 0) {
            return static_cast<std::size_t>(n);
        }
        if (n != ARCHIVE_RETRY && n != ARCHIVE_WARN) {
            fail();
        }
    }
}

void ArchivePass::skip() {
    const int result = archive_read_data_skip(archive_.get());
    if (result != ARCHIVE_OK && result != ARCHIVE_WARN) {
        fail();
    }
}

void ArchivePass::fail() const {
    if (!failure_.empty()) {
        throw KivError(failure_);
    }
    const char* text = archive_error_string(archive_.get());
    const std::string message = text != nullptr ? text : "unreadable RAR data";
    std::string lower = message;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower.find("encrypt") != std::string::npos) {
        refuseEncryptedRar();
    }
    throw Corrupted(message);
}

std::string listedName(const char* name) {
    std::string listed = name != nullptr ? name : "";
    std::replace(listed.begin(), listed.end(), '\\', '/');
    while (!listed.empty() && listed.back() == '/') {
        listed.pop_back();
    }
    return listed;
}

std::string entryName(archive_entry* entry) {
    // The wide form first: on Windows libarchive keeps names in UTF-16, and its UTF-8 form of a
    // name it read as UTF-8 would be taken from the ANSI code page.
    if (const wchar_t* wide = archive_entry_pathname_w(entry); wide != nullptr) {
        try {
            return listedName(wideToUtf8(wide).c_str());
        } catch (const std::system_error&) {
            // not well-formed: what libarchive makes of it below
        }
    }
    const char* utf8 = archive_entry_pathname_utf8(entry);
    return listedName(utf8 != nullptr ? utf8 : archive_entry_pathname(entry));
}

void refuseEncryptedRar() {
    throw KivError("encrypted RAR archives are not supported");
}

}  // namespace kiv
