/*
 * Cuts one semicolon-separated option value into file-system paths.
 */
#include "backgrounds.h"

#include <algorithm>

#include "platform.h"

namespace kiv::cli {

std::vector<std::filesystem::path> splitBackgrounds(const std::wstring& list) {
    std::vector<std::filesystem::path> out;
    std::size_t start = 0;
    while (start <= list.size()) {
        // A missing separator becomes the end of the text. For "a;;b" the pieces are 0-1, 2-2
        // (dropped) and 3-4; start then becomes 5, past the size 4, and the loop ends.
        const std::size_t end = std::min(list.find(L';', start), list.size());
        if (end > start) {
            out.push_back(pathFromWide(list.substr(start, end - start)));
        }
        start = end + 1;
    }
    return out;
}

}  // namespace kiv::cli
