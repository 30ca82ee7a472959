// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QSettings>
#include <QTranslator>

namespace {

const QString LanguageKey = QStringLiteral("language");
// lrelease's output, embedded as a resource by the build.
const QString EnglishTranslation = QStringLiteral(":/i18n/kvelmar_en.qm");

// Qt's translation of its own texts into Hungarian, in Qt's folder.
const QString QtHungarianTranslation = QStringLiteral("qtbase_hu");

TLanguage &Current()
{
    static TLanguage language = TLanguage::Hungarian;
    return language;
}

// No language is in force before the first InstallLanguage.
bool &Installed()
{
    static bool installed = false;
    return installed;
}

QTranslator &English()
{
    static QTranslator translator;
    return translator;
}

QTranslator &QtHungarian()
{
    static QTranslator translator;
    return translator;
}

QString &QtTranslationsFolder()
{
    static QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    return folder;
}

// Loads Qt's Hungarian once it is there; a missing file leaves the
// translator empty, and Qt's texts English.
bool LoadQtHungarian()
{
    QTranslator &translator = QtHungarian();
    return !translator.isEmpty() || translator.load(QtHungarianTranslation, QtTranslationsFolder());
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
    if (Installed() && language == Current())
        return;
    Installed() = true;
    Current() = language;
    if (language == TLanguage::English) {
        QCoreApplication::removeTranslator(&QtHungarian());
        // The resource is part of the program: loading it cannot fail
        // short of a broken build, which the language test catches.
        if (English().isEmpty())
            (void)English().load(EnglishTranslation);
        QCoreApplication::installTranslator(&English());
    } else {
        QCoreApplication::removeTranslator(&English());
        if (LoadQtHungarian())
            QCoreApplication::installTranslator(&QtHungarian());
    }
}

TLanguage CurrentLanguage()
{
    return Current();
}

void SetQtTranslationsFolder(const QString &folder)
{
    QCoreApplication::removeTranslator(&QtHungarian());
    (void)QtHungarian().load(QString()); // empties it: the next load reads the new folder
    QtTranslationsFolder() = folder;
    Installed() = false;
}
