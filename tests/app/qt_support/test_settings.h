// The settings of a test of the window: the user's own are never read or changed. While the object
// lives, the program's user-scope settings are kept in a folder of its own, empty at the start.
#pragma once

#include <QTemporaryDir>

class TestSettings {
  public:
    TestSettings();
    TestSettings(const TestSettings&) = delete;
    TestSettings& operator=(const TestSettings&) = delete;

  private:
    QTemporaryDir folder_;
};
