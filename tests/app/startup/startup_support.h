// What the tests of the command-line modes share, run in-process and as processes alike.
#pragma once

#include <QString>
#include <string>

#include "window/archive_fixtures.h"

namespace startup_test {

// Whether the tree of every fixture archive (window/archive_fixtures.h) stands below folder, as
// extracting one leaves it.
bool holdsTree(const QString& folder);

// Test rows kind (int, a fixtures::Kind) and toFolder (bool): each kind the Explorer verbs extract,
// here and into a folder of the archive's name.
void addExtractionRows();

// The two archives of the password runs, written below folder: one in "one" of the kind, locked with
// the password, and an open .kiv archive in "two", extracted after it.
struct LockedThenOpen {
    QString locked;
    QString open;
};
LockedThenOpen writeLockedThenOpen(const QString& folder, fixtures::Kind kind, const std::string& password);

}  // namespace startup_test
