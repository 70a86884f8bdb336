// Recognising the last part of a zip split into several files (x.z01, x.z02, ..., x.zip): it starts
// wherever the data of the part before it stopped, so only its end says what it is.
#pragma once

#include <istream>

namespace kiv {

// Whether the file ends with a zip's end of central directory record (its comment included) that
// numbers this file after the first part. The stream's state and position are left unspecified.
bool endsLaterPartOfSplitZip(std::istream& in);

}  // namespace kiv
