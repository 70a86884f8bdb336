// Helpers of the tests of the window's commands: reading an archive back with the core reader,
// answering file pickers, and finding the job's progress dialog.
#pragma once

#include <QString>
#include <filesystem>
#include <map>
#include <string>

#include "qt_support/modal_answerer.h"
#include "window/archive_fixtures.h"

namespace ops {

// Every file of the archive (entry path -> content) and, under the key "dir:" + path, every folder
// that extraction creates (empty ones included).
std::map<std::string, std::string> readBack(const QString& archive, const std::string& password = "");

// The archive file's bytes.
std::string fileBytes(const QString& path);

// Answers a (non-native) file dialog by typing the path into its name field.
ModalAnswerer::Handler choosePath(const QString& path);
// Answers an input dialog with this text, recording its title and "label|default text" when asked.
ModalAnswerer::Handler answerText(const QString& text, QString* title = nullptr, QString* label = nullptr);
// Clicks the message box's button with this text, recording the box's text when asked.
ModalAnswerer::Handler pressButton(const QString& button, QString* text = nullptr);

}  // namespace ops
