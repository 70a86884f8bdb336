#include "engine/item_name.h"

#include <algorithm>

namespace kiv::engine {

std::string itemEntryName(std::string_view enginePath) {
    std::string name(enginePath);
    std::replace(name.begin(), name.end(), '\\', '/');
    std::string_view rest = name;
    while (rest.starts_with("./")) {
        rest.remove_prefix(2);
    }
    if (rest == ".") {
        rest = {};
    }
    return std::string(rest);
}

}  // namespace kiv::engine
