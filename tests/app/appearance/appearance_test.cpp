/*
 * Checks how saved settings, the system's state and an environment variable decide the program's
 * theme, language, style sheet and font. The cases share one persistent settings store, which is
 * emptied before each of them, so a case writes the keys it needs and then asks the function under
 * test. Data slots feed their tables row by row to the slot whose name they extend. Translators
 * and the default locale are global to the process, so the cases that change them undo it at their
 * end.
 */
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QMessageBox>
#include <QPalette>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTranslator>

#include "appearance/language.h"
#include "appearance/settings.h"
#include "appearance/style_sheets.h"
#include "appearance/theme.h"
#include "platform/system_theme.h"

using namespace kivrel;

namespace {

// Reads an expected text from the resources built into the test. A file that cannot be opened
// gives an empty string, so the comparison with a non-empty style sheet fails instead of passing
// unnoticed.
QString golden(const QString& name) {
    QFile file(QStringLiteral(":/golden/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// Makes the system ask for dark or light colours, the way each platform tells it.
void setSystemDark(bool dark) {
#ifdef _WIN32
    QSettings personalize(
        QStringLiteral(
            "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize"),
        QSettings::NativeFormat);
    // The value is inverted: it asks for light colours, so dark is written as 0. The sync after it
    // writes the value out before another reader looks.
    personalize.setValue(QStringLiteral("AppsUseLightTheme"), dark ? 0 : 1);
    personalize.sync();
#else
    // Starts from the current palette so that the other roles keep their colours; dark gives a
    // window of 30 under text of 240, light a window of 240 under text of 20.
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Window, dark ? QColor(30, 30, 30) : QColor(240, 240, 240));
    palette.setColor(QPalette::WindowText, dark ? QColor(240, 240, 240) : QColor(20, 20, 20));
    QApplication::setPalette(palette);
#endif
}

}  // namespace

class AppearanceTest : public QObject {
    Q_OBJECT

  private slots:
    // QtTest calls this before every test function and every data row, so a row that saves nothing
    // really sees an absent key.
    void init() { appSettings().clear(); }
    void cleanupTestCase() { appSettings().clear(); }

    void storeIsTheProgramsOwn() {
        // appSettings returns a QSettings by value; the type cannot be copied, so store is the
        // returned object itself.
        QSettings store = appSettings();
        QCOMPARE(store.organizationName(), QStringLiteral("Kivrel"));
        QCOMPARE(store.applicationName(), QStringLiteral("Kivrel"));
        QCOMPARE(store.format(), QSettings::NativeFormat);
        QCOMPARE(store.scope(), QSettings::UserScope);
    }

    void valueWrittenIsSeenByTheNextReader() {
        // Writer and reader are two separate temporaries; the first is gone before the second one
        // reads.
        appSettings().setValue(settings_key::theme, QStringLiteral("dark"));
        QCOMPARE(appSettings().value(settings_key::theme).toString(), QStringLiteral("dark"));
    }

    void themeDecision_data() {
        QTest::addColumn<QVariant>("saved");
        QTest::addColumn<bool>("systemDark");
        QTest::addColumn<bool>("dark");
        // An invalid QVariant means that the key is not written at all.
        QTest::newRow("absent, system light") << QVariant() << false << false;
        QTest::newRow("absent, system dark") << QVariant() << true << true;
        QTest::newRow("auto, system dark") << QVariant("auto") << true << true;
        QTest::newRow("dark, system light") << QVariant("dark") << false << true;
        QTest::newRow("light, system dark") << QVariant("light") << true << false;
        // Values are matched with their case. On a dark system "Dark" would give dark whether it
        // was recognised or not, so this row with a light system is the one that tells.
        QTest::newRow("Dark follows the system (light)") << QVariant("Dark") << false << false;
        QTest::newRow("Dark follows the system (dark)") << QVariant("Dark") << true << true;
        QTest::newRow("LIGHT follows the system") << QVariant("LIGHT") << true << true;
        QTest::newRow("unknown follows the system") << QVariant("sepia") << false << false;
    }

    void themeDecision() {
        QFETCH(QVariant, saved);
        QFETCH(bool, systemDark);
        QFETCH(bool, dark);
        if (saved.isValid())
            appSettings().setValue(settings_key::theme, saved);
        setSystemDark(systemDark);
        // Confirms that the simulated system state arrived before the decision built on it is
        // checked.
        QCOMPARE(platform::systemPrefersDark(), systemDark);
        QCOMPARE(isDarkTheme(), dark);
        // Leaves a light system for the next row or case.
        setSystemDark(false);
    }

    void languageDecision_data() {
        QTest::addColumn<QVariant>("saved");
        QTest::addColumn<QString>("language");
        // The expected code is taken from the machine that runs the test, for example "en" from
        // "en_US".
        const QString system = QLocale::system().name().left(2);
        QTest::newRow("absent: the system's") << QVariant() << system;
        QTest::newRow("auto: the system's") << QVariant("auto") << system;
        QTest::newRow("ko") << QVariant("ko") << "ko";
        QTest::newRow("en") << QVariant("en") << "en";
        QTest::newRow("ja") << QVariant("ja") << "ja";
        QTest::newRow("a code without a file is kept") << QVariant("pt") << "pt";
        // Compared with case too, so this value goes through unchanged instead of being replaced
        // by the system's language.
        QTest::newRow("Auto is a code, not auto") << QVariant("Auto") << "Auto";
    }

    void languageDecision() {
        QFETCH(QVariant, saved);
        QFETCH(QString, language);
        if (saved.isValid())
            appSettings().setValue(settings_key::language, saved);
        QCOMPARE(uiLanguage(), language);
    }

    void systemLocaleIsCutToTwoLetters() {
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        // The system locale does not follow setDefault; its name is what the rule cuts.
        QCOMPARE(uiLanguage(), QLocale::system().name().left(2));
        QCOMPARE(QLocale(QStringLiteral("pt_BR")).name().left(2), QStringLiteral("pt"));
        QLocale::setDefault(before);
    }

    void environmentLanguageWins() {
        appSettings().setValue(settings_key::language, QStringLiteral("en"));
        qputenv("KIVREL_LANG", "ko");
        QCOMPARE(runLanguage(), QStringLiteral("ko"));
        // Empty counts like unset: the saved "en" applies again.
        qputenv("KIVREL_LANG", "");
        QCOMPARE(runLanguage(), QStringLiteral("en"));
        qunsetenv("KIVREL_LANG");
        QCOMPARE(runLanguage(), QStringLiteral("en"));
    }

    void translationFiles_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<QString>("cancel");
        QTest::addColumn<bool>("qtLoaded");  // Qt's own catalogue, for its standard buttons
        QTest::addColumn<QString>("yes");
        // The program's source texts are Korean, so no file is loaded and the text stays as
        // written; Qt's own texts are English, so its catalogue is needed here.
        QTest::newRow("ko needs none") << "ko" << false << "취소" << true << "예(&Y)";
        QTest::newRow("en") << "en" << true << "Cancel" << false << "&Yes";
        QTest::newRow("ja") << "ja" << true << "キャンセル" << true << "はい(&Y)";
        // No Qt catalogue is expected here, so the standard buttons stay English like the
        // program's own texts.
        QTest::newRow("de falls back to English") << "de" << true << "Cancel" << false << "&Yes";
        QTest::newRow("pt falls back to English") << "pt" << true << "Cancel" << false << "&Yes";
    }

    void translationFiles() {
        QFETCH(QString, language);
        QFETCH(bool, loaded);
        QFETCH(QString, cancel);
        QFETCH(bool, qtLoaded);
        QFETCH(QString, yes);
        QTranslator translator;
        QCOMPARE(loadTranslation(translator, language), loaded);
        if (loaded)
            QApplication::installTranslator(&translator);
        QTranslator qtTranslator;
        QCOMPARE(loadQtTranslation(qtTranslator, language), qtLoaded);
        if (qtLoaded)
            QApplication::installTranslator(&qtTranslator);
        // The Korean source text is the lookup key; without a matching translation, translate
        // returns it unchanged, which is the expected result for ko.
        QCOMPARE(QApplication::translate("TaskDialog", "취소"), cancel);
        // The standard buttons of message boxes and input dialogs come from Qt's catalogue.
        QMessageBox box(QMessageBox::Question, QStringLiteral("t"), QStringLiteral("q"),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QCOMPARE(box.button(QMessageBox::Yes)->text(), yes);
        QCOMPARE(box.button(QMessageBox::Cancel)->text(), cancel);
        // Removing a translator that was not installed only returns false, so no test of the load
        // results is needed.
        QApplication::removeTranslator(&qtTranslator);
        QApplication::removeTranslator(&translator);
    }

    void styleSheetsAreExact() {
        QCOMPARE(lightStyleSheet(), golden(QStringLiteral("light.qss")));
        QCOMPARE(darkStyleSheet(), golden(QStringLiteral("dark.qss")));
    }

    void styleSheetsShareTheirRules() {
        const QStringList light = lightStyleSheet().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        const QStringList dark = darkStyleSheet().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(light.size(), 54);
        QCOMPARE(dark.size(), light.size());
        // Compares the text before the first '{' line by line: the selectors and their order must
        // match, while the declarations may differ.
        for (qsizetype i = 0; i < light.size(); ++i)
            QCOMPARE(dark[i].section(QLatin1Char('{'), 0, 0), light[i].section(QLatin1Char('{'), 0, 0));
        for (const QString& sheet : {lightStyleSheet(), darkStyleSheet()})
            for (const QChar c : sheet)
                QVERIFY(c.unicode() < 128);
    }

    void appearanceFollowsTheSettings() {
        auto* app = qApp;
        appSettings().setValue(settings_key::theme, QStringLiteral("dark"));
        applyAppearance(app);
        QCOMPARE(app->styleSheet(), darkStyleSheet());
        // The sheet wraps the base style; without it the base style shows.
        app->setStyleSheet(QString());
        QCOMPARE(app->style()->name(), QStringLiteral("fusion"));
        applyAppearance(app);
        QCOMPARE(app->styleSheet(), darkStyleSheet());
        QVERIFY(QFile::exists(QStringLiteral(":/kivtheme/caret-down-light.svg")));
        QVERIFY(QFile::exists(QStringLiteral(":/kivtheme/caret-down.svg")));

        appSettings().setValue(settings_key::theme, QStringLiteral("light"));
        appSettings().setValue(settings_key::fontFamily, QStringLiteral("Nanum Gothic"));
        applyAppearance(app);
        QCOMPARE(app->styleSheet(), lightStyleSheet());
        QCOMPARE(QApplication::font().family(), QStringLiteral("Nanum Gothic"));
        QCOMPARE(QApplication::font().pointSize(), 9);

        // Clearing the family returns to the default font, not to 9 points of the old family.
        appSettings().setValue(settings_key::fontFamily, QString());
        applyAppearance(app);
        QCOMPARE(QApplication::font(), QFont());
    }

    void themeResourceRegistersOnce() { QCOMPARE(registerThemeResource(), 1); }

    void caretPictures() {
        for (const char* name : {"caret-down.svg", "caret-down-light.svg"})
            QCOMPARE(QImage(QStringLiteral(":/kivtheme/") + QLatin1String(name)).size(), QSize(10, 10));
#ifndef _WIN32
        // The Windows build serves the pictures rendered to PNG.
        for (const auto& [name, colour] : {std::pair{"caret-down.svg", "#8A7A4A"}, std::pair {
                                               "caret-down-light.svg",
                                               "#C9B98A"
                                           }}) {
            QFile file(QStringLiteral(":/kivtheme/") + QLatin1String(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray svg = file.readAll();
            QVERIFY(svg.contains("viewBox=\"0 0 10 10\""));
            // The caret's stroke: down from (2, 3.5) to (5, 6.8) and up again to (8, 3.5) in the
            // 10 by 10 box.
            QVERIFY(svg.contains("M2 3.5 L5 6.8 L8 3.5"));
            QVERIFY(svg.contains(QByteArray("stroke=\"") + colour + "\""));
            QVERIFY(svg.contains("fill=\"none\""));
            QVERIFY(svg.contains("stroke-width=\"1.8\""));
            QVERIFY(svg.contains("stroke-linecap=\"round\""));
            QVERIFY(svg.contains("stroke-linejoin=\"round\""));
        }
#endif
    }

    void titleBarOfNoWindowIsNothing() {
        // There is nothing to compare: the case passes when the call returns with a null window.
        applyTitleBarTheme(nullptr);
    }
};

// Creates the QApplication and runs the slots; the moc include below is needed because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(AppearanceTest)
#include "appearance_test.moc"
