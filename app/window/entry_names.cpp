#include "window/entry_names.h"

#include <QCoreApplication>

#include "common/entry_name_check.h"

namespace kivrel {

namespace {

// "." and ".." would name the folder itself or its parent: such an entry could never be
// extracted under that name (and a trailing blank is dropped by Windows, so " .. " is "..").
bool isDotName(const QString& name) {
    const QString trimmed = name.trimmed();
    return trimmed == QLatin1String(".") || trimmed == QLatin1String("..");
}

QString dotRefusal() {
    return QCoreApplication::translate("MainWindow", "이름으로 . 이나 .. 은 쓸 수 없습니다.");
}

// The core's own rule for entry names on this system (on Windows: no device names such as
// "con.txt", none of < > " | ? *, no trailing dot or blank): what it would refuse later is refused
// before anything is written.
QString systemNameRefusal(const QString& name) {
    if (kiv::isAcceptedEntryName(name.toStdString())) {
        return {};
    }
    return QCoreApplication::translate("MainWindow", "이 이름은 이 시스템에서 파일 이름으로 쓸 수 없습니다.");
}

}  // namespace

QString folderNameRefusal(const QString& name) {
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name.contains(QLatin1Char(':'))) {
        return QCoreApplication::translate("MainWindow", "폴더 이름에 / \\ : 는 쓸 수 없습니다.");
    }
    if (isDotName(name)) {
        return dotRefusal();
    }
    return systemNameRefusal(name);
}

QString renameRefusal(const QString& answer) {
    if (answer.contains(QLatin1Char('/')) || answer.contains(QLatin1Char('\\'))) {
        return QCoreApplication::translate("MainWindow", "이름에 경로 구분자를 쓸 수 없습니다.");
    }
    // On Windows a ':' opens an alternate data stream: the entry could never be extracted as a file
    // of that name.
    if (answer.contains(QLatin1Char(':'))) {
        return QCoreApplication::translate("MainWindow", "이름에 : 는 쓸 수 없습니다.");
    }
    if (isDotName(answer)) {
        return dotRefusal();
    }
    return systemNameRefusal(answer);
}

QString parentPath(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash);
}

QString baseName(const QString& path) {
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString childPath(const QString& folder, const QString& name) {
    return folder.isEmpty() ? name : folder + QLatin1Char('/') + name;
}

}  // namespace kivrel
