// Words for the engine's result codes and for the outcome of one extracted item.
#pragma once

#include <cstdint>
#include <string>

#include "engine/com.h"

namespace kiv::engine {

std::string resultText(HRESULT result);

// The message for an item that did not extract cleanly; one of an encrypted item that failed its
// checks names the password as the likely cause.
std::string itemFailureText(std::int32_t operationResult, bool encrypted, const std::string& name);

// Whether that outcome is one a wrong password gives: the engine's own verdict, or a data or CRC
// failure of an encrypted item.
bool itemFailureSuggestsPassword(std::int32_t operationResult, bool encrypted);

}  // namespace kiv::engine
