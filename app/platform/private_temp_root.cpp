/*
 * Keeps the path of the process's private folder in one static that creation, lookup and removal
 * share. A lookup returns the remembered path while that folder still exists; otherwise it makes a
 * new folder and remembers that one. The static has no lock, so calls must not overlap.
 */
#include "platform/private_temp_root.h"

#include <QDir>
#include <QRandomGenerator>

#include "platform/private_folder.h"

namespace kivrel {

namespace {

QString& rootPath() {
    static QString path;
    return path;
}

QString randomName() {
    static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString name = QStringLiteral("kivrel-");
    for (int i = 0; i < 16; ++i) {
        // bounded(36) yields 0 to 35, so the alphabet's terminating null is never picked.
        name += QLatin1Char(kAlphabet[QRandomGenerator::system()->bounded(36)]);
    }
    return name;
}

}  // namespace

QString privateTempRoot() {
    QString& path = rootPath();
    if (!path.isEmpty() && QDir(path).exists()) {
        return path;
    }
    // Cleared first, so that the caller gets an empty path, not the vanished folder, when all 16
    // attempts fail.
    path.clear();
    const QDir temp = QDir::temp();
    // A name that is taken (by anyone) is never reused: try a fresh one.
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString candidate = temp.filePath(randomName());
        if (createPrivateFolder(candidate)) {
            path = candidate;
            break;
        }
    }
    return path;
}

QString privateTempPath(const QString& name) {
    const QString root = privateTempRoot();
    return root.isEmpty() ? QString() : QDir(root).filePath(name);
}

void removePrivateTempRoot() {
    QString& path = rootPath();
    if (!path.isEmpty()) {
        QDir(path).removeRecursively();
        path.clear();
    }
}

}  // namespace kivrel
