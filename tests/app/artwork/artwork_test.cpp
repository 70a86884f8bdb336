#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QStandardPaths>
#include <QTest>
#include <QtEndian>
#include <algorithm>

#include "artwork/icon_container.h"
#include "artwork/image_difference.h"
#include "artwork/mascot.h"
#include "artwork/type_icon.h"

#ifndef _WIN32
#include <sys/resource.h>

#include <csignal>
#endif

using namespace kivrel;

namespace {

const QColor kDarkBrown(45, 32, 8);
const QColor kAmber(255, 195, 11);
const QColor kLabelOutline(255, 249, 232);

// Colour of the pixel whose centre is nearest to the design-grid point (on a 256 pixel picture the
// grid and the pixels coincide).
QColor at(const QImage& image, double x, double y) {
    return image.pixelColor(int(x), int(y));
}

bool near(const QColor& a, const QColor& b, int tolerance = 3) {
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance &&
           qAbs(a.blue() - b.blue()) <= tolerance && qAbs(a.alpha() - b.alpha()) <= tolerance;
}

QString describe(const QColor& c) {
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

// Height in pixels of the amber (label text) pixels inside the label plate of a 256 document icon.
int labelTextHeight(const QString& ext) {
    const QImage image = typeIconPixmap(256, ext).toImage();
    int top = 256, bottom = -1;
    for (int y = 186; y < 246; ++y)
        for (int x = 44; x < 212; ++x)
            if (near(image.pixelColor(x, y), kAmber, 40)) {
                top = qMin(top, y);
                bottom = qMax(bottom, y);
            }
    return bottom - top + 1;
}

quint16 u16(const QByteArray& bytes, int offset) {
    return qFromLittleEndian<quint16>(bytes.constData() + offset);
}

quint32 u32(const QByteArray& bytes, int offset) {
    return qFromLittleEndian<quint32>(bytes.constData() + offset);
}

QByteArray pngOf(const QPixmap& pixmap) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    pixmap.toImage().save(&buffer, "PNG");
    return bytes;
}

// The icon file of one picture per size, built here from the container layout on its own.
QByteArray expectedIconFile(const std::function<QPixmap(int)>& picture) {
    const int sizes[] = {16, 24, 32, 48, 256};
    QList<QByteArray> pngs;
    for (const int size : sizes)
        pngs.append(pngOf(picture(size)));
    QByteArray out;
    auto put16 = [&](quint16 v) { out.append(char(v & 0xFF)).append(char(v >> 8)); };
    auto put32 = [&](quint32 v) { put16(quint16(v & 0xFFFF)), put16(quint16(v >> 16)); };
    put16(0);
    put16(1);
    put16(5);
    quint32 offset = 86;
    for (int i = 0; i < 5; ++i) {
        out.append(char(sizes[i] == 256 ? 0 : sizes[i])).append(char(sizes[i] == 256 ? 0 : sizes[i]));
        out.append('\0').append('\0');
        put16(1);
        put16(32);
        put32(quint32(pngs[i].size()));
        put32(offset);
        offset += quint32(pngs[i].size());
    }
    for (const QByteArray& png : pngs)
        out.append(png);
    return out;
}

QString iconFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/icons");
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class ArtworkTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        QApplication::setApplicationName(QStringLiteral("Kivrel"));
        QDir(iconFolder()).removeRecursively();
    }

    void cleanupTestCase() { QDir(iconFolder()).removeRecursively(); }

    void mascotAtDesignGridPoints_data() {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<QColor>("colour");
        const QColor transparent(0, 0, 0, 0);
        QTest::newRow("body, left of the eyes") << 80.0 << 130.0 << kAmber;
        QTest::newRow("body between the stripes") << 128.0 << 182.0 << kAmber;
        QTest::newRow("body below the lower stripe") << 128.0 << 222.0 << kAmber;
        QTest::newRow("upper stripe") << 128.0 << 159.0 << kDarkBrown;
        QTest::newRow("lower stripe") << 128.0 << 205.0 << kDarkBrown;
        QTest::newRow("stripe clipped to the body") << 41.0 << 159.0 << transparent;
        QTest::newRow("body outline, left") << 48.0 << 156.0 << kDarkBrown;
        QTest::newRow("body outline, bottom") << 128.0 << 230.0 << kDarkBrown;
        QTest::newRow("left eye") << 104.0 << 124.0 << kDarkBrown;
        QTest::newRow("right eye") << 152.0 << 124.0 << kDarkBrown;
        QTest::newRow("left highlight") << 107.0 << 113.0 << QColor(Qt::white);
        QTest::newRow("right highlight") << 155.0 << 113.0 << QColor(Qt::white);
        QTest::newRow("left antenna tip") << 90.0 << 52.0 << kDarkBrown;
        QTest::newRow("right antenna tip") << 166.0 << 52.0 << kDarkBrown;
        QTest::newRow("smile, lowest point") << 128.0 << 137.0 << kDarkBrown;
        QTest::newRow("left wing, outer half") << 56.0 << 93.0 << QColor(199, 228, 255, 205);
        QTest::newRow("right wing, outer half") << 200.0 << 93.0 << QColor(199, 228, 255, 205);
        QTest::newRow("corner") << 2.0 << 2.0 << transparent;
        QTest::newRow("between the antennae") << 128.0 << 50.0 << transparent;
    }

    void mascotAtDesignGridPoints() {
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(QColor, colour);
        const QImage image = mascotPixmap(256).toImage();
        QCOMPARE(image.size(), QSize(256, 256));
        const QColor got = at(image, x, y);
        if (colour.alpha() == 0)
            QCOMPARE(got.alpha(), 0);
        else
            QVERIFY2(near(got, colour), qPrintable(describe(got)));
    }

    void mascotScalesWithTheGrid() {
        // The same points at half the size.
        const QImage image = mascotPixmap(128).toImage();
        QVERIFY(near(at(image, 64, 91), kAmber));
        QVERIFY(near(at(image, 64, 79.5), kDarkBrown));
        QCOMPARE(at(image, 1, 1).alpha(), 0);
    }

    void animation() {
        const QImage still = mascotPixmap(132).toImage();
        // Both sines are 0 at the ends of a phase (up to rounding).
        QCOMPARE(mascotFrame(132, 0).toImage(), still);
        QVERIFY(largestDifference(mascotFrame(132, 1).toImage(), still) <= 2);
        // A quarter phase: bobbed down by 10 grid units, wings turned by 14 degrees.
        const QImage quarter = mascotFrame(256, 0.25).toImage();
        QVERIFY(near(at(quarter, 90, 150), kAmber));      // above the moved upper stripe
        QVERIFY(near(at(quarter, 90, 178), kDarkBrown));  // inside it
        QVERIFY(near(at(mascotPixmap(256).toImage(), 90, 178), kAmber));
    }

    void appIconSizes() {
        const QList<QSize> sizes = appIcon().availableSizes();
        QCOMPARE(sizes,
                 (QList<QSize>{{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}, {128, 128}, {256, 256}}));
        QCOMPARE(appIcon().pixmap(48).toImage(), mascotPixmap(48).toImage());
    }

    void documentIconLabelPlate() {
        const QImage image = typeIconPixmap(256, QStringLiteral("zip")).toImage();
        QVERIFY(near(at(image, 60, 200), kDarkBrown));      // plate, left of the text
        QVERIFY(near(at(image, 200, 235), kDarkBrown));     // plate, right of the text
        QVERIFY(near(at(image, 40, 216), kLabelOutline));   // outline, left edge
        QVERIFY(near(at(image, 128, 249), kLabelOutline));  // outline, bottom edge
        QVERIFY(near(at(image, 128, 159), kDarkBrown));     // the mascot above the plate
        QVERIFY(near(at(image, 80, 130), kAmber));
        QVERIFY(labelTextHeight(QStringLiteral("zip")) > 20);  // the text is drawn in amber
    }

    void labelSizes_data() {
        // Each extension beside a shorter one of the same letters: with fewer than three characters
        // the label is drawn at 60 pixels, else at 52, so the same glyphs stand 52/60 as tall.
        QTest::addColumn<QString>("ext");
        QTest::addColumn<QString>("shorter");
        QTest::newRow("7z") << "7zz"
                            << "7z";
        QTest::newRow("zip") << "zip"
                             << "zi";
        QTest::newRow("001") << "001"
                             << "01";
    }

    void labelSizes() {
        QFETCH(QString, ext);
        QFETCH(QString, shorter);
        const double ratio = double(labelTextHeight(ext)) / labelTextHeight(shorter);
        QVERIFY2(ratio > 0.82 && ratio < 0.91, qPrintable(QString::number(ratio)));
    }

    void labelIsUpperCased() {
        // Upper-cased: "zip" and "ZIP" are one picture.
        QCOMPARE(typeIconPixmap(48, QStringLiteral("zip")).toImage(),
                 typeIconPixmap(48, QStringLiteral("ZIP")).toImage());
    }

    void containerLayoutOfTheAppIcon() {
        const QByteArray file = appIconFile();
        QCOMPARE(file, expectedIconFile([](int size) { return mascotPixmap(size); }));
        QCOMPARE(u16(file, 4), 5);
        QCOMPARE(quint8(file[6 + 16 * 4]), quint8(0));  // 256 is stored as 0
        QCOMPARE(u32(file, 18), 86u);
    }

    void documentIconFileByteForByte() {
        const QString path = typeIconFile(QStringLiteral("ZIP"));
        QVERIFY(!path.isEmpty());
        QCOMPARE(path, QDir::toNativeSeparators(iconFolder() + QStringLiteral("/zip-g3.ico")));
        QVERIFY(path.contains(QStringLiteral("Kivrel")));
        const QByteArray file = readAll(path);
        QCOMPARE(file,
                 expectedIconFile([](int size) { return typeIconPixmap(size, QStringLiteral("zip")); }));

        // Each image reads back as a PNG of its size.
        for (int i = 0; i < 5; ++i) {
            const QByteArray png = file.mid(int(u32(file, 18 + 16 * i)), int(u32(file, 14 + 16 * i)));
            QVERIFY(png.startsWith("\x89PNG\r\n\x1a\n"));
            const int side = quint8(file[6 + 16 * i]) == 0 ? 256 : quint8(file[6 + 16 * i]);
            QCOMPARE(QImage::fromData(png, "PNG").size(), QSize(side, side));
        }
        // Nothing but the finished file is left in the folder.
        QCOMPARE(QDir(iconFolder()).entryList(QDir::Files), QStringList{QStringLiteral("zip-g3.ico")});
    }

    void existingIconIsReusedUnchanged() {
        const QString path = typeIconFile(QStringLiteral("7z"));
        QVERIFY(!path.isEmpty());
        QFile planted(path);
        QVERIFY(planted.open(QIODevice::WriteOnly | QIODevice::Truncate));
        planted.write("planted");
        planted.close();
        QCOMPARE(typeIconFile(QStringLiteral("7Z")), path);
        QCOMPARE(readAll(path), QByteArray("planted"));
    }

    void unwritableCacheGivesNoPath() {
        // A file where the folder should be.
        QDir(iconFolder()).removeRecursively();
        QDir().mkpath(QFileInfo(iconFolder()).path());
        QFile blocker(iconFolder());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QCOMPARE(typeIconFile(QStringLiteral("zip")), QString());
        QVERIFY(QFile::remove(iconFolder()));
    }

#ifndef _WIN32
    void interruptedWriteLeavesNoIcon() {
        // A write that breaks off after a few bytes (as when the disk fills up or the program dies)
        // must leave no icon file behind that later runs would take for a finished one.
        QDir(iconFolder()).removeRecursively();
        QVERIFY(QDir().mkpath(iconFolder()));
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit before{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &before), 0);
        rlimit small = before;
        small.rlim_cur = 200;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        const QString failed = typeIconFile(QStringLiteral("tar"));
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &before), 0);
        QCOMPARE(failed, QString());
        QCOMPARE(QDir(iconFolder()).entryList(QDir::Files), QStringList());

        const QString path = typeIconFile(QStringLiteral("tar"));
        QVERIFY(!path.isEmpty());
        QCOMPARE(readAll(path),
                 expectedIconFile([](int size) { return typeIconPixmap(size, QStringLiteral("tar")); }));
    }
#endif
};

QTEST_MAIN(ArtworkTest)
#include "artwork_test.moc"
