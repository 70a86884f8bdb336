/*
 * Builds a QIcon from a made-up file name, of which only the extension matters. The Windows branch
 * collects up to two pixmaps from the shell; the other turns the extension into a MIME type and
 * looks up that type's icon in the theme.
 */
#include "platform/shell_icon.h"

#ifdef _WIN32
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <QImage>
#include <QPixmap>
#else
#include <QMimeDatabase>
#include <QMimeType>
#endif

namespace kivrel {

#ifdef _WIN32

QIcon shellIcon(const QString& ext, bool folder) {
    // The probe file does not exist: SHGFI_USEFILEATTRIBUTES makes the shell answer by type.
    const QString probe = folder ? QStringLiteral("folder")
                                 : (ext.isEmpty() ? QStringLiteral("file") : QStringLiteral("probe.") + ext);
    const std::wstring wide = probe.toStdWString();
    const DWORD attributes = folder ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
    QIcon icon;
    // Each size is a separate request, so if one fails the icon keeps the other, and if both fail
    // it stays null.
    for (const UINT sizeFlag : {UINT(SHGFI_SMALLICON), UINT(SHGFI_LARGEICON)}) {
        SHFILEINFOW info{};
        const DWORD_PTR ok = SHGetFileInfoW(wide.c_str(), attributes, &info, sizeof(info),
                                            SHGFI_ICON | SHGFI_USEFILEATTRIBUTES | sizeFlag);
        if (ok != 0 && info.hIcon != nullptr) {
            icon.addPixmap(QPixmap::fromImage(QImage::fromHICON(info.hIcon)), QIcon::Normal, QIcon::Off);
            // The caller owns the handle SHGetFileInfoW returns; the pixmap is a copy, so the
            // handle can go now.
            DestroyIcon(info.hIcon);
        }
    }
    return icon;
}

#else

QIcon shellIcon(const QString& ext, bool folder) {
    if (folder) {
        return QIcon::fromTheme(QStringLiteral("folder"));
    }
    if (ext.isEmpty()) {
        return QIcon::fromTheme(QStringLiteral("text-x-generic"));
    }
    // MatchExtension decides by name alone: for "zip" the file probe.zip need not exist.
    const QMimeType type =
        QMimeDatabase().mimeTypeForFile(QStringLiteral("probe.") + ext, QMimeDatabase::MatchExtension);
    QIcon icon = QIcon::fromTheme(type.iconName());
    // A theme without an icon for the exact type may still have one for its broader family.
    if (icon.isNull()) {
        icon = QIcon::fromTheme(type.genericIconName());
    }
    return icon;
}

#endif

}  // namespace kivrel
