#include "appearance/language.h"

#include <QLocale>
#include <QTranslator>

#include "appearance/settings.h"

namespace kivrel {

QString uiLanguage() {
    const QString language = appSettings().value(settings_key::language, QStringLiteral("auto")).toString();
    if (language != QLatin1String("auto"))
        return language;
    // A system locale named "ko_KR" gives "ko".
    return QLocale::system().name().left(2);
}

QString runLanguage() {
    const QString fromEnvironment = qEnvironmentVariable("KIVREL_LANG");
    return fromEnvironment.isEmpty() ? uiLanguage() : fromEnvironment;
}

bool loadTranslation(QTranslator& translator, const QString& language) {
    if (language == QLatin1String("ko"))
        return false;
    // English is tried only after the first load fails, as for a saved code without a file.
    return translator.load(QStringLiteral(":/i18n/kivrel_") + language) ||
           translator.load(QStringLiteral(":/i18n/kivrel_en"));
}

bool loadQtTranslation(QTranslator& translator, const QString& language) {
    if (language != QLatin1String("ko") && language != QLatin1String("ja"))
        return false;
    return translator.load(QStringLiteral(":/i18n/qtbase_") + language);
}

}  // namespace kivrel
