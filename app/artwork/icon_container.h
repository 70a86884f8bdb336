// The icon file written to disk: the Windows ICO layout holding five PNG images (16, 24, 32, 48 and
// 256 pixels, in this order), all numbers little-endian.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <array>
#include <functional>

namespace kivrel::artwork {

inline constexpr std::array<int, 5> kIconFileSizes{16, 24, 32, 48, 256};

// A complete PNG file as Qt's PNG writer makes it with default quality.
QByteArray pngBytes(const QImage& image);

// The container around already encoded images; sizes[i] is the pixel size of pngs[i].
QByteArray iconContainer(const QList<int>& sizes, const QList<QByteArray>& pngs);

// The container of the five sizes rendered by `render`.
QByteArray iconContainer(const std::function<QImage(int size)>& render);

// Writes a whole file under a temporary name in its folder and renames it into place, so the path
// never holds a partly written file; false (and nothing at the path) when any step fails.
bool saveIconFile(const QString& path, const QByteArray& bytes);

}  // namespace kivrel::artwork
