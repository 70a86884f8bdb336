/*
 * Drives CompressDialog through its own widgets and checks both what it shows and what items(),
 * outputPath() and options() return afterwards. Controls are found by object name or tooltip, so
 * the lookups depend on strings set in the dialog. A modal window blocks the call that opened it,
 * so its answer has to be registered with a ModalAnswerer before the click; answering() and
 * pressOk() keep that order. The tests build their own dialogs and share nothing but the
 * application-wide setting made in initTestCase. Tests that need something on disk create it in a
 * QTemporaryDir, while the others pass paths that are handled purely as text.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <functional>

#include "dialogs/compress_dialog.h"
#include "dialogs/dialog_field.h"
#include "qt_support/modal_answerer.h"

namespace {

// This accessor and those after it repeat the lookup on each call and hold no pointer. The string
// must equal the control's object name in the dialog, so renaming a control there means changing
// it here too.
QListWidget* list(CompressDialog& d) {
    return field<QListWidget>(d, "itemList");
}
QLineEdit* output(CompressDialog& d) {
    return field<QLineEdit>(d, "outputEdit");
}
QComboBox* format(CompressDialog& d) {
    return field<QComboBox>(d, "formatCombo");
}
QComboBox* mode(CompressDialog& d) {
    return field<QComboBox>(d, "modeCombo");
}
QSpinBox* level(CompressDialog& d) {
    return field<QSpinBox>(d, "levelSpin");
}
QLineEdit* password(CompressDialog& d) {
    return field<QLineEdit>(d, "passwordEdit");
}
QCheckBox* hideNames(CompressDialog& d) {
    return field<QCheckBox>(d, "hideNamesCheck");
}
QSpinBox* split(CompressDialog& d) {
    return field<QSpinBox>(d, "splitSpin");
}

// The tool buttons show an icon and no text, which layout() checks, so the tooltip is what tells
// them apart. The match is exact and case-sensitive, and the result is null when no button has
// that tooltip.
QToolButton* toolButton(CompressDialog& dialog, const QString& toolTip) {
    for (auto* button : dialog.findChildren<QToolButton*>())
        if (button->toolTip() == toolTip)
            return button;
    return nullptr;
}

// Looks the button up by its standard role, so a new caption affects layout() but none of the
// tests that press it.
QPushButton* okButton(CompressDialog& dialog) {
    return dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
}

// Runs `act`; the modal widget of type T that opens meanwhile is handed to `answer`.
template <typename T>
void answering(std::function<void(T*)> answer, const std::function<void()>& act) {
    // The answerer lives exactly as long as this call, so an answer that was not needed cannot
    // carry over to a later step of the test.
    ModalAnswerer answerer;
    // Registered before act() runs: a click that opens a modal window does not return until that
    // window closes, so nothing after act() could answer it. T has to be spelled out by callers,
    // as it cannot be deduced from a lambda.
    answerer.expect(answerAs<T>(std::move(answer)));
    act();
}

// Answers a (non-native) file dialog with a path. Typed into the name field rather than selected, as a
// selection only takes once the dialog's folder has been read in the background.
void choose(QFileDialog* picker, const QString& path) {
    // "fileNameEdit" is the object name inside Qt's own file dialog. A native dialog has no such
    // child, which is why initTestCase turns native dialogs off.
    picker->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
    // QFileDialog::accept() is protected, so it is called by name through the meta-object system.
    // In the same thread this runs at once, before choose() returns.
    QMetaObject::invokeMethod(picker, "accept");
}

// Holds copies of the texts, since the message box itself is gone by the time the caller compares
// them.
struct Warning {
    QString title;
    QString text;
};

// Presses OK; returns the warning shown (empty when the dialog accepted).
Warning pressOk(CompressDialog& dialog) {
    Warning warning;
    // Clears the result of an earlier press. Without this, a dialog accepted once and then refused
    // would still report Accepted.
    dialog.setResult(QDialog::Rejected);
    // The answer is used only if a box opens. When the dialog accepts straight away the lambda
    // never runs, and both strings stay empty.
    answering<QMessageBox>(
        [&](QMessageBox* box) {
            warning = {box->windowTitle(), box->text()};
            QCOMPARE(box->standardButtons(), QMessageBox::Ok);
            box->button(QMessageBox::Ok)->click();
        },
        [&] { okButton(dialog)->click(); });
    return warning;
}

void removeRows(CompressDialog& dialog, const QList<int>& rows) {
    // Row numbers refer to the list as it is before the click: all rows are selected first and
    // then removed together, so {0, 1} means the first two rows and the second index does not
    // shift.
    list(dialog)->clearSelection();
    for (const int row : rows)
        list(dialog)->item(row)->setSelected(true);
    toolButton(dialog, QStringLiteral("선택 항목 제거"))->click();
}

// QIcon has no equality operator, so icons are compared by the pixels they render at one fixed
// size.
QImage iconImage(const QIcon& icon) {
    return icon.pixmap(16, 16).toImage();
}

}  // namespace

class CompressDialogTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test calls this once, before the first test. With native dialogs off, file pickers are
    // ordinary widgets whose children can be found and filled in.
    void initTestCase() { QApplication::setAttribute(Qt::AA_DontUseNativeDialogs); }

    void layout() {
        CompressDialog dialog({}, nullptr);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("새 압축"));
        QCOMPARE(dialog.minimumSize(), QSize(520, 480));
        const auto groups = dialog.findChildren<QGroupBox*>();
        // A failed QCOMPARE returns from the test, so this count also protects the indexing of
        // groups[0] and groups[1] below.
        QCOMPARE(groups.size(), 2);
        QCOMPARE(groups[0]->title(), QStringLiteral("압축할 항목"));
        QCOMPARE(groups[1]->title(), QStringLiteral("설정"));
        QCOMPARE(list(dialog)->selectionMode(), QAbstractItemView::ExtendedSelection);

        for (const char* tip : {"파일 추가", "폴더 추가", "선택 항목 제거"}) {
            QToolButton* button = toolButton(dialog, QString::fromUtf8(tip));
            // The tooltip doubles as the failure message, telling which of the three buttons is
            // missing.
            QVERIFY2(button, tip);
            QVERIFY(button->autoRaise());
            QVERIFY(button->text().isEmpty());
            QVERIFY(!button->icon().isNull());
        }

        auto* form = groups[1]->findChild<QFormLayout*>();
        QStringList labels;
        // Collects one string per form row. A row without a label yields an empty string rather
        // than being skipped, so the sixth of the seven expected entries is "" and the positions
        // still match the rows.
        for (int row = 0; row < form->rowCount(); ++row) {
            auto* label = qobject_cast<QLabel*>(form->itemAt(row, QFormLayout::LabelRole)
                                                    ? form->itemAt(row, QFormLayout::LabelRole)->widget()
                                                    : nullptr);
            labels.append(label ? label->text() : QString());
        }
        QCOMPARE(labels, (QStringList{"저장 위치", "포맷", "모드", "압축 레벨", "암호", "", "분할 크기"}));
        QCOMPARE(dialog.findChild<QPushButton*>(QStringLiteral("browseButton"))->text(),
                 QStringLiteral("찾아보기"));

        // The visible texts and the item data are checked separately: the data carries the file
        // suffix of a format and the short word of a mode, which stay the same if a caption is
        // reworded.
        QStringList formats, suffixes, modes, words;
        for (int i = 0; i < format(dialog)->count(); ++i) {
            formats.append(format(dialog)->itemText(i));
            suffixes.append(format(dialog)->itemData(i).toString());
        }
        for (int i = 0; i < mode(dialog)->count(); ++i) {
            modes.append(mode(dialog)->itemText(i));
            words.append(mode(dialog)->itemData(i).toString());
        }
        QCOMPARE(formats, (QStringList{"키브렌 (.kiv)", "ZIP (.zip)", "7-Zip (.7z)"}));
        QCOMPARE(suffixes, (QStringList{".kiv", ".zip", ".7z"}));
        QCOMPARE(modes, (QStringList{"고속 (zstd) - 속도 우선", "최대 압축 (lzma2) - 크기 우선",
                                     "저장만 (무압축)"}));
        QCOMPARE(words, (QStringList{"fast", "max", "store"}));

        // The spin box starts at its minimum, -1, where it shows a word instead of a number.
        // options() checks that this start value reaches the builder as level -1.
        QCOMPARE(level(dialog)->minimum(), -1);
        QCOMPARE(level(dialog)->maximum(), 22);
        QCOMPARE(level(dialog)->text(), QStringLiteral("기본"));
        QCOMPARE(password(dialog)->echoMode(), QLineEdit::Password);
        QCOMPARE(password(dialog)->placeholderText(), QStringLiteral("비워두면 암호화 없음"));
        QCOMPARE(hideNames(dialog)->text(), QStringLiteral("파일 목록까지 암호화 (파일명 숨김)"));
        QCOMPARE(split(dialog)->maximum(), 1000000);
        QCOMPARE(split(dialog)->suffix(), QStringLiteral(" MB"));
        // The same kind of special text stands for no splitting. It appears without the " MB"
        // suffix, which shows up again as soon as a real size such as 5 is set.
        QCOMPARE(split(dialog)->text(), QStringLiteral("분할 없음"));
        split(dialog)->setValue(5);
        QCOMPARE(split(dialog)->text(), QStringLiteral("5 MB"));

        QCOMPARE(okButton(dialog)->text(), QStringLiteral("압축"));
        QVERIFY(okButton(dialog)->isDefault());
        QCOMPARE(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->text(),
                 QStringLiteral("취소"));
    }

    void emptyDialog() {
        CompressDialog dialog({}, nullptr);
        QCOMPARE(list(dialog)->count(), 0);
        QCOMPARE(output(dialog)->text(), QDir::toNativeSeparators(QString()));
        QCOMPARE(format(dialog)->currentText(), QStringLiteral("키브렌 (.kiv)"));
        QCOMPARE(mode(dialog)->currentText(), QStringLiteral("고속 (zstd) - 속도 우선"));
        QVERIFY(!hideNames(dialog)->isChecked());
        // Both the item list and the output field are empty here, yet the warning is about the
        // items, so that check comes before the one on the output path.
        const Warning warning = pressOk(dialog);
        QCOMPARE(warning.title, QStringLiteral("키브렌"));
        QCOMPARE(warning.text, QStringLiteral("압축할 항목을 추가하세요."));
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    void suggestionAndFormats() {
        CompressDialog dialog({"C:/data/photos", "C:/data/a.txt"}, nullptr);
        QCOMPARE(dialog.items(), (QStringList{"C:/data/photos", "C:/data/a.txt"}));
        // The first item alone decides the suggestion: its folder, its name without the last
        // suffix, and the suffix of the current format.
        QCOMPARE(output(dialog)->text(), QDir::toNativeSeparators(QStringLiteral("C:/data/photos.kiv")));
        QVERIFY(mode(dialog)->isEnabled());
        // Ticked before the switch to ZIP, so that the checks below see the tick being removed and
        // not merely a box that was never ticked.
        hideNames(dialog)->setChecked(true);

        format(dialog)->setCurrentIndex(1);
        QCOMPARE(output(dialog)->text(), QDir::toNativeSeparators(QStringLiteral("C:/data/photos.zip")));
        QVERIFY(!mode(dialog)->isEnabled());
        QVERIFY(!hideNames(dialog)->isEnabled());
        QVERIFY(!hideNames(dialog)->isChecked());
        QVERIFY(level(dialog)->isEnabled() && password(dialog)->isEnabled() && split(dialog)->isEnabled());

        // 7-Zip differs from ZIP in one point: hiding names is available again, while the mode
        // stays disabled as it belongs to the .kiv format.
        format(dialog)->setCurrentIndex(2);
        QCOMPARE(output(dialog)->text(), QDir::toNativeSeparators(QStringLiteral("C:/data/photos.7z")));
        QVERIFY(!mode(dialog)->isEnabled());
        QVERIFY(hideNames(dialog)->isEnabled());

        format(dialog)->setCurrentIndex(0);
        QCOMPARE(output(dialog)->text(), QDir::toNativeSeparators(QStringLiteral("C:/data/photos.kiv")));
        QVERIFY(mode(dialog)->isEnabled());
    }

    void completeBaseName() {
        CompressDialog dialog({"C:/x/report.tar.gz"}, nullptr);
        // Only the last suffix is replaced: "report.tar.gz" loses ".gz" and becomes
        // "report.tar.kiv", not "report.kiv".
        QCOMPARE(output(dialog)->text(), QDir::toNativeSeparators(QStringLiteral("C:/x/report.tar.kiv")));
    }

    void rowsAreExactTexts() {
        CompressDialog dialog({"C:/a", "", "C:/a", "C:\\a", "c:/a"}, nullptr);
        // The empty path and the exact repeat of "C:/a" are dropped. Paths that differ in slash
        // direction or letter case count as different and keep their order, even where the file
        // system would treat them as one.
        QCOMPARE(dialog.items(), (QStringList{"C:/a", "C:\\a", "c:/a"}));
    }

    void rowIcons() {
        QTemporaryDir temp;
        const QString folder = temp.filePath(QStringLiteral("photos"));
        QVERIFY(QDir().mkpath(folder));
        // This file is never created, unlike the folder, so the second row also shows that a path
        // that is not an existing folder gets the file icon.
        const QString file = temp.filePath(QStringLiteral("a.txt"));
        CompressDialog dialog({folder, file}, nullptr);
        QCOMPARE(iconImage(list(dialog)->item(0)->icon()),
                 iconImage(QIcon(QStringLiteral(":/icons/folder.svg"))));
        QCOMPARE(iconImage(list(dialog)->item(1)->icon()),
                 iconImage(QIcon(QStringLiteral(":/icons/file.svg"))));
        // Guards the two comparisons above: if both icons rendered alike, for instance as blanks,
        // those would pass without proving anything.
        QVERIFY(iconImage(QIcon(QStringLiteral(":/icons/folder.svg"))) !=
                iconImage(QIcon(QStringLiteral(":/icons/file.svg"))));
        QCOMPARE(output(dialog)->text(),
                 QDir::toNativeSeparators(temp.filePath(QStringLiteral("photos.kiv"))));
    }

    void removingRows() {
        CompressDialog dialog({"C:/d/one.txt", "C:/d/two.txt", "C:/d/three.txt"}, nullptr);
        removeRows(dialog, {0});
        QCOMPARE(dialog.items(), (QStringList{"C:/d/two.txt", "C:/d/three.txt"}));
        // The suggestion follows the new first row as long as the user has not chosen a name.
        QCOMPARE(output(dialog)->text(), QDir::toNativeSeparators(QStringLiteral("C:/d/two.kiv")));
        removeRows(dialog, {0, 1});
        QCOMPARE(dialog.items(), QStringList());
        // With no rows left there is nothing to suggest from, so the last suggestion stays instead
        // of being cleared.
        QCOMPARE(output(dialog)->text(), QDir::toNativeSeparators(QStringLiteral("C:/d/two.kiv")));
    }

    void typedOutputStays() {
        CompressDialog dialog({"C:/d/one.txt", "C:/d/two.txt"}, nullptr);
        output(dialog)->clear();
        // Key events make the line edit emit textEdited, as real typing does, whereas setText()
        // emits just textChanged. The name therefore counts as the user's own.
        QTest::keyClicks(output(dialog), QStringLiteral("D:/out/mine.kiv"));
        removeRows(dialog, {0});
        QCOMPARE(output(dialog)->text(), QStringLiteral("D:/out/mine.kiv"));  // as typed
        // A typed name is kept when rows change, but its suffix still follows the format: mine.kiv
        // becomes mine.zip.
        format(dialog)->setCurrentIndex(1);
        QCOMPARE(output(dialog)->text(), QDir::toNativeSeparators(QStringLiteral("D:/out/mine.zip")));
        QCOMPARE(dialog.outputPath(), QStringLiteral("D:/out/mine.zip"));
    }

    void browsedOutputStays() {
        QTemporaryDir temp;
        const QString chosen = temp.filePath(QStringLiteral("picked.7z"));
        CompressDialog dialog({"C:/d/one.txt", "C:/d/two.txt"}, nullptr);
        QString caption, start;
        answering<QFileDialog>(
            [&](QFileDialog* picker) {
                caption = picker->windowTitle();
                // value(0) gives an empty string if nothing is preselected, so the check below
                // fails cleanly instead of reading past the list.
                start = picker->selectedFiles().value(0);
                choose(picker, chosen);
            },
            [&] { dialog.findChild<QPushButton*>(QStringLiteral("browseButton"))->click(); });
        QCOMPARE(caption, QStringLiteral("압축 파일 저장"));
        QVERIFY(start.endsWith(QStringLiteral("one.kiv")));
        // The chosen name is taken over unchanged, ".7z" included, although the format is still
        // .kiv.
        QCOMPARE(output(dialog)->text(), QDir::toNativeSeparators(chosen));
        removeRows(dialog, {0});
        QCOMPARE(output(dialog)->text(), QDir::toNativeSeparators(chosen));
    }

    void addFilesThroughThePicker() {
        QTemporaryDir temp;
        const QString file = temp.filePath(QStringLiteral("notes.txt"));
        // Creates an empty file, because a picker for opening files does not accept a name that
        // does not exist. The temporary QFile closes it at the end of the statement.
        QFile(file).open(QIODevice::WriteOnly);
        CompressDialog dialog({}, nullptr);
        QString caption;
        answering<QFileDialog>(
            [&](QFileDialog* picker) {
                caption = picker->windowTitle();
                choose(picker, file);
            },
            [&] { toolButton(dialog, QStringLiteral("파일 추가"))->click(); });
        QCOMPARE(caption, QStringLiteral("압축할 파일 선택"));
        QCOMPARE(dialog.items(), QStringList{file});
        QCOMPARE(output(dialog)->text(),
                 QDir::toNativeSeparators(temp.filePath(QStringLiteral("notes.kiv"))));
    }

    // Maps each mode row to the codec number and block size expected from it. The sizes are 4 MiB
    // (4 * 1048576 = 4194304) and 16 MiB (16777216), the larger one for "max" alone.
    void options_data() {
        QTest::addColumn<int>("modeIndex");
        QTest::addColumn<int>("codec");
        QTest::addColumn<quint32>("blockSize");
        QTest::newRow("fast") << 0 << 1 << 4194304u;
        QTest::newRow("max") << 1 << 2 << 16777216u;
        QTest::newRow("store") << 2 << 0 << 4194304u;
    }

    void options() {
        QFETCH(int, modeIndex);
        QFETCH(int, codec);
        QFETCH(quint32, blockSize);
        CompressDialog dialog({"C:/d/one.txt"}, nullptr);
        mode(dialog)->setCurrentIndex(modeIndex);
        kiv::any::CreateOptions options = dialog.options();
        QCOMPARE(int(options.codec), codec);
        QCOMPARE(options.blockSize, blockSize);
        QCOMPARE(options.level, -1);
        QCOMPARE(options.volumeSize, 0u);
        QCOMPARE(options.threads, 0u);
        QVERIFY(options.password.empty());
        QVERIFY(!options.hideNames);

        // The mode is copied for every format.
        format(dialog)->setCurrentIndex(1);
        // ZIP disables the mode box, yet its value is still read into the options.
        QCOMPARE(int(dialog.options().codec), codec);
    }

    void optionFields() {
        CompressDialog dialog({"C:/d/one.txt"}, nullptr);
        level(dialog)->setValue(19);
        split(dialog)->setValue(700);
        // The surrounding spaces and the Korean letters are deliberate input: the password must
        // arrive untrimmed and as UTF-8 bytes.
        password(dialog)->setText(QStringLiteral(" 암호 1 "));
        hideNames(dialog)->setChecked(true);
        const kiv::any::CreateOptions options = dialog.options();
        QCOMPARE(options.level, 19);
        // Megabytes are counted as 1048576 bytes: 700 * 1048576 = 734003200.
        QCOMPARE(options.volumeSize, 734003200u);
        QCOMPARE(options.password, std::string(" \xEC\x95\x94\xED\x98\xB8 1 "));
        QVERIFY(options.hideNames);
        split(dialog)->setValue(1000000);
        // The largest size the box allows comes to about 1.05 * 10^12 bytes, far above the 32-bit
        // limit of 4294967295, so the multiplication has to be done in 64 bits.
        QCOMPARE(dialog.options().volumeSize, 1048576000000u);
    }

    void pathsAreShownWithTheSystemsSeparators() {
        CompressDialog dialog({"C:/d/one.txt", "C:/d/sub"}, nullptr);
        // On Windows the row reads C:\d\one.txt; elsewhere toNativeSeparators changes nothing and
        // both forms are the same.
        QCOMPARE(list(dialog)->item(0)->text(), QDir::toNativeSeparators("C:/d/one.txt"));
        QCOMPARE(list(dialog)->item(1)->text(), QDir::toNativeSeparators("C:/d/sub"));
        QCOMPARE(output(dialog)->text(), QDir::toNativeSeparators("C:/d/one.kiv"));
        // Read back as given, whichever separators the field shows.
        QCOMPARE(dialog.items(), (QStringList{"C:/d/one.txt", "C:/d/sub"}));
        QCOMPARE(dialog.outputPath(), QStringLiteral("C:/d/one.kiv"));
    }

    void anExistingOutputIsReplacedOnlyWhenTheUserSaysSo() {
        QTemporaryDir temp;
        const QString existing = temp.filePath(QStringLiteral("old.kiv"));
        // An empty file is enough, as the question depends on the path existing and not on its
        // content.
        QFile(existing).open(QIODevice::WriteOnly);
        CompressDialog dialog({temp.filePath(QStringLiteral("one.txt"))}, nullptr);
        output(dialog)->setText(existing);
        password(dialog)->setText(QStringLiteral("kept"));
        const auto pressOkAnswering = [&](QMessageBox::StandardButton answer) {
            QString text, title;
            QMessageBox::StandardButtons buttons;
            // Reset for each press, so that the result checked afterwards comes from this answer.
            dialog.setResult(QDialog::Rejected);
            answering<QMessageBox>(
                [&](QMessageBox* box) {
                    title = box->windowTitle();
                    text = box->text();
                    buttons = box->standardButtons();
                    box->button(answer)->click();
                },
                [&] { okButton(dialog)->click(); });
            QCOMPARE(title, QStringLiteral("키브렌"));
            QCOMPARE(text, QDir::toNativeSeparators(existing) +
                               QStringLiteral("\n파일이 이미 있습니다. 바꾸시겠습니까?"));
            QCOMPARE(buttons, QMessageBox::Yes | QMessageBox::No);
        };
        pressOkAnswering(QMessageBox::No);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        // Answering No leaves the dialog as it was, with the path and password still in place for
        // another try.
        QCOMPARE(dialog.outputPath(), existing);
        QCOMPARE(password(dialog)->text(), QStringLiteral("kept"));
        pressOkAnswering(QMessageBox::Yes);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));

        // A new name is not asked about.
        output(dialog)->setText(temp.filePath(QStringLiteral("new.kiv")));
        QCOMPARE(pressOk(dialog).text, QString());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    void theSaveDialogsQuestionCounts() {
        QTemporaryDir temp;
        const QString existing = temp.filePath(QStringLiteral("old.7z"));
        QFile(existing).open(QIODevice::WriteOnly);
        CompressDialog dialog({temp.filePath(QStringLiteral("one.txt"))}, nullptr);
        bool saveDialogAsked = false;
        ModalAnswerer answerer;
        // Accepted from the event loop, not from within the answerer's own timer, which could not fire
        // again for the question that the accept opens.
        answerer.expect(answerAs<QFileDialog>([&](QFileDialog* picker) {
            picker->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(existing);
            QMetaObject::invokeMethod(picker, "accept", Qt::QueuedConnection);
        }));
        answerer.expect(answerAs<QMessageBox>([&](QMessageBox* box) {
            saveDialogAsked = true;
            box->button(QMessageBox::Yes)->click();
        }));
        dialog.findChild<QPushButton*>(QStringLiteral("browseButton"))->click();
        VERIFY_ALL_ANSWERED(answerer);
        QVERIFY(saveDialogAsked);
        QCOMPARE(dialog.outputPath(), existing);
        // The user has already agreed to the replacement in the picker, so OK must not ask again.
        // A name set in the field directly is asked about, as the previous test shows.
        QCOMPARE(pressOk(dialog).text, QString());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    // An empty warning means the row expects the dialog to accept. The output name must not exist
    // on the test machine, or the question about replacing it would come up instead.
    void refusals_data() {
        QTest::addColumn<QString>("outputText");
        QTest::addColumn<bool>("hide");
        QTest::addColumn<QString>("passwordText");
        QTest::addColumn<QString>("warning");
        QTest::newRow("blank output") << "   " << false << ""
                                      << "저장 위치를 입력하세요.";
        QTest::newRow("hidden names, no password") << "C:/o.kiv" << true << ""
                                                   << "파일명 숨김을 쓰려면 암호가 필요합니다.";
        // A single space is a valid password, as passwords are not trimmed; the output path in the
        // next row is.
        QTest::newRow("hidden names, a space for a password") << "C:/o.kiv" << true << " "
                                                              << "";
        QTest::newRow("plain") << " C:/o.kiv " << false << ""
                               << "";
    }

    void refusals() {
        QFETCH(QString, outputText);
        QFETCH(bool, hide);
        QFETCH(QString, passwordText);
        QFETCH(QString, warning);
        CompressDialog dialog({"C:/d/one.txt"}, nullptr);
        output(dialog)->setText(outputText);
        hideNames(dialog)->setChecked(hide);
        password(dialog)->setText(passwordText);
        const Warning shown = pressOk(dialog);
        QCOMPARE(shown.text, warning);
        QCOMPARE(dialog.result(), int(warning.isEmpty() ? QDialog::Accepted : QDialog::Rejected));
        // An accepted row goes on to check what was read back: the path without its outer spaces,
        // the password exactly as entered.
        if (warning.isEmpty()) {
            QCOMPARE(dialog.outputPath(), outputText.trimmed());
            QCOMPARE(QString::fromStdString(dialog.options().password), passwordText);
        } else {
            QCOMPARE(shown.title, QStringLiteral("키브렌"));
        }
    }
};

// Supplies main() with a QApplication. The .moc include has to follow the class, as the Q_OBJECT
// class is defined in this source file and not in a header.
QTEST_MAIN(CompressDialogTest)
#include "compress_dialog_test.moc"
