#include "artwork/icon_container.h"

#include <QBuffer>
#include <QSaveFile>

namespace kivrel::artwork {

namespace {

void putU16(QByteArray& out, quint32 value) {
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
}

void putU32(QByteArray& out, quint32 value) {
    putU16(out, value & 0xFFFF);
    putU16(out, value >> 16);
}

}  // namespace

QByteArray pngBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray iconContainer(const QList<int>& sizes, const QList<QByteArray>& pngs) {
    constexpr quint32 kHeaderBytes = 6;
    constexpr quint32 kEntryBytes = 16;
    QByteArray out;
    putU16(out, 0);  // reserved
    putU16(out, 1);  // type: icon
    putU16(out, quint32(pngs.size()));
    quint32 offset = kHeaderBytes + kEntryBytes * quint32(pngs.size());
    for (qsizetype i = 0; i < pngs.size(); ++i) {
        const char side = char(sizes[i] % 256);  // 256 is stored as 0
        out.append(side);
        out.append(side);
        out.append('\0');  // colour count
        out.append('\0');  // reserved
        putU16(out, 1);    // colour planes
        putU16(out, 32);   // bits per pixel
        putU32(out, quint32(pngs[i].size()));
        putU32(out, offset);
        offset += quint32(pngs[i].size());
    }
    for (const QByteArray& png : pngs)
        out.append(png);
    return out;
}

QByteArray iconContainer(const std::function<QImage(int size)>& render) {
    QList<int> sizes;
    QList<QByteArray> pngs;
    for (const int size : kIconFileSizes) {
        sizes.append(size);
        pngs.append(pngBytes(render(size)));
    }
    return iconContainer(sizes, pngs);
}

bool saveIconFile(const QString& path, const QByteArray& bytes) {
    // Unbuffered, so a short write (a full disk, a size limit) shows in write()'s count: a buffered
    // QSaveFile would commit the part that fit.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        file.commit();  // removes the temporary file
        return false;
    }
    return file.commit();
}

}  // namespace kivrel::artwork
