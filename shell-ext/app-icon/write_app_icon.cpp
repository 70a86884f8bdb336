// Writes the application icon file (five PNG images, 16 to 256 pixels) to the path it is given.
#include <QGuiApplication>
#include <QString>
#include <cstdio>

#include "artwork/icon_container.h"
#include "artwork/mascot.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: kiv-write-app-icon OUTPUT.ico\n", stderr);
        return 2;
    }
    // The drawing uses no fonts, but QPixmap-based helpers want a GUI application; no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QGuiApplication application(argc, argv);
    if (!kivrel::artwork::saveIconFile(QString::fromLocal8Bit(argv[1]), kivrel::appIconFile())) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
