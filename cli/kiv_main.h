#pragma once

namespace kiv::cli {

// Parses the command line, runs one command and returns the exit status (0, 1 or 2).
int kivMain(int argc, wchar_t* argv[]);

}  // namespace kiv::cli
