// The preferences dialog: what it shows for the stored settings, what OK writes, that Cancel writes
// nothing, the restart notice for a changed language and the appearance applied at once.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "appearance/settings.h"
#include "qt_support/modal_answerer.h"
#include "qt_support/test_settings.h"
#include "window/main_window.h"

namespace {

// Compared in full by everySettingIsWritten and languageNotice, so a change of the dialog's
// wording has to be made here too.
const QString kRestartNotice = QStringLiteral("언어 변경은 키브렌을 다시 시작하면 적용됩니다.");

// The dialog's controls, in the order of its rows.
struct Controls {
    // All pointers are borrowed from the dialog, so a Controls is built inside the handler that
    // answers it and is not kept after the dialog closes. Those that were not found stay null.
    QDialog* dialog = nullptr;
    QComboBox* theme = nullptr;
    QCheckBox* systemFont = nullptr;
    QFontComboBox* font = nullptr;
    QComboBox* language = nullptr;
    QCheckBox* checkUpdates = nullptr;
    QCheckBox* notifyDone = nullptr;
    QDialogButtonBox* buttons = nullptr;

    // Finds the controls by type and position, not by object name. A row added to the dialog or
    // moved within it therefore has to be followed here, or theme and language (or two check
    // boxes) would trade places.
    explicit Controls(QWidget* widget) : dialog(qobject_cast<QDialog*>(widget)) {
        QList<QComboBox*> choices;
        for (QComboBox* box : widget->findChildren<QComboBox*>()) {
            // A QFontComboBox is a QComboBox too, so findChildren returns it among the others and
            // it has to be left out. The parent test keeps only combo boxes placed directly in the
            // dialog, not ones nested inside another control.
            if (qobject_cast<QFontComboBox*>(box) == nullptr && box->parent() == widget) {
                choices.append(box);
            }
        }
        const QList<QCheckBox*> checks = widget->findChildren<QCheckBox*>();
        // With other counts than two and three, none of the five is assigned. That leaves theme
        // null, so complete() fails instead of an index running past the list or pointing at the
        // wrong control.
        if (choices.size() == 2 && checks.size() == 3) {
            theme = choices[0];
            language = choices[1];
            systemFont = checks[0];
            checkUpdates = checks[1];
            notifyDone = checks[2];
        }
        font = widget->findChild<QFontComboBox*>();
        buttons = widget->findChild<QDialogButtonBox*>();
    }
    // theme stands for language and the three check boxes as well, because the constructor sets
    // those five together or not at all. Handlers check this before they touch a control.
    bool complete() const {
        return dialog != nullptr && theme != nullptr && font != nullptr && buttons != nullptr;
    }
    // click() runs the button's slots before it returns, so the dialog has already taken its
    // answer when the handler ends.
    void ok() const { buttons->button(QDialogButtonBox::Ok)->click(); }
    void cancel() const { buttons->button(QDialogButtonBox::Cancel)->click(); }
};

// Joins label and data as "라이트=light", so that one list comparison covers the labels, the stored
// values behind them and their order.
QStringList itemTexts(const QComboBox* box) {
    QStringList texts;
    for (int i = 0; i < box->count(); ++i) {
        texts.append(box->itemText(i) + '=' + box->itemData(i).toString());
    }
    return texts;
}

// Asks appSettings() anew at each call, so no settings object from before the dialog is reused. A
// missing key gives an invalid QVariant, which toString() turns into an empty string, the same as
// a stored empty value.
QVariant stored(const QString& key) {
    return kivrel::appSettings().value(key);
}

}  // namespace

// Each test prepares the settings, queues its answers with expect() and only then calls
// showPreferences(). That call returns after the modal dialog has been answered, so the answer
// must be waiting beforehand, and the stored values can be compared right after it.
class WindowPreferencesTest : public QObject {
    Q_OBJECT

  private slots:
    // QTest runs this before each test and each data row. Cleared settings make the defaults hold,
    // and a new answerer keeps queued answers from reaching the next test.
    void init() {
        kivrel::appSettings().clear();
        answerer = std::make_unique<ModalAnswerer>();
    }
    // Checked here and not in the tests, so that each of them is held to it: a queued answer whose
    // dialog did not appear fails the test. The check reads the answerer and so comes before the
    // reset.
    void cleanup() {
        VERIFY_ALL_ANSWERED(*answerer);
        answerer.reset();
    }

