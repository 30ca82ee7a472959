// SPDX-License-Identifier: GPL-3.0-or-later
// The language of the window. The Hungarian texts are the program's own;
// English comes from the translation built into the program. Hungarian is
// the default whatever the system's locale; the choice made in the menu is
// remembered across runs, --lang chooses for one run.
//
// Qt's own texts (the file dialog's columns and places, its overwrite
// question, the inputs' context menus) are English in Qt; in Hungarian they
// come from Qt's translation qtbase_hu.qm (Debian's qt6-translations-l10n),
// read from Qt's translations folder. Without that file the window is
// Hungarian all the same, with those texts in English.
#pragma once

#include <QString>
#include <optional>

enum class TLanguage
{
    Hungarian,
    English,
};

// "hu" and "en", as --lang and the settings spell them.
QString LanguageCode(TLanguage language);
std::optional<TLanguage> LanguageFromCode(const QString &code);

// The language chosen last in the menu (settings "Kvelmar"/"Kvelmar", key
// "language"); Hungarian when none was chosen or the value is unknown.
TLanguage StoredLanguage();
void StoreLanguage(TLanguage language);

// Puts the language's translations in force for the whole program: for
// English the program's own, for Hungarian Qt's. Qt then sends every widget
// a LanguageChange event, on which each sets its texts again.
void InstallLanguage(TLanguage language);
TLanguage CurrentLanguage();

// Where Qt's translations are looked for: Qt's translations folder
// (QLibraryInfo::TranslationsPath) unless another was set here, as tests
// do to see the window without them. Takes effect at the next
// InstallLanguage of Hungarian.
void SetQtTranslationsFolder(const QString &folder);
