/*
 * Decides, from strings and addresses alone, what the updater may offer, save and fetch.
 */
#include "update/version_order.h"

#include <QStringList>
#include <algorithm>

namespace kivrel {

bool isNewerVersion(const QString& remote, const QString& current) {
    const QStringList a = remote.split(QLatin1Char('.'));
    const QStringList b = current.split(QLatin1Char('.'));
    const auto part = [](const QStringList& parts, qsizetype i) {
        return i < parts.size() ? parts[i].toInt() : 0;  // toInt gives 0 for non-numeric text
    };
    // Runs to the longer length so that extra parts count: 1.2 against 1.2.1 ties twice, then 0
    // against 1 gives false. Equal versions reach the end and are not newer.
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        const int x = part(a, i);
        const int y = part(b, i);
        if (x != y) {
            return x > y;
        }
    }
    return false;
}

QString updateFileName(const QString& suggested) {
    const bool plain = !suggested.isEmpty() && !suggested.contains(QLatin1Char('/')) &&
                       !suggested.contains(QLatin1Char('\\')) && !suggested.contains(QLatin1Char(':')) &&
                       suggested != QStringLiteral(".") && suggested != QStringLiteral("..");
    return plain ? suggested : QStringLiteral("Kivrel-update.exe");
}

bool isSecureUpdateUrl(const QUrl& url) {
    // QUrl lower-cases the scheme while parsing, so "HTTPS" passes too. The host test rejects an
    // address that has a scheme but names no server.
    return url.isValid() && url.scheme() == QStringLiteral("https") && !url.host().isEmpty();
}

}  // namespace kivrel
