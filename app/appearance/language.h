#pragma once

#include <QString>

namespace kivrel {

// The interface language code: the saved "language" unless it is "auto" (returned unchanged, even a
// code without a translation), else the first two letters of the system locale's name.
QString uiLanguage();

}  // namespace kivrel

class QTranslator;

namespace kivrel {

// The language of this run: KIVREL_LANG when set and not empty, else uiLanguage().
QString runLanguage();

// Loads the translation of a language into the translator: nothing for Korean (the source language),
// else ":/i18n/kivrel_<code>", falling back to English. True when a file was loaded.
bool loadTranslation(QTranslator& translator, const QString& language);

// Loads Qt's own catalogue (standard buttons, input and file dialogs) for the language:
// ":/i18n/qtbase_<code>" for Korean and Japanese, nothing for English (Qt's source language) or a
// language the program has no translation of (it shows English then). True when a file was loaded.
bool loadQtTranslation(QTranslator& translator, const QString& language);

}  // namespace kivrel
