// The association dialog: its controls, what applying and removing write, that cancelling writes
// nothing, the status messages, and its texts in English.
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTranslator>

#include "appearance/settings.h"
#include "associations/associations.h"
#include "qt_support/modal_answerer.h"
#include "registry_tree.h"
#include "window/main_window.h"

using namespace kivrel::test;

namespace {

// The dialog's controls, top to bottom.
struct Controls {
    // The pointers start out null, and a control that is not found stays null. complete() relies
    // on this to tell the association dialog from some other window.
    QDialog* dialog = nullptr;
    QLabel* intro = nullptr;
    QList<QCheckBox*> extensions;
    QCheckBox* setDefault = nullptr;
    QCheckBox* contextMenu = nullptr;
    QDialogButtonBox* buttons = nullptr;
    QGridLayout* grid = nullptr;

    explicit Controls(QWidget* widget) : dialog(qobject_cast<QDialog*>(widget)) {
        intro = widget->findChild<QLabel*>();
        grid = widget->findChild<QGridLayout*>();
        buttons = widget->findChild<QDialogButtonBox*>();
        const QList<QCheckBox*> boxes = widget->findChildren<QCheckBox*>();
        // 13 extension boxes plus the two option boxes. The split goes by position, so it depends
        // on the dialog creating its boxes in that order: 0 to 12 are extensions, 13 is the
        // default-program box and 14 the context menu box. With another count all three members
        // stay unset.
        if (boxes.size() == 15) {
            extensions = boxes.mid(0, 13);
            setDefault = boxes[13];
            contextMenu = boxes[14];
        }
    }
    // The extension list needs no check of its own: it is filled together with setDefault, so a
    // non-null setDefault means 13 entries.
    bool complete() const { return dialog && intro && grid && buttons && setDefault && contextMenu; }
    QAbstractButton* button(int index) const { return buttons->buttons().value(index); }
};

// Answers the dialog with `choose` run on its controls first.
ModalAnswerer::Handler answer(const std::function<void(Controls&)>& choose) {
    // The handler runs later, when the dialog is up, so it keeps its own copy of `choose` and
    // looks up the controls only then. Variables that a test's lambda captures by reference must
    // live until showAssociationDialog() has returned.
    return [choose](QWidget* widget) {
        Controls c(widget);
        if (!c.complete()) {
            // Closed before QFAIL, because QFAIL returns from the handler at once and would leave
            // the unexpected window open.
            widget->close();
            QFAIL("not the association dialog");
        }
        choose(c);
    };
}

// Matches the whole text in the language currently installed, so callers pass Korean unless a
// translator is active. Gives null when no button has that text.
QPushButton* buttonNamed(const Controls& c, const QString& text) {
    for (QAbstractButton* button : c.buttons->buttons()) {
        if (button->text() == text)
            return qobject_cast<QPushButton*>(button);
    }
    return nullptr;
}

void clickNamed(Controls& c, const QString& text) {
    QPushButton* button = buttonNamed(c, text);
    // A missing button is recorded as a failure under the text looked for, and the return keeps
    // the null pointer from being clicked.
    QVERIFY2(button != nullptr, qPrintable(text));
    button->click();
}

}  // namespace

