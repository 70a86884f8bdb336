// Number conversions with the semantics of the Windows C library, where long is 32 bits wide, so
// that a value means the same on every platform: leading blanks and a sign are accepted, parsing
// stops at the first non-digit, text without a number gives 0, and out-of-range values behave as
// wcstol / wcstoul / wcstoull define.
#pragma once

#include <cstdint>
#include <string>

namespace kiv::cli {

std::int32_t wcstol32(const std::wstring& text);
std::uint32_t wcstoul32(const std::wstring& text);
std::uint64_t wcstoull64(const std::wstring& text);

}  // namespace kiv::cli
