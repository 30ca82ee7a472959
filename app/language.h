// SPDX-License-Identifier: GPL-3.0-or-later
// The language of the window. The Hungarian texts are the program's own;
// English comes from the translation built into the program. Hungarian is
// the default whatever the system's locale; the choice made in the menu is
// remembered across runs, --lang chooses for one run.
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

// Puts the language's translation in force for the whole program (or takes
// it away for Hungarian). Qt then sends every widget a LanguageChange
// event, on which each sets its texts again.
void InstallLanguage(TLanguage language);
TLanguage CurrentLanguage();
