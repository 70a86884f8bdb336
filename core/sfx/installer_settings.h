// The builder's check of what an installer will do on the user's machine: a default install folder
// it can use and programs that exist inside the install folder. The desktop program's dialog runs
// it before building, so the same refusal shows there as from the console.
#pragma once

#include "sfx/sfx_build_options.h"

namespace kiv {

// Throws kiv::KivError:
// - "default install folder must be absolute or start with an environment variable: " + dir, for a
//   folder such as "Apps\Rel" (the installer refuses relative folders, so it could never install
//   without the user choosing another one);
// - "<run|shortcut> target must be a relative path inside the install folder: " + value, for an
//   absolute path, a path with ".." or another form the installer cannot start;
// - "<run|shortcut> target is not a file of the archive: " + value, for a single-file installer
//   whose archive holds no such file (compared without regard to separators and ASCII case, as
//   Windows compares names). A web installer's archive is not at hand: only the form is checked.
// Opening the archive may throw the reader's own errors.
void checkInstallerSettings(const SfxBuildOptions& options);

}  // namespace kiv
