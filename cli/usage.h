#pragma once

namespace kiv::cli {

// Prints the usage text on standard output.
void printUsage();

}  // namespace kiv::cli
