/*
 * Gives the command tests their view of the result on disk and their answers to pickers, input
 * dialogs and message boxes. Reading back extracts the archive into a temporary folder and turns
 * that tree into a map, so a test compares paths and bytes and not what the window shows. The
 * handler makers return closures for ModalAnswerer, and any string pointer given to them must stay
 * valid until the handler has run.
 */
#include "window/operations_support.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QTest>
#include <fstream>
#include <sstream>

#include "any/reader.h"
#include "common/paths.h"
#include "platform/native_path.h"
#include "support/temp_dir.h"

using kivrel::platform::nativePath;

namespace ops {

std::map<std::string, std::string> readBack(const QString& archive, const std::string& password) {
    kiv::test::TempDir out;
    {
        // The inner scope ends the reader's life before the extracted tree is walked.
        kiv::any::Reader reader(nativePath(archive), password, 0);
        reader.extractAll(out.path(), {});
    }
    std::map<std::string, std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(out.path())) {
        const std::string name = kiv::toUtf8Generic(entry.path().lexically_relative(out.path()));
        if (entry.is_directory()) {
            found["dir:" + name] = std::string();
        } else {
            found[name] = fileBytes(QString::fromStdU16String(entry.path().u16string()));
        }
    }
    return found;
}

std::string fileBytes(const QString& path) {
    std::ifstream in(nativePath(path), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

ModalAnswerer::Handler choosePath(const QString& path) {
    return [path](QWidget* widget) {
        auto* picker = qobject_cast<QFileDialog*>(widget);
        QVERIFY2(picker != nullptr, "not a file dialog");
        // Found by the object name inside Qt's own file dialog, so native dialogs must be switched
        // off.
        picker->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
        // Called by name because accept is protected in QFileDialog.
        QMetaObject::invokeMethod(picker, "accept");
    };
}

ModalAnswerer::Handler answerText(const QString& text, QString* title, QString* label) {
    return [=](QWidget* widget) {
        auto* input = qobject_cast<QInputDialog*>(widget);
        QVERIFY2(input != nullptr, "not an input dialog");
        if (title != nullptr) {
            *title = input->windowTitle();
        }
        if (label != nullptr) {
            *label = input->labelText() + QLatin1Char('|') + input->textValue();
        }
        input->setTextValue(text);
        input->accept();
    };
}

ModalAnswerer::Handler pressButton(const QString& button, QString* text) {
    return [=](QWidget* widget) {
        if (text != nullptr) {
            *text = boxText(widget);
        }
        clickButton(widget, button);
    };
}

}  // namespace ops
