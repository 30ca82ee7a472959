// SPDX-License-Identifier: GPL-3.0-or-later
#include "pagebundle.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

namespace {

const QString Entry = QStringLiteral("main.js");

// A name at the top of a module, as the page declares them: one per line.
const QRegularExpression Declaration(
    QStringLiteral(
        R"(^(?:export\s+)?(?:async\s+)?(?:function\s*\*?|class|const|let|var)\s+([\w$]+))"),
    QRegularExpression::MultilineOption);
const QRegularExpression ExportLine(QStringLiteral(R"(^export(?![\w$]))"),
                                    QRegularExpression::MultilineOption);
const QRegularExpression ExportDeclaration(
    QStringLiteral(R"(\Gexport\s+(?:async\s+)?(?:function\s*\*?|class|const|let|var)\s+([\w$]+))"));
const QRegularExpression ExportList(QStringLiteral(R"(\Gexport\s*\{([^}]*)\}\s*;)"));
const QRegularExpression ImportLine(QStringLiteral(R"(^import(?![\w$.(]))"),
                                    QRegularExpression::MultilineOption);
// import { a, b } from './x.js';  or  import './x.js';
const QRegularExpression Import(
    QStringLiteral(R"(\Gimport\s*(?:\{([^}]*)\}\s*from\s*)?'\./([^'/]+\.js)'\s*;[ \t]*\n?)"));

int LineOf(const QString &text, qsizetype offset)
{
    return int(text.left(offset).count(u'\n')) + 1;
}

// "a, b,\n c" -> a b c; false if a name is renamed ("a as b").
bool NameList(const QString &list, QStringList &names)
{
    for (const QString &part : list.split(u',')) {
        const QString name = part.trimmed();
        if (name.isEmpty())
            continue;
        if (name.contains(QRegularExpression(QStringLiteral(R"(\s)"))))
            return false;
        names.append(name);
    }
    return true;
}

bool Save(const QString &path, const QByteArray &contents)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size() &&
           file.commit();
}

} // namespace

TPageBundle::TPageBundle(const QString &pageDir, const QStringList &kept)
    : FPageDir(pageDir), FKept(kept)
{
}

bool TPageBundle::Fail(const QString &message) const
{
    FError = message;
    return false;
}

bool TPageBundle::Read()
{
    return Visit(Entry) && CheckNames();
}

