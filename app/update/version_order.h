// The rules of the update check that need no network: which version is newer, which file name a
// server may choose, which addresses are taken at all. Pure, any thread.
#pragma once

#include <QString>
#include <QUrl>

namespace kivrel {

// Dotted decimal versions compared part by part; a missing or non-numeric part counts as 0, so
// 1.0.10 is newer than 1.0.9 and 1.0 equals 1.0.0.
bool isNewerVersion(const QString& remote, const QString& current);

// The server's file name when it is a plain name (not empty, no / \ :, not "." or ".."), else
// "Kivrel-update.exe".
QString updateFileName(const QString& suggested);

// Only HTTPS: the check starts what it downloads, so neither the answer nor the program may come
// over a channel that anyone on the way could change, nor from a local file.
bool isSecureUpdateUrl(const QUrl& url);

}  // namespace kivrel
