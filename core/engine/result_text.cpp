/*
 * Turns numeric outcomes into short English messages: one switch for HRESULT values, another for
 * the per-item codes, with unlisted values falling back to the number itself. The per-item text
 * first asks the password test, so both functions agree on when a password is to blame.
 */
#include "engine/result_text.h"

#include <cstdio>

namespace kiv::engine {

std::string resultText(HRESULT result) {
    switch (result) {
        case kAbort:
            return "operation aborted";
        case kOutOfMemory:
            return "not enough memory";
        case kNotImplemented:
            return "not implemented";
        case kInvalidArgument:
            return "invalid argument";
        case kFalse:
            return "unexpected end of data or unknown format";
        default: {
            // "error 0x" plus eight hex digits and the terminator takes 17 bytes, so 32 suffice.
            // The cast prints a negative result as its bit pattern: -1 gives "error 0xFFFFFFFF".
            char text[32];
            std::snprintf(text, sizeof text, "error 0x%08X", static_cast<unsigned>(result));
            return text;
        }
    }
}

bool itemFailureSuggestsPassword(std::int32_t operationResult, bool encrypted) {
    if (operationResult == kResultWrongPassword) {
        return true;
    }
    // Without encryption, the same two codes mean plain damage and give false.
    return encrypted && (operationResult == kResultDataError || operationResult == kResultCrcError);
}

std::string itemFailureText(std::int32_t operationResult, bool encrypted, const std::string& name) {
    const bool password = itemFailureSuggestsPassword(operationResult, encrypted);
    switch (operationResult) {
        case kResultUnsupportedMethod:
            return "unsupported compression method: " + name;
        case kResultDataError:
            // The parentheses matter: without them, name would be appended only to the second
            // literal and the encrypted message would lose it.
            return (password ? "data error in encrypted file (wrong password?): " : "data error: ") + name;
        case kResultCrcError:
            return (password ? "CRC failed in encrypted file (wrong password?): " : "CRC failed: ") + name;
        case kResultUnavailable:
            return "unavailable data: " + name;
        case kResultUnexpectedEnd:
            return "unexpected end of data: " + name;
        case kResultDataAfterEnd:
            return "data after the end of the payload: " + name;
        case kResultIsNotArchive:
            return "is not an archive: " + name;
        case kResultHeadersError:
            return "headers error: " + name;
        case kResultWrongPassword:
            return "wrong password: " + name;
        default:
            return "extraction failed (" + std::to_string(operationResult) + "): " + name;
    }
}

}  // namespace kiv::engine
