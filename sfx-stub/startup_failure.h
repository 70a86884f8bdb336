// What a started installer does when its own file holds nothing it can install.
#pragma once

#include <string_view>

namespace kiv::stub {

// The error log's text for an installer whose payload is missing or damaged.
inline constexpr std::string_view kMissingPayloadLogText = "installer data is missing or damaged";

// With silent set: the reason goes into the silent mode's error log and no one is asked anything.
// Otherwise the start-up message box. The caller then ends with exit code 1. Windows only.
void reportMissingPayload(bool silent);

}  // namespace kiv::stub
