#include "verify_download.h"

#include <fstream>
#include <optional>
#include <string>

#include "common/errors.h"
#include "sfx/sha256_stream.h"

namespace kiv::stub {

void verifyDownload(const std::filesystem::path& file, std::string_view expected,
                    const ProgressFn& progress) {
    std::optional<std::string> actual;
    {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            throw KivError("cannot open downloaded file");
        }
        std::uint64_t hashed = 0;
        // A file that could not be read to its end has no digest worth comparing.
        actual = sha256Stream(in, hashed, std::filesystem::file_size(file), progress);
    }
    if (!actual || *actual != expected) {
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
        throw KivError("integrity check failed (SHA-256 mismatch)");
    }
}

}  // namespace kiv::stub