    void layoutAndDefaults() {
        MainWindow window;
        // A failed check inside the handler leaves only the handler, and a handler that did not
        // run checks nothing. The flag shows that it ran and found its controls.
        bool seen = false;
        answerer->expect([&](QWidget* widget) {
            const Controls c(widget);
            QVERIFY(c.complete());
            seen = true;
            QCOMPARE(c.dialog->windowTitle(), QStringLiteral("환경설정"));
            QCOMPARE(c.dialog->minimumWidth(), 420);
            QCOMPARE(c.dialog->parentWidget(), &window);
            QCOMPARE(itemTexts(c.theme),
                     (QStringList{"자동 (시스템 설정)=auto", "라이트=light", "다크=dark"}));
            QCOMPARE(itemTexts(c.language),
                     (QStringList{"자동 (시스템 설정)=auto", "한국어=ko", "English=en", "日本語=ja"}));
            QCOMPARE(c.theme->currentIndex(), 0);
            QCOMPARE(c.language->currentIndex(), 0);
            QCOMPARE(c.systemFont->text(), QStringLiteral("시스템 기본 글꼴 사용"));
            QVERIFY(c.systemFont->isChecked());
            QVERIFY(!c.font->isEnabled());
            QVERIFY(c.checkUpdates->isChecked());
            QVERIFY(!c.notifyDone->isChecked());
            QCOMPARE(c.buttons->button(QDialogButtonBox::Ok)->text(), QStringLiteral("확인"));
            QCOMPARE(c.buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("취소"));
            // The font box follows the check box while the dialog is open.
            c.systemFont->setChecked(false);
            QVERIFY(c.font->isEnabled());
            // Back to the system font before OK, because the test expects an empty fontFamily
            // afterwards. Left unchecked, the family shown in the font box would be stored, as
            // everySettingIsWritten shows.
            c.systemFont->setChecked(true);
            QVERIFY(!c.font->isEnabled());
            c.ok();
        });
        window.showPreferences();
        QVERIFY(seen);
        // OK without a change writes the five values and shows no notice.
        QCOMPARE(stored("theme").toString(), QStringLiteral("auto"));
        QCOMPARE(stored("fontFamily").toString(), QString());
        // The comparison above would also pass for a key that was not written, since both read as
        // an empty string. contains() tells the two apart.
        QVERIFY(kivrel::appSettings().contains("fontFamily"));
        QCOMPARE(stored("language").toString(), QStringLiteral("auto"));
        QCOMPARE(stored("checkUpdates").toBool(), true);
        QCOMPARE(stored("notifyDone").toBool(), false);
    }

    void showsTheStoredValues() {
        QSettings settings = kivrel::appSettings();
        // Takes a family that a font box on this machine really shows. A fixed name might not be
        // installed, and the dialog's box could then show another one.
        const QString family = QFontComboBox().currentFont().family();
        // All five values differ from what layoutAndDefaults expects of empty settings, so a
        // dialog that ignored the stored ones would fail.
        settings.setValue("theme", "dark");
        settings.setValue("fontFamily", family);
        settings.setValue("language", "ja");
        settings.setValue("checkUpdates", false);
        settings.setValue("notifyDone", true);
        // Writes the pending values out while this settings object is still alive, before the
        // window and its dialog read them.
        settings.sync();
        MainWindow window;
        answerer->expect([&](QWidget* widget) {
            const Controls c(widget);
            QVERIFY(c.complete());
            QCOMPARE(c.theme->currentData().toString(), QStringLiteral("dark"));
            QVERIFY(!c.systemFont->isChecked());
            QVERIFY(c.font->isEnabled());
            QCOMPARE(c.font->currentFont().family(), family);
            QCOMPARE(c.language->currentData().toString(), QStringLiteral("ja"));
            QVERIFY(!c.checkUpdates->isChecked());
            QVERIFY(c.notifyDone->isChecked());
            // The language goes from "ja" to "ja", which is no change, so no answer for a restart
            // notice is queued.
            c.ok();
        });
        window.showPreferences();
        QCOMPARE(stored("theme").toString(), QStringLiteral("dark"));
        QCOMPARE(stored("fontFamily").toString(), family);
        QCOMPARE(stored("language").toString(), QStringLiteral("ja"));
        QCOMPARE(stored("checkUpdates").toBool(), false);
        QCOMPARE(stored("notifyDone").toBool(), true);
    }

    void cancelWritesNothing() {
        MainWindow window;
        answerer->expect([](QWidget* widget) {
            const Controls c(widget);
            QVERIFY(c.complete());
            // Index 2 is the dark theme, and on the next line English. Both differ from what the
            // dialog shows for empty settings, so a write despite Cancel would leave keys behind.
            c.theme->setCurrentIndex(2);
            c.language->setCurrentIndex(2);
            c.notifyDone->setChecked(true);
            c.cancel();
        });
        window.showPreferences();
        // init() emptied the settings, so this also requires that creating the window and showing
        // the dialog store nothing.
        QVERIFY(kivrel::appSettings().allKeys().isEmpty());
    }

