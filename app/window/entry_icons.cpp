/*
 * Answers icon requests from function-local caches that are filled on first use. For files, the
 * extension is the key and the shell is asked on a miss; the fallback is stored like a real icon,
 * so an extension unknown to the shell is not looked up again.
 */
#include "window/entry_icons.h"

#include <map>

#include "platform/shell_icon.h"

namespace kivrel {

const QIcon& iconForFile(const QString& name) {
    static const QIcon fallback(QStringLiteral(":/icons/file.svg"));
    // A std::map keeps references to its values valid while it grows; callers hold them.
    static std::map<QString, QIcon> byExtension;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // "a.tar.gz" gives "gz"; a name without a dot shares the empty key.
    const QString ext = dot < 0 ? QString() : name.mid(dot + 1).toLower();
    auto found = byExtension.find(ext);
    if (found == byExtension.end()) {
        const QIcon icon = shellIcon(ext, false);
        found = byExtension.emplace(ext, icon.isNull() ? fallback : icon).first;
    }
    return found->second;
}

const QIcon& folderIcon() {
    static const QIcon icon = [] {
        QIcon shell = shellIcon(QString(), true);
        return shell.isNull() ? QIcon(QStringLiteral(":/icons/folder-filled.svg")) : shell;
    }();
    return icon;
}

}  // namespace kivrel
