// The files of a RAR volume set, named by the volume the user opened.
#pragma once

#include <filesystem>
#include <vector>

namespace kiv {

// x.part1.rar (any number of digits): x.part2.rar, x.part3.rar ... with the same number of digits;
// x.rar: x.r00, x.r01 ... x.r99, x.s00 ... Each up to the first one missing or standing as a link:
// a volume is read only from a file of its own in the set's folder, never through a link. A later
// volume that was opened (x.part3.rar, x.r04) stands for its whole set when the set's first volume
// (x.part1.rar, x.rar) is there as such a file: the set is read from its start then.
std::vector<std::filesystem::path> rarVolumeSet(const std::filesystem::path& opened);

}  // namespace kiv
