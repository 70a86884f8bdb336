// The Windows programs carry the application icon as icon group 1, made from the painted artwork at
// build time: five images, 16 to 256 pixels, each the still mascot of its size.
#include <windows.h>

#include <QImage>
#include <QTest>
#include <QtEndian>

#include "artwork/image_difference.h"
#include "artwork/mascot.h"

namespace {

// A program's resources, read as data (nothing of it runs).
class ResourceFile {
  public:
    explicit ResourceFile(const wchar_t* path)
        : module(LoadLibraryExW(path, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE)) {}
    ~ResourceFile() {
        if (module)
            FreeLibrary(module);
    }
    ResourceFile(const ResourceFile&) = delete;
    ResourceFile& operator=(const ResourceFile&) = delete;

    bool isOpen() const { return module != nullptr; }

    QByteArray bytes(const wchar_t* type, int id) const {
        HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), type);
        if (!found)
            return {};
        HGLOBAL loaded = LoadResource(module, found);
        const void* data = loaded ? LockResource(loaded) : nullptr;
        return data ? QByteArray(static_cast<const char*>(data), int(SizeofResource(module, found)))
                    : QByteArray();
    }

  private:
    HMODULE module;
};

}  // namespace

class ProgramIconTest : public QObject {
    Q_OBJECT

  private slots:
    void iconGroup_data() {
        QTest::addColumn<QString>("program");
        QTest::newRow("Kivrel.exe") << QStringLiteral(KIVREL_PROGRAM);
        QTest::newRow("kiv.exe") << QStringLiteral(KIV_CONSOLE_PROGRAM);
    }

    void iconGroup() {
        QFETCH(QString, program);
        const ResourceFile file(reinterpret_cast<const wchar_t*>(program.utf16()));
        QVERIFY2(file.isOpen(), qPrintable(program));
        // The group: reserved, type 1, count, then 14 bytes per image (width, height, colours,
        // reserved, planes, bits per pixel, byte length, resource id).
        const QByteArray group = file.bytes(RT_GROUP_ICON, 1);
        const auto u16 = [&](int offset) { return qFromLittleEndian<quint16>(group.constData() + offset); };
        QCOMPARE(group.size(), 6 + 5 * 14);
        QCOMPARE(u16(2), quint16(1));
        QCOMPARE(u16(4), quint16(5));
        const int sizes[] = {16, 24, 32, 48, 256};
        for (int i = 0; i < 5; ++i) {
            const int size = sizes[i];
            const int entry = 6 + 14 * i;
            QCOMPARE(int(quint8(group[entry])), size % 256);
            QCOMPARE(int(quint8(group[entry + 1])), size % 256);
            QCOMPARE(u16(entry + 6), quint16(32));
            const QByteArray png = file.bytes(RT_ICON, u16(entry + 12));
            QCOMPARE(png.size(), int(qFromLittleEndian<quint32>(group.constData() + entry + 8)));
            QVERIFY(png.startsWith("\x89PNG"));
            const QImage image = QImage::fromData(png, "PNG").convertToFormat(QImage::Format_ARGB32);
            QCOMPARE(image.size(), QSize(size, size));
            const QImage drawn = kivrel::mascotPixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
            QVERIFY2(largestDifference(image, drawn) <= 2, qPrintable(QString::number(size)));
        }
    }
};

QTEST_MAIN(ProgramIconTest)
#include "program_icon_test.moc"
