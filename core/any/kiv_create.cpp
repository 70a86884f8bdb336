/*
 * Translates the create options field by field into WriteOptions, runs the writer and repacks its
 * result.
 */
#include "any/kiv_create.h"

#include "kiv/writer.h"

namespace kiv::any {

CreateResult createKiv(const std::filesystem::path& output, const std::vector<std::filesystem::path>& inputs,
                       const CreateOptions& options, const ProgressFn& progress) {
    WriteOptions write;
    write.codec = options.codec;
    // Zero or above is taken as it is, a negative level means the default: -1 gives 6 for codec 2
    // and 3 for any other codec.
    write.level = options.level >= 0 ? options.level : (options.codec == 2 ? 6 : 3);
    write.blockSize = options.blockSize;
    write.password = options.password;
    write.encryptIndex = options.hideNames;
    write.volumeSize = options.volumeSize;
    write.threads = options.threads;
    const WriteResult result = kiv::create(output, inputs, write, progress);
    return {result.files, result.inputBytes, result.archiveBytes};
}

}  // namespace kiv::any
