// One private temporary folder per process, below the system's temporary folder: created on first
// use under a new random name, readable and writable by the current user only (a folder that
// already exists is never taken over). The view, scan, drag-out and update folders of the desktop
// program live inside it, so no other local user can plant or race them. GUI thread only.
#pragma once

#include <QString>

namespace kivrel {

// The root's path, creating it on first use (and again after removePrivateTempRoot). Empty when no
// folder could be created.
QString privateTempRoot();

// privateTempRoot() joined with name; empty when the root cannot be created.
QString privateTempPath(const QString& name);

// Removes the root with everything in it, ignoring every error; the next privateTempRoot() makes a
// new one.
void removePrivateTempRoot();

}  // namespace kivrel
