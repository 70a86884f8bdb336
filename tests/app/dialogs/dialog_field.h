// A dialog's control found by its object name, for the tests of the dialogs.
#pragma once

#include <QLatin1String>
#include <QWidget>

// The child of type T named `name`; a missing one stops the test program at once in a debug build.
template <typename T>
T* field(QWidget& dialog, const char* name) {
    auto* widget = dialog.findChild<T*>(QLatin1String(name));
    Q_ASSERT(widget);
    return widget;
}
