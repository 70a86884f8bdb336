#pragma once

#include <functional>

#include "common/progress.h"

// One long operation of the desktop program: runs on a worker thread, touches no widget, reports only
// through the callback it is given and fails by throwing. Holds copies of everything it needs.
using Job = std::function<void(const ProgressFn&)>;
