#include "platform/native_path.h"

#include <QRegularExpression>

namespace kivrel::platform {

std::filesystem::path nativePath(const QString& path) {
#ifdef _WIN32
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(path.toStdString());
#endif
}

QString withBackslashedDrivePaths(const QString& message) {
    static const QRegularExpression drivePath(QStringLiteral(R"([A-Za-z]:/[^\n\]"']*)"));
    QString text = message;
    qsizetype from = 0;
    for (;;) {
        const QRegularExpressionMatch match = drivePath.match(text, from);
        if (!match.hasMatch())
            return text;
        // A letter inside a word ("cannot:/x") is no drive.
        if (match.capturedStart() > 0 && text.at(match.capturedStart() - 1).isLetterOrNumber()) {
            from = match.capturedStart() + 1;
            continue;
        }
        QString path = match.captured();
        path.replace(QLatin1Char('/'), QLatin1Char('\\'));
        text.replace(match.capturedStart(), match.capturedLength(), path);
        from = match.capturedEnd();
    }
}

QString withNativePaths(const QString& message) {
#ifdef _WIN32
    return withBackslashedDrivePaths(message);
#else
    return message;
#endif
}

}  // namespace kivrel::platform