    void everySettingIsWritten() {
        MainWindow window;
        QString pickedFamily;
        answerer->expect([&](QWidget* widget) {
            const Controls c(widget);
            QVERIFY(c.complete());
            // Picks differ from the defaults throughout: index 1 is "light" here and index 3 below
            // is "ja", both counted from "auto" at 0.
            c.theme->setCurrentIndex(1);
            // Unchecked without picking: the family the font box shows at that moment.
            c.systemFont->setChecked(false);
            pickedFamily = c.font->currentFont().family();
            c.language->setCurrentIndex(3);
            c.checkUpdates->setChecked(false);
            c.notifyDone->setChecked(true);
            c.ok();
        });
        QString notice;
        // Queued second because the notice comes after the dialog: going from "auto" to "ja"
        // changes the language.
        answerer->expect(expectBox(&notice));
        window.showPreferences();
        QCOMPARE(stored("theme").toString(), QStringLiteral("light"));
        // Two empty strings would compare equal on the next line, and an empty family is what the
        // system font is stored as. This makes sure that a real family was written.
        QVERIFY(!pickedFamily.isEmpty());
        QCOMPARE(stored("fontFamily").toString(), pickedFamily);
        QCOMPARE(stored("language").toString(), QStringLiteral("ja"));
        QCOMPARE(stored("checkUpdates").toBool(), false);
        QCOMPARE(stored("notifyDone").toBool(), true);
        QCOMPARE(notice, kRestartNotice);
    }

    void languageNotice_data() {
        // choice is an index in the language box (0 auto, 1 Korean, 2 English, 3 Japanese), and -1
        // leaves the box as it opens. For "xx" the box shows auto, OK stores "auto", and since
        // that differs from "xx" the notice appears.
        QTest::addColumn<QString>("storedLanguage");
        QTest::addColumn<int>("choice");
        QTest::addColumn<bool>("notice");
        QTest::newRow("English while auto") << "auto" << 2 << true;
        QTest::newRow("unchanged") << "en" << 2 << false;
        QTest::newRow("unknown value shows auto, storing it is a change") << "xx" << -1 << true;
        QTest::newRow("Korean while Japanese") << "ja" << 1 << true;
    }
    void languageNotice() {
        QFETCH(QString, storedLanguage);
        QFETCH(int, choice);
        QFETCH(bool, notice);
        QSettings settings = kivrel::appSettings();
        settings.setValue("language", storedLanguage);
        // An unknown theme is tried along with each language row: the dialog has to show index 0
        // for it, and OK has to replace it with "auto". It has no influence on whether the notice
        // appears.
        settings.setValue("theme", "no such theme");
        settings.sync();
        MainWindow window;
        answerer->expect([&](QWidget* widget) {
            const Controls c(widget);
            QVERIFY(c.complete());
            QCOMPARE(c.theme->currentIndex(), 0);
            if (choice >= 0) {
                c.language->setCurrentIndex(choice);
            } else {
                QCOMPARE(c.language->currentIndex(), 0);
            }
            c.ok();
        });
        QWidget* noticeParent = nullptr;
        QString noticeTitle;
        QString noticeText;
        // In the "unchanged" row no second answer is queued, so a notice that appeared there would
        // find none waiting.
        if (notice) {
            answerer->expect([&](QWidget* widget) {
                // Title, text and parent are taken before closeBox(), since the box may not
                // outlive it. They are compared after showPreferences() has returned, where a
                // failure ends the test itself and not just the handler.
                noticeParent = widget->parentWidget();
                noticeTitle = widget->windowTitle();
                noticeText = boxText(widget);
                QCOMPARE(qobject_cast<QMessageBox*>(widget)->icon(), QMessageBox::Information);
                closeBox(widget);
            });
        }
        window.showPreferences();
        QCOMPARE(stored("theme").toString(), QStringLiteral("auto"));
        if (notice) {
            QCOMPARE(noticeParent, &window);
            QCOMPARE(noticeTitle, QStringLiteral("키브렌"));
            QCOMPARE(noticeText, kRestartNotice);
        }
    }

    void themeAppliesAtOnce() {
        MainWindow window;
        window.show();
        // Opens the dialog, picks a theme by index, presses OK and returns the style sheet the
        // application then has. It is read with no event loop run in between, so a delayed change
        // would be missed and fail the test.
        const auto choose = [&](int themeIndex) {
            answerer->expect([themeIndex](QWidget* widget) {
                const Controls c(widget);
                QVERIFY(c.complete());
                c.theme->setCurrentIndex(themeIndex);
                c.ok();
            });
            window.showPreferences();
            return qApp->styleSheet();
        };
        const QString light = choose(1);
        const QString dark = choose(2);
        // Without this check an empty light style sheet beside a filled dark one would pass as
        // different.
        QVERIFY(!light.isEmpty());
        QVERIFY(light != dark);
    }

  private:
    TestSettings testSettings;
    // A member and not a local, so that cleanup() can examine it after the test function has
    // returned. init() makes a new one each time.
    std::unique_ptr<ModalAnswerer> answerer;
};

QTEST_MAIN(WindowPreferencesTest)
#include "window_preferences_test.moc"