bool TPageBundle::Visit(const QString &name)
{
    if (FStarted.contains(name))
        return true;
    FStarted.insert(name);
    QFile file(QDir(FPageDir).filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return Fail(QStringLiteral("cannot read %1").arg(file.fileName()));
    const QString text = QString::fromUtf8(file.readAll());

    TModule module;
    module.Name = name;
    // The imports, in the order the browser follows them; their lines are
    // left out of the body.
    qsizetype copied = 0;
    for (auto lines = ImportLine.globalMatch(text); lines.hasNext();) {
        const qsizetype at = lines.next().capturedStart();
        const auto import = Import.match(text, at);
        QStringList names;
        if (!import.hasMatch() || !NameList(import.captured(1), names))
            return Fail(QStringLiteral("%1:%2: only import { a, b } from './x.js'; and import "
                                       "'./x.js'; can be bundled")
                            .arg(name)
                            .arg(LineOf(text, at)));
        module.Body += text.mid(copied, at - copied);
        copied = import.capturedEnd();
        const QString target = import.captured(2);
        if (FKept.contains(target)) {
            QStringList &kept = FKeptImports[target];
            for (const QString &imported : names)
                if (!kept.contains(imported))
                    kept.append(imported);
            continue;
        }
        module.Imports.append({target, names});
        if (!Visit(target))
            return false;
    }
    module.Body += text.mid(copied);

    for (auto lines = ExportLine.globalMatch(module.Body); lines.hasNext();) {
        const qsizetype at = lines.next().capturedStart();
        const auto declaration = ExportDeclaration.match(module.Body, at);
        const auto list = ExportList.match(module.Body, at);
        if (declaration.hasMatch())
            module.Exports.append(declaration.captured(1));
        else if (!list.hasMatch() || !NameList(list.captured(1), module.Exports))
            return Fail(QStringLiteral("%1: only export function/class/const/let and export { "
                                       "a, b }; can be bundled, not \"%2\"")
                            .arg(name, module.Body.mid(at).section(u'\n', 0, 0)));
    }
    for (auto declarations = Declaration.globalMatch(module.Body); declarations.hasNext();)
        module.Declared.append(declarations.next().captured(1));
    FModules.append(module);
    return true;
}

bool TPageBundle::CheckNames()
{
    // One scope: every name at the top of a module, and every name taken
    // from a module kept apart, once.
    QMap<QString, QString> owner;
    auto declare = [&](const QString &declared, const QString &where) {
        if (owner.contains(declared))
            return Fail(QStringLiteral("%1 is declared at the top of both %2 and %3, which the "
                                       "site's bundle puts in one scope: rename one of them")
                            .arg(declared, owner.value(declared), where));
        owner.insert(declared, where);
        return true;
    };
    for (auto kept = FKeptImports.cbegin(); kept != FKeptImports.cend(); ++kept)
        for (const QString &imported : kept.value())
            if (!declare(imported, QStringLiteral("the import from ") + kept.key()))
                return false;
    QMap<QString, const TModule *> byName;
    for (const TModule &module : FModules) {
        byName.insert(module.Name, &module);
        for (const QString &declared : module.Declared)
            if (!declare(declared, module.Name))
                return false;
    }
    for (const TModule &module : FModules)
        for (const auto &[target, names] : module.Imports)
            for (const QString &imported : names)
                if (!byName.value(target)->Exports.contains(imported))
                    return Fail(QStringLiteral("%1 imports %2, which %3 does not export")
                                    .arg(module.Name, imported, target));
    return true;
}

QString TPageBundle::BundleText() const
{
    QString text = QStringLiteral(
        "// SPDX-License-Identifier: GPL-3.0-or-later\n"
        "// Kvelmar's page: main.js and the page's modules it imports, in one file,\n"
        "// each after the modules it imports (kvelmar_webassets bundle).\n");
    for (auto kept = FKeptImports.cbegin(); kept != FKeptImports.cend(); ++kept)
        text += QStringLiteral("import { %1 } from './%2';\n")
                    .arg(kept.value().join(u", "), kept.key());
    for (const TModule &module : FModules)
        text += QStringLiteral("\n// ---- %1\n").arg(module.Name) + module.Body;
    return text;
}

bool TPageBundle::Write(const QString &siteDir) const
{
    const QDir site(siteDir);
    if (!site.mkpath(QStringLiteral(".")) || !Save(site.filePath(Entry), BundleText().toUtf8()))
        return Fail(QStringLiteral("cannot write %1").arg(Entry));
    QStringList bundled;
    for (const TModule &module : FModules) {
        bundled.append(module.Name);
        if (module.Name == Entry)
            continue;
        const QString reexport = QStringLiteral("// SPDX-License-Identifier: GPL-3.0-or-later\n"
                                                "// %1's exports, from the page's bundle.\n"
                                                "export { %2 } from './%3';\n")
                                     .arg(module.Name, module.Exports.join(u", "), Entry);
        if (!Save(site.filePath(module.Name), reexport.toUtf8()))
            return Fail(QStringLiteral("cannot write %1").arg(module.Name));
    }
    const QDir page(FPageDir);
    for (const QString &name : page.entryList({QStringLiteral("*.js")}, QDir::Files)) {
        if (bundled.contains(name))
            continue;
        QFile file(page.filePath(name));
        if (!file.open(QIODevice::ReadOnly) || !Save(site.filePath(name), file.readAll()))
            return Fail(QStringLiteral("cannot copy %1").arg(name));
    }
    return true;
}
