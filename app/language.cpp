// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/language.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTranslator>

namespace {

const QString LanguageKey = QStringLiteral("language");
// lrelease's output, embedded as a resource by the build.
const QString EnglishTranslation = QStringLiteral(":/i18n/kvelmar_en.qm");

TLanguage &Current()
{
    static TLanguage language = TLanguage::Hungarian;
    return language;
}

QTranslator &English()
{
    static QTranslator translator;
    return translator;
}

QSettings Settings()
{
    return QSettings(QStringLiteral("Kvelmar"), QStringLiteral("Kvelmar"));
}

} // namespace

QString LanguageCode(TLanguage language)
{
    return language == TLanguage::English ? QStringLiteral("en") : QStringLiteral("hu");
}

std::optional<TLanguage> LanguageFromCode(const QString &code)
{
    if (code == QLatin1String("hu"))
        return TLanguage::Hungarian;
    if (code == QLatin1String("en"))
        return TLanguage::English;
    return std::nullopt;
}

TLanguage StoredLanguage()
{
    return LanguageFromCode(Settings().value(LanguageKey).toString())
        .value_or(TLanguage::Hungarian);
}

void StoreLanguage(TLanguage language)
{
    Settings().setValue(LanguageKey, LanguageCode(language));
}

void InstallLanguage(TLanguage language)
{
    if (language == Current())
        return;
    Current() = language;
    if (language == TLanguage::English) {
        // The resource is part of the program: loading it cannot fail
        // short of a broken build, which the language test catches.
        if (English().isEmpty())
            (void)English().load(EnglishTranslation);
        QCoreApplication::installTranslator(&English());
    } else {
        QCoreApplication::removeTranslator(&English());
    }
}

TLanguage CurrentLanguage()
{
    return Current();
}
