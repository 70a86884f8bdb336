// What the tests of the command-line modes share, run in-process and as processes alike.
#pragma once

#include <QString>

namespace startup_test {

// Whether the tree of every fixture archive (window/archive_fixtures.h) stands below folder, as
// extracting one leaves it.
bool holdsTree(const QString& folder);

// Test rows kind (int, a fixtures::Kind) and toFolder (bool): each kind the Explorer verbs extract,
// here and into a folder of the archive's name.
void addExtractionRows();

}  // namespace startup_test
