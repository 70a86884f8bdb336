// The progress dialog, the new-archive dialog and the installer dialog in both themes and in each language,
// as drawn. With KIVREL_SCREENSHOT_DIR set, each picture is also saved there (to be looked at; they are not
// compared with stored ones).
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTranslator>

#include "appearance/language.h"
#include "appearance/settings.h"
#include "appearance/theme.h"
#include "dialogs/compress_dialog.h"
#include "dialogs/sfx_dialog.h"
#include "jobs/task_dialog.h"

using namespace kivrel;

namespace {

constexpr quint64 kMiB = 1048576;

// Shows the widget, gives the event loop 50 ms to lay it out and paint, grabs it and hides it
// again. Later checks that need a visible widget must therefore show it once more. Saving is a
// side output: with the variable unset or empty nothing is written, and the result of the save
// does not reach the caller.
QImage picture(QWidget& widget, const QString& name) {
    widget.show();
    QTest::qWait(50);
    const QImage image = widget.grab().toImage();
    const QString folder = qEnvironmentVariable("KIVREL_SCREENSHOT_DIR");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        image.save(QDir(folder).filePath(name + QStringLiteral(".png")));
    }
    widget.hide();
    return image;
}

// Compares each channel on its own, limits included, and ignores alpha. With the default of 6, a
// background of (251, 248, 239) accepts a red from 245 to 255.
bool near(QRgb a, const QColor& b, int tolerance = 6) {
    return qAbs(qRed(a) - b.red()) <= tolerance && qAbs(qGreen(a) - b.green()) <= tolerance &&
           qAbs(qBlue(a) - b.blue()) <= tolerance;
}

// Drops the alpha byte and pads to six digits: 0xFF262007 becomes "#262007".
QString describe(QRgb c) {
    return QStringLiteral("#%1").arg(c & 0xFFFFFF, 6, 16, QLatin1Char('0'));
}

// Whether the dialog's Ok button holds its text in bold inside the sheet's padding of 18 pixels a
// side, as the style sheets draw a default button.
bool boldTextFits(QWidget& dialog, QString* why) {
    QPushButton* ok = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    QFont bold = ok->font();
    bold.setWeight(QFont::Bold);
    // Measured in bold, whatever weight the widget's own font reports, because the sheet draws a
    // default button bold. A text of 60 pixels needs a button of at least 60 + 2 * 18 = 96.
    const int textWidth = QFontMetrics(bold).horizontalAdvance(ok->text());
    *why = QStringLiteral("%1: width %2, text %3").arg(ok->text()).arg(ok->width()).arg(textWidth);
    return ok->isDefault() && ok->width() >= textWidth + 2 * 18;
}

// Whether the picture holds the caret's colour inside the rectangle (in widget coordinates of w,
// which lies inside dialog).
bool caretDrawn(const QImage& picture, QWidget& dialog, QWidget* w, const QRect& area, const QColor& caret) {
    // Moves the area into the dialog's coordinates, which are also the picture's as long as one
    // widget unit is one image pixel.
    const QRect inDialog(w->mapTo(&dialog, area.topLeft()), area.size());
    // bottom() and right() are the last row and column inside the rectangle, hence the <=; an
    // empty area runs no step and gives false.
    for (int y = inDialog.top(); y <= inDialog.bottom(); ++y)
        for (int x = inDialog.left(); x <= inDialog.right(); ++x)
            if (near(picture.pixel(x, y), caret, 24))
                return true;
    return false;
}

