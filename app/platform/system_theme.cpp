/*
 * Finds out whether the system is dark and colours title bars to match, with a separate branch for
 * Windows. Nothing is cached, so each call sees the current setting or palette.
 */
#include "platform/system_theme.h"

#include <QGuiApplication>
#include <QPalette>
#include <QSettings>
#include <QWidget>

#ifdef _WIN32
#include <dwmapi.h>
#include <windows.h>
#endif

namespace kivrel::platform {

bool systemPrefersDark() {
#ifdef _WIN32
    // 0 = apps use the dark theme; absent on systems without the choice, which are light.
    const QSettings personalize(
        QStringLiteral(
            "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize"),
        QSettings::NativeFormat);
    return personalize.value(QStringLiteral("AppsUseLightTheme"), 1).toInt() == 0;
#else
    const QPalette palette = QGuiApplication::palette();
    // A background darker than its text means a dark theme: lightness 40 against 230 gives true,
    // equal values give false.
    return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
#endif
}

void setDarkTitleBar(QWidget* window, bool dark) {
#ifdef _WIN32
    constexpr DWORD kUseImmersiveDarkMode = 20;  // DWMWA_USE_IMMERSIVE_DARK_MODE
    const BOOL value = dark ? TRUE : FALSE;
    // winId creates the native window if there is none yet, so this also works before the window
    // is first shown.
    DwmSetWindowAttribute(reinterpret_cast<HWND>(window->winId()), kUseImmersiveDarkMode, &value,
                          sizeof value);
#else
    (void)window;
    (void)dark;
#endif
}

}  // namespace kivrel::platform
