// The theme decision and the application-wide look derived from the settings.
#pragma once

class QApplication;
class QWidget;

namespace kivrel {

// "dark" and "light" decide; any other value of the theme setting (also "Dark") follows the system.
bool isDarkTheme();

// Fusion style, the light or dark style sheet and the chosen font, for every open window. Called at
// start and again after the preferences change.
void applyAppearance(QApplication* app);

// Dark or light title bar for a top-level window; nothing for a null window. No effect where the
// system has no such choice.
void applyTitleBarTheme(QWidget* window);

// Registers the pictures the style sheets refer to (":/kivtheme/..."); returns 1.
int registerThemeResource();

}  // namespace kivrel