// In each test the answer is queued with expect() before showAssociationDialog() is called. The
// checks after that call count on the dialog having been answered and closed by then.
class AssociationDialogTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ModalAnswerer> answerer;

  private slots:
    void initTestCase() { kivrel::appSettings().setValue(kivrel::settings_key::checkUpdates, false); }
    void init() {
        // Also done in cleanup(). Repeating it here gives a test a clean start even when an
        // earlier run broke off and left its keys behind.
        kivrel::unregisterAssociations();
        answerer = std::make_unique<ModalAnswerer>();
    }
    void cleanup() {
        // Has to come before reset(), since it dereferences the answerer.
        VERIFY_ALL_ANSWERED(*answerer);
        answerer.reset();
        kivrel::unregisterAssociations();
    }

    void layoutAndStartingState() {
        MainWindow window;
        // Taken after the window is built, so the comparison at the end covers just what the
        // dialog does.
        const auto before = treeBelow(kClasses);
        // The checks sit inside the handler and would be skipped without a word if it did not run;
        // this flag turns that into a failure.
        bool seen = false;
        answerer->expect(answer([&](Controls& c) {
            seen = true;
            QCOMPARE(c.dialog->windowTitle(), QStringLiteral("압축 파일 연결"));
            QCOMPARE(c.dialog->minimumWidth(), 480);
            QCOMPARE(c.dialog->parentWidget(), &window);
            QVERIFY(c.dialog->isModal());
            QCOMPARE(c.dialog->layout()->spacing(), 12);
            QVERIFY(c.intro->wordWrap());
            QCOMPARE(c.intro->text(),
                     QStringLiteral("선택한 형식을 키브렌으로 엽니다. 탐색기 아이콘도 형식별 키브렌 "
                                    "아이콘으로 바뀝니다. 관리자 권한 없이 현재 사용자에게만 "
                                    "적용됩니다."));
            QCOMPARE(c.grid->horizontalSpacing(), 18);
            QCOMPARE(c.grid->verticalSpacing(), 8);
            for (int i = 0; i < 13; ++i) {
                QCheckBox* box = c.extensions[i];
                QCOMPARE(box->text(), QLatin1Char('.') + kivrel::associableExtensions()[i]);
                QVERIFY(box->isChecked());
                QVERIFY(!box->icon().isNull());
                QCOMPARE(box->iconSize(), QSize(20, 20));
                // getItemPosition() leaves these untouched for an index of -1, so a box that is
                // not in the grid keeps row -1 and fails the comparison below.
                int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
                c.grid->getItemPosition(c.grid->indexOf(box), &row, &column, &rowSpan, &columnSpan);
                // Four boxes to a row: box 5 (the sixth) belongs in row 1, column 1, and box 12,
                // the last, in row 3, column 0.
                QCOMPARE(row, i / 4);
                QCOMPARE(column, i % 4);
            }
            QVERIFY(c.dialog->findChild<QFrame*>() != nullptr);
            QCOMPARE(c.setDefault->text(),
                     QStringLiteral("더블클릭하면 키브렌으로 바로 열기 (기본 프로그램 지정)"));
            QVERIFY(c.setDefault->isChecked());
            QCOMPARE(c.contextMenu->text(), QStringLiteral("탐색기 우클릭 메뉴 (풀기 \u00B7 압축하기)"));
            // Unlike the other boxes, which start ticked, this one shows the state that is
            // registered now.
            QCOMPARE(c.contextMenu->isChecked(), kivrel::isShellExtensionRegistered());
            QCOMPARE(c.buttons->buttons().size(), 3);
            QPushButton* apply = buttonNamed(c, QStringLiteral("적용"));
            QVERIFY(apply != nullptr);
            QVERIFY(apply->isDefault());
            QCOMPARE(c.buttons->buttonRole(apply), QDialogButtonBox::AcceptRole);
            QCOMPARE(c.buttons->buttonRole(buttonNamed(c, QStringLiteral("연결 모두 해제"))),
                     QDialogButtonBox::ResetRole);
            QCOMPARE(c.buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("취소"));
            // Comes last because it ends the dialog, while the checks above need it open.
            clickNamed(c, QStringLiteral("취소"));
        }));
        window.showAssociationDialog();
        QVERIFY(seen);
        // Cancelled: nothing written, nothing said.
        QCOMPARE(treeBelow(kClasses), before);
        QCOMPARE(window.statusBar()->currentMessage(), QString());
    }

    void applyingWritesTheTickedExtensions() {
        MainWindow window;
        answerer->expect(answer([](Controls& c) {
            for (int i = 2; i < 13; ++i)
                c.extensions[i]->setChecked(false);  // kiv and zip stay
            clickNamed(c, QStringLiteral("적용"));
        }));
        window.showAssociationDialog();
        // With no value name given, classesValue() reads the default value of the key, which names
        // the program class that opens the extension. It is written here because the
        // default-program box was left ticked.
        QCOMPARE(classesValue(QStringLiteral(".kiv")), QStringLiteral("Kivrel.kiv"));
        QCOMPARE(classesValue(QStringLiteral(".zip")), QStringLiteral("Kivrel.zip"));
        QVERIFY(!classesKeyExists(QStringLiteral("Kivrel.7z")));
        QVERIFY(classesKeyExists(QStringLiteral("*\\shell\\Kivrel.Compress")));
        // 13 boxes less the 11 unticked ones (2 to 12) leaves 2.
        QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("파일 연결 적용됨 (2개 형식)"));
    }

    void applyingWithNothingTickedStillWritesTheVerbs() {
        MainWindow window;
        answerer->expect(answer([](Controls& c) {
            for (QCheckBox* box : c.extensions)
                box->setChecked(false);
            c.setDefault->setChecked(false);
            c.contextMenu->setChecked(false);
            clickNamed(c, QStringLiteral("적용"));
        }));
        window.showAssociationDialog();
        // These verbs are plain registry keys, written on every apply. The context menu box
        // governs the shell extension, which is why that one stays unregistered here.
        QVERIFY(classesKeyExists(QStringLiteral("*\\shell\\Kivrel.QuickKiv")));
        QVERIFY(classesKeyExists(QStringLiteral("Directory\\shell\\Kivrel.QuickZip")));
        QVERIFY(!kivrel::isShellExtensionRegistered());
        QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("파일 연결 적용됨 (0개 형식)"));
    }

    void applyingWithoutTheDefaultBoxLeavesTheDefaults() {
        MainWindow window;
        answerer->expect(answer([](Controls& c) {
            c.setDefault->setChecked(false);
            clickNamed(c, QStringLiteral("적용"));
        }));
        window.showAssociationDialog();
        QCOMPARE(classesValue(QStringLiteral("Kivrel.gz")), QStringLiteral("GZ 압축 파일 (키브렌)"));
        QCOMPARE(classesValue(QStringLiteral(".gz\\OpenWithProgids"), QStringLiteral("Kivrel.gz")),
                 QString());
        QCOMPARE(classesValue(QStringLiteral(".gz")), QStringLiteral("<none>"));
        QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("파일 연결 적용됨 (13개 형식)"));
    }

    void removingAllAndOpeningAgain() {
        MainWindow window;
        answerer->expect(answer([](Controls& c) {
            // One box is unticked so that the second opening can show whether the dialog remembers
            // the choice.
            c.extensions[0]->setChecked(false);
            clickNamed(c, QStringLiteral("적용"));
        }));
        window.showAssociationDialog();
        // Proves the key was there, so that its absence after the removal means something.
        QVERIFY(classesKeyExists(QStringLiteral("Kivrel.alz")));
        // The boxes do not reflect the registry: all ticked again.
        bool allTicked = false;
        answerer->expect(answer([&](Controls& c) {
            // all_of is true for an empty list, but answer() lets no dialog through without its 13
            // boxes.
            allTicked = std::all_of(c.extensions.cbegin(), c.extensions.cend(),
                                    [](const QCheckBox* box) { return box->isChecked(); });
            clickNamed(c, QStringLiteral("연결 모두 해제"));
        }));
        window.showAssociationDialog();
        QVERIFY(allTicked);
        QVERIFY(!classesKeyExists(QStringLiteral("Kivrel.alz")));
        QVERIFY(!classesKeyExists(QStringLiteral("*\\shell\\Kivrel.Compress")));
        QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("파일 연결이 모두 해제되었습니다"));
    }

    void closingWritesNothing() {
        MainWindow window;
        const auto before = treeBelow(kClasses);
        // Leaves by reject() with no button involved, the way Escape closes a dialog.
        answerer->expect(answer([](Controls& c) { c.dialog->reject(); }));
        window.showAssociationDialog();
        QCOMPARE(treeBelow(kClasses), before);
        QCOMPARE(window.statusBar()->currentMessage(), QString());
    }

    void englishTexts() {
        QTranslator translator;
        QVERIFY(translator.load(QStringLiteral(":/i18n/kivrel_en")));
        // Installed before the window is built, so that texts set during construction are
        // translated too.
        QApplication::installTranslator(&translator);
        MainWindow window;
        QStringList texts;
        answerer->expect(answer([&](Controls& c) {
            texts << c.dialog->windowTitle() << c.intro->text() << c.setDefault->text()
                  << c.contextMenu->text();
            for (QAbstractButton* button : c.buttons->buttons())
                texts << button->text();
            clickNamed(c, QStringLiteral("Remove All Associations"));
        }));
        window.showAssociationDialog();
        const QString message = window.statusBar()->currentMessage();
        // Removed ahead of the comparisons: a failing one returns from the test at once, and the
        // tests after it expect Korean.
        QApplication::removeTranslator(&translator);
        // Places 0 to 3 are title, introduction, default box and context menu box. The buttons
        // follow and are looked up by text, whatever their order. value() yields an empty string
        // if nothing was collected.
        QCOMPARE(texts.value(0), QStringLiteral("Archive File Associations"));
        QCOMPARE(texts.value(2), QStringLiteral("Open with Kivrel on double-click (set as default program)"));
        QCOMPARE(texts.value(3), QStringLiteral("Explorer right-click menu (Extract \u00B7 Compress)"));
        QVERIFY(texts.contains(QStringLiteral("Apply")));
        QVERIFY(texts.contains(QStringLiteral("Cancel")));
        QCOMPARE(message, QStringLiteral("All file associations have been removed"));
        // The range spans the precomposed Hangul syllables, so a text left untranslated is caught
        // even where no exact wording is compared, as with the introduction.
        static const QRegularExpression hangul(QStringLiteral("[\\x{AC00}-\\x{D7A3}]"));
        for (const QString& text : texts)
            QVERIFY2(!text.contains(hangul), qPrintable(text));
    }
};

QTEST_MAIN(AssociationDialogTest)
#include "association_dialog_test.moc"
