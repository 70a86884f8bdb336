// The six commands of the kiv program. Each returns the exit status: 0 when it ran to its end, 1
// when it printed the usage text for too few targets; failures are thrown.
#pragma once

#include <string>

#include "any/create.h"
#include "cli_args.h"

namespace kiv::cli {

int cmdCreate(const Cli& cli);
int cmdExtract(const Cli& cli);
int cmdList(const Cli& cli);
int cmdSfx(const Cli& cli);
int cmdBench(const Cli& cli);
std::string versionString();

// Throws kiv::KivError for a mode other than fast, max and store.
kiv::any::CreateOptions makeCreateOptions(const Cli& cli);

}  // namespace kiv::cli
