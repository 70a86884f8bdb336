#include "engine/format_probe.h"

#include <algorithm>
#include <cstring>
#include <fstream>

#include "common/errors.h"
#include "common/paths.h"
#include "common/split_zip.h"

namespace kiv::engine {
namespace {

// Far enough for every signature the engine places at a fixed offset (the ISO volume descriptor
// sits at 32769), small enough to read on every open.
constexpr std::size_t kHeadLimit = 64 * 1024;

std::vector<std::uint8_t> readHead(std::istream& in, std::size_t wanted) {
    std::vector<std::uint8_t> head(wanted);
    in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(wanted));
    head.resize(static_cast<std::size_t>(in.gcount()));
    return head;
}

bool signatureAt(const std::vector<std::uint8_t>& head, std::size_t offset,
                 const std::vector<std::uint8_t>& signature) {
    return offset <= head.size() && signature.size() <= head.size() - offset &&
           std::memcmp(head.data() + offset, signature.data(), signature.size()) == 0;
}

}  // namespace

std::vector<const FormatInfo*> formatsBySignature(const Library& library,
                                                  const std::filesystem::path& archive) {
    std::size_t wanted = 0;
    for (const FormatInfo& format : library.formats()) {
        for (const auto& signature : format.signatures) {
            wanted = std::max<std::size_t>(wanted, std::size_t{format.signatureOffset} + signature.size());
        }
    }
    std::ifstream in(archive, std::ios::binary);
    if (!in) {
        throw KivError("cannot open: " + toUtf8Generic(archive));
    }
    const std::vector<std::uint8_t> head = readHead(in, std::min(wanted, kHeadLimit));
    std::vector<const FormatInfo*> candidates;
    for (const FormatInfo& format : library.formats()) {
        const bool matches = std::any_of(
            format.signatures.begin(), format.signatures.end(),
            [&](const auto& signature) { return signatureAt(head, format.signatureOffset, signature); });
        if (matches) {
            candidates.push_back(&format);
        }
    }
    const auto udf = std::find(candidates.begin(), candidates.end(), library.findFormat("udf"));
    const auto iso = std::find(candidates.begin(), candidates.end(), library.findFormat("iso"));
    if (udf != candidates.end() && iso < udf) {
        std::rotate(iso, udf, udf + 1);
    }
    // The last part of a split zip starts with the data of the part before it: its end, which
    // says far more than a signature, puts zip first.
    const FormatInfo* zip = library.findFormat("zip");
    if (zip != nullptr && std::find(candidates.begin(), candidates.end(), zip) == candidates.end() &&
        endsLaterPartOfSplitZip(in)) {
        candidates.insert(candidates.begin(), zip);
    }
    return candidates;
}

}  // namespace kiv::engine
