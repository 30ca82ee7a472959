// SPDX-License-Identifier: GPL-3.0-or-later
// The browser page's ES modules as the site serves them: the modules that
// main.js imports, and those they import, in one file, so that a first
// visit asks for one script rather than a queue of them.
//
// The bundle is main.js itself: every module of main.js's static import
// graph, in the order the browser evaluates them (depth first, each after
// the modules it imports, a module already started not entered again),
// with its import lines removed and its exports kept. The modules share
// one scope, as their imported names already refer to the same bindings:
// a name declared at the top of two modules stops the build. Each bundled
// module's own file in the site re-exports its names from the bundle, so
// import('./state.js') in the page still reaches the page's own bindings.
//
// A module named as kept apart (core.js: node loads it on its own too)
// stays a file of its own that the bundle imports; the page's other
// scripts that main.js does not import (a worklet, say) are copied as
// they are.
//
// Imports and exports are read line by line as the page writes them:
// import { a, b } from './x.js'; import './x.js'; export function f,
// export const/let/class, export { a, b }. Anything else (renaming with
// "as", default exports, namespace imports, re-exports) stops the build
// with a message rather than making a page that behaves differently.
#pragma once

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <utility>

class TPageBundle
{
public:
    // kept: the file names of the modules that stay files of their own.
    TPageBundle(const QString &pageDir, const QStringList &kept);

    // Reads the import graph from main.js. False, with Error(), when a
    // module cannot be read or bundled.
    bool Read();
    // Writes main.js, the bundled modules' re-exporting files and the
    // page's other scripts into siteDir.
    bool Write(const QString &siteDir) const;

    const QString &Error() const { return FError; }

private:
    struct TModule
    {
        QString Name;                                   // "state.js"
        QString Body;                                   // the text without its import lines
        QStringList Exports;                            // the names it exports
        QStringList Declared;                           // every name declared at its top
        QList<std::pair<QString, QStringList>> Imports; // bundled module -> names
    };

    bool Visit(const QString &name);
    bool CheckNames();
    bool Fail(const QString &message) const;
    QString BundleText() const;

    QString FPageDir;
    QStringList FKept;
    QList<TModule> FModules; // in evaluation order; main.js last
    QSet<QString> FStarted;
    QMap<QString, QStringList> FKeptImports; // kept module -> names imported from it
    mutable QString FError;
};