// Every combo box of the dialog shows the caret in its drop-down part, and every spin box shows it
// on both step buttons, which step the value.
void checkArrows(QWidget& dialog, const QImage& picture, const QColor& caret) {
    for (auto* combo : dialog.findChildren<QComboBox*>()) {
        QStyleOptionComboBox option;
        option.initFrom(combo);
        // initFrom fills only the general state such as rectangle and palette; whether the box is
        // editable has to be added by hand, as a style may place the arrow by it.
        option.editable = combo->isEditable();
        const QRect arrow =
            combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, combo);
        QVERIFY2(caretDrawn(picture, dialog, combo, arrow, caret), qPrintable(combo->objectName()));
    }
    for (auto* spin : dialog.findChildren<QSpinBox*>()) {
        QStyleOptionSpinBox option;
        option.initFrom(spin);
        option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown | QStyle::SC_SpinBoxFrame;
        option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
        const QRect up =
            spin->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, spin);
        const QRect down =
            spin->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxDown, spin);
        // Two separate areas are required first, since one caret in a shared area could otherwise
        // satisfy both checks below.
        QVERIFY2(!up.isEmpty() && !down.isEmpty() && !up.intersects(down), qPrintable(spin->objectName()));
        QVERIFY2(caretDrawn(picture, dialog, spin, up, caret), qPrintable(spin->objectName()));
        QVERIFY2(caretDrawn(picture, dialog, spin, down, caret), qPrintable(spin->objectName()));
        const int value = spin->value();
        // One above the minimum leaves room for a step either way: with a minimum of 0 the value
        // goes 1, 2, 1. The range must reach at least minimum + 2, and the single step must be 1.
        spin->setValue(spin->minimum() + 1);
        QTest::mouseClick(spin, Qt::LeftButton, {}, up.center());
        QCOMPARE(spin->value(), spin->minimum() + 2);
        QTest::mouseClick(spin, Qt::LeftButton, {}, down.center());
        QCOMPARE(spin->value(), spin->minimum() + 1);
        // Restores the dialog's own value, so that pictures taken afterwards are not changed by
        // the clicks.
        spin->setValue(value);
    }
}

}  // namespace

class LookTest : public QObject {
    Q_OBJECT

  private slots:
    void cleanupTestCase() { appSettings().clear(); }

    // Two themes times three languages: background and caret colour follow the theme, the texts
    // follow the language.
    void themes_data() {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QColor>("dialogBackground");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("installerTitle");
        QTest::addColumn<QColor>("caret");
        QTest::addColumn<QString>("yes");
        QTest::addColumn<QString>("no");
        const QColor light(0xFB, 0xF8, 0xEF), dark(0x26, 0x20, 0x07);
        const QColor lightCaret(0x8A, 0x7A, 0x4A), darkCaret(0xC9, 0xB9, 0x8A);
        QTest::newRow("light ko") << "light" << light << "ko"
                                  << "새 압축"
                                  << "설치 프로그램 만들기" << lightCaret << "예(&Y)"
                                  << "아니요(&N)";
        QTest::newRow("dark ko") << "dark" << dark << "ko"
                                 << "새 압축"
                                 << "설치 프로그램 만들기" << darkCaret << "예(&Y)"
                                 << "아니요(&N)";
        QTest::newRow("light en") << "light" << light << "en"
                                  << "New Archive"
                                  << "Create Installer" << lightCaret << "&Yes"
                                  << "&No";
        QTest::newRow("dark en") << "dark" << dark << "en"
                                 << "New Archive"
                                 << "Create Installer" << darkCaret << "&Yes"
                                 << "&No";
        QTest::newRow("light ja") << "light" << light << "ja"
                                  << "新規圧縮"
                                  << "インストーラーの作成" << lightCaret << "はい(&Y)"
                                  << "いいえ(&N)";
        QTest::newRow("dark ja") << "dark" << dark << "ja"
                                 << "新規圧縮"
                                 << "インストーラーの作成" << darkCaret << "はい(&Y)"
                                 << "いいえ(&N)";
    }

