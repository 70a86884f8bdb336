// The system's own light or dark choice and the window title bar, behind one interface: Windows asks
// its personalisation setting and the window manager; elsewhere the palette decides and title bars
// are left to the desktop.
#pragma once

class QWidget;

namespace kivrel::platform {

// True when the system asks applications for dark colours. GUI thread only.
bool systemPrefersDark();

// Makes a top-level window's title bar dark or light; failures (older systems) leave it as it was.
void setDarkTitleBar(QWidget* window, bool dark);

}  // namespace kivrel::platform
