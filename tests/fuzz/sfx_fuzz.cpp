// The installer's payload reader on hostile bytes: trailer, resource table, metadata, every
// resource, and the archive region it points at, opened as the installer opens it.
#include <cstddef>
#include <cstdint>

#include "kiv/reader.h"
#include "sfx/sfx_payload.h"
#include "tests/fuzz/fuzz_scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& scratch = kiv::fuzz::Scratch::instance();
    const auto installer = scratch.write(data, size, "installer.exe");
    // The payload reader reports bad data by returning nothing: any exception is a fault.
    const auto payload = kiv::readSfxPayload(installer);
    if (!payload) {
        return 0;
    }
    (void)payload->usable();
    for (const auto& [name, resource] : payload->resources) {
        (void)kiv::readSfxResource(installer, *payload, name);
    }
    (void)kiv::readSfxResource(installer, *payload, "no such resource");
    if (payload->archiveLength == 0) {
        return 0;
    }
    kiv::fuzz::runGuarded([&] {
        kiv::ReadOptions options;
        options.threads = 1;
        options.embeddedOffset = payload->archiveOffset;
        options.embeddedLength = payload->archiveLength;
        const kiv::Reader reader(installer, options);
        (void)reader.entries();
    });
    return 0;
}