    void themes() {
        QFETCH(QString, theme);
        QFETCH(QColor, dialogBackground);
        QFETCH(QString, language);
        QFETCH(QString, title);
        QFETCH(QString, installerTitle);
        QFETCH(QColor, caret);
        QFETCH(QString, yes);
        QFETCH(QString, no);
        // The theme has to be stored before applyAppearance, which takes it from the settings.
        appSettings().setValue(settings_key::theme, theme);
        applyAppearance(qApp);
        // Both translators are installed before the first dialog is built, so its texts are looked
        // up in the row's language. The load results are ignored: where a language has no file,
        // the empty translator finds nothing and the source text stays. A QTranslator removes
        // itself from the application when it is destroyed, so the next row starts without these
        // two.
        QTranslator translator;
        loadTranslation(translator, language);
        QCoreApplication::installTranslator(&translator);
        QTranslator qtTranslator;
        loadQtTranslation(qtTranslator, language);
        QCoreApplication::installTranslator(&qtTranslator);
        // Part of each file name, for example "progress-dark-ko.png".
        const QString shot = theme + QLatin1Char('-') + language;

        TaskDialog progress(QStringLiteral("압축 중"), nullptr);
        // Emitting the dialog's signal directly makes a running job unnecessary; 300 of 1000 MiB
        // is 30%.
        emit progress.progressed(300 * kMiB, 1000 * kMiB);
        const QImage progressPicture = picture(progress, QStringLiteral("progress-") + shot);
        QVERIFY2(near(progressPicture.pixel(3, 3), dialogBackground),
                 qPrintable(describe(progressPicture.pixel(3, 3))));
        // The bar's chunk is amber in both themes: the left end of a 30% bar.
        auto* bar = progress.findChild<QProgressBar*>();
        // A tenth of the width lies well inside the filled part: in a bar 400 pixels wide, 40 is
        // sampled and the chunk reaches about 120.
        const QPoint chunk = bar->mapTo(&progress, QPoint(bar->width() / 10, bar->height() / 2));
        const QRgb chunkColour = progressPicture.pixel(chunk);
        // Wide limits instead of one exact colour, yet neither dialog background passes: the light
        // one (251, 248, 239) fails on blue, the dark one (38, 32, 7) on red.
        QVERIFY2(qRed(chunkColour) > 230 && qGreen(chunkColour) > 160 && qBlue(chunkColour) < 100,
                 qPrintable(describe(chunkColour)));

        CompressDialog compress({QStringLiteral("C:/data/photos"), QStringLiteral("C:/data/a.txt")}, nullptr);
        QCOMPARE(compress.windowTitle(), title);
        const QImage compressPicture = picture(compress, QStringLiteral("compress-") + shot);
        QVERIFY2(near(compressPicture.pixel(3, 3), dialogBackground),
                 qPrintable(describe(compressPicture.pixel(3, 3))));
        // The default button (Compress) has the amber gradient in both themes.
        QPushButton* ok = compress.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        // A point 6 pixels from the left edge is inside the button's padding of 18, so the sample
        // does not hit a letter.
        const QRgb okColour = compressPicture.pixel(ok->mapTo(&compress, QPoint(6, ok->height() / 2)));
        QVERIFY2(qRed(okColour) > 230 && qGreen(okColour) > 160 && qBlue(okColour) < 100,
                 qPrintable(describe(okColour)));
        QString why;
        // picture hid the dialog; the clicks in checkArrows go to a visible one, while the caret
        // search still uses the earlier picture.
        compress.show();
        QVERIFY2(boldTextFits(compress, &why), qPrintable(why));
        checkArrows(compress, compressPicture, caret);
        compress.hide();

        // The installer dialog in both of its modes.
        SfxDialog installer(QStringLiteral("C:/work/app.kiv"), nullptr);
        QCOMPARE(installer.windowTitle(), installerTitle);
        const QImage singlePicture = picture(installer, QStringLiteral("installer-single-") + shot);
        QVERIFY2(near(singlePicture.pixel(3, 3), dialogBackground),
                 qPrintable(describe(singlePicture.pixel(3, 3))));
        // Longer translations widen the dialog instead of cutting the mode buttons' texts.
        for (auto* mode : installer.findChildren<QRadioButton*>())
            QVERIFY2(mode->width() >= mode->sizeHint().width(), qPrintable(mode->text()));
        installer.show();
        QVERIFY2(boldTextFits(installer, &why), qPrintable(why));
        checkArrows(installer, singlePicture, caret);
        installer.hide();
        // Switches to the second mode through the button's object name. The returned picture is
        // dropped: this view is drawn, and saved if asked for, but no pixel is checked.
        installer.findChild<QRadioButton*>(QStringLiteral("webRadio"))->setChecked(true);
        picture(installer, QStringLiteral("installer-web-") + shot);

        // A question with Qt's standard buttons, in the language of the run.
        QMessageBox question(QMessageBox::Question, QStringLiteral("키브렌"),
                             QStringLiteral("C:\\data\\photos.kiv\n파일이 이미 있습니다. 바꾸시겠습니까?"),
                             QMessageBox::Yes | QMessageBox::No);
        picture(question, QStringLiteral("question-") + shot);
        // For ko and ja these texts come from Qt's catalogue, for en from the English texts built
        // into Qt.
        QCOMPARE(question.button(QMessageBox::Yes)->text(), yes);
        QCOMPARE(question.button(QMessageBox::No)->text(), no);
    }
};

QTEST_MAIN(LookTest)
#include "look_test.moc"
