// The Windows programs carry the application icon as icon group 1, made from the painted artwork at
// build time: five images, 16 to 256 pixels, each the still mascot of its size.
#include <windows.h>

#include <QImage>
#include <QTest>
#include <algorithm>

#include "artwork/mascot.h"

namespace {

#pragma pack(push, 2)
struct GroupHeader {
    WORD reserved;
    WORD type;
    WORD count;
};
struct GroupEntry {
    BYTE width;
    BYTE height;
    BYTE colourCount;
    BYTE reserved;
    WORD planes;
    WORD bitCount;
    DWORD bytes;
    WORD id;
};
#pragma pack(pop)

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

int largestDifference(const QImage& a, const QImage& b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max({largest, qAbs(qRed(p) - qRed(q)), qAbs(qGreen(p) - qGreen(q)),
                                qAbs(qBlue(p) - qBlue(q)), qAbs(qAlpha(p) - qAlpha(q))});
        }
    return largest;
}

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
        const QByteArray group = file.bytes(RT_GROUP_ICON, 1);
        QVERIFY(group.size() >= int(sizeof(GroupHeader)));
        const auto* header = reinterpret_cast<const GroupHeader*>(group.constData());
        QCOMPARE(header->type, WORD(1));
        QCOMPARE(header->count, WORD(5));
        QCOMPARE(group.size(), int(sizeof(GroupHeader) + 5 * sizeof(GroupEntry)));
        const auto* entries = reinterpret_cast<const GroupEntry*>(group.constData() + sizeof(GroupHeader));
        const int sizes[] = {16, 24, 32, 48, 256};
        for (int i = 0; i < 5; ++i) {
            const int size = sizes[i];
            QCOMPARE(int(entries[i].width), size % 256);
            QCOMPARE(int(entries[i].height), size % 256);
            QCOMPARE(entries[i].bitCount, WORD(32));
            const QByteArray png = file.bytes(RT_ICON, entries[i].id);
            QCOMPARE(png.size(), int(entries[i].bytes));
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
