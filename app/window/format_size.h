// The one size text of the desktop program: B, KB with one decimal, MB and GB with two, always
// with '.' as the decimal point whatever the locale. Pure, any thread.
#pragma once

#include <QString>
#include <cstdint>

namespace kivrel {

QString formatSize(std::uint64_t bytes);

}  // namespace kivrel
