// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the files of the browser page that come from the program's own
// code and translations, so that the page has no copies of its own:
//
//   kvelmar_webassets images <site folder>
//       glyphs/<button>.png: the speed buttons' four-image strips, drawn by
//       app/glyphs.cpp, with the transparent colour made transparent;
//       icons/kvelmar-<N>.png: the program icon at 32, 192 and 512 pixels.
//
//   kvelmar_webassets declare <page folder> <output.cpp>
//       every text the page's scripts and HTML use, as QT_TRANSLATE_NOOP
//       lines, so that lupdate finds them beside the window's texts.
//
//   kvelmar_webassets texts <file.ts> <page folder> <site folder>
//       texts.json: the English of every text the page uses; the page's
//       HTML files with their {{Context|Text}} marks filled in.
//
//   kvelmar_webassets bundle <page folder> <site folder> [kept module...]
//       the page's scripts: main.js with the modules it imports in one
//       file, the other modules kept apart (pagebundle.h).
//
// The page marks a text in its scripts as qsTranslate("Context", "Text"),
// Qt's name for a translated text in JavaScript, and in its HTML as
// {{Context|Text}}. The Hungarian text is the source text; a text with no
// finished English translation stops the build.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QSaveFile>
#include <QString>
#include <QXmlStreamReader>
#include <algorithm>
#include <cstdio>
#include <utility>

#include "app/glyphs.h"
#include "pagebundle.h"

namespace {

struct TText
{
    QString Context;
    QString Source;
    bool operator<(const TText &other) const
    {
        return std::pair(Context, Source) < std::pair(other.Context, other.Source);
    }
};

void Fail(const QString &message)
{
    std::fprintf(stderr, "kvelmar_webassets: %s\n", qPrintable(message));
}

bool WriteFile(const QString &path, const QByteArray &contents)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size() ||
        !file.commit()) {
        Fail(QStringLiteral("cannot write %1").arg(path));
        return false;
    }
    return true;
}

bool ReadFile(const QString &path, QString &contents)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Fail(QStringLiteral("cannot read %1").arg(path));
        return false;
    }
    contents = QString::fromUtf8(file.readAll());
    return true;
}

// ---------------------------------------------------------------------------
// Images

struct TGlyphFile
{
    TGlyphKind Kind;
    const char *Name;
};

const TGlyphFile GlyphFiles[] = {
    {TGlyphKind::Hur, "hur"},
    {TGlyphKind::Kor, "kor"},
    {TGlyphKind::Tegla, "tegla"},
    {TGlyphKind::Drotvaz, "drotvaz"},
    {TGlyphKind::Kitoltott, "kitoltott"},
    {TGlyphKind::KitoltottDrotvaz, "kitoltottdrotvaz"},
    {TGlyphKind::Start, "start"},
    {TGlyphKind::Stop, "stop"},
    {TGlyphKind::Merev, "merev"},
    {TGlyphKind::Megutes, "megutes"},
};

const int IconSizes[] = {32, 192, 512};

bool SaveImage(const QImage &image, const QString &path)
{
    if (!image.save(path, "PNG")) {
        Fail(QStringLiteral("cannot write %1").arg(path));
        return false;
    }
    return true;
}

int WriteImages(const QString &siteDir)
{
    const QDir site(siteDir);
    if (!site.mkpath(QStringLiteral("glyphs")) || !site.mkpath(QStringLiteral("icons"))) {
        Fail(QStringLiteral("cannot create the folders in %1").arg(siteDir));
        return 1;
    }
    for (const TGlyphFile &glyph : GlyphFiles) {
        const QString path = site.filePath(QStringLiteral("glyphs/%1.png").arg(glyph.Name));
        if (!SaveImage(GlyphWithTransparency(MakeGlyphStrip(glyph.Kind)), path))
            return 1;
    }
    for (int size : IconSizes) {
        const QString path = site.filePath(QStringLiteral("icons/kvelmar-%1.png").arg(size));
        if (!SaveImage(MakeProgramIcon(size), path))
            return 1;
    }
    return 0;
}

// ---------------------------------------------------------------------------
// Finding the page's texts

// A JavaScript string literal in double quotes starting at `at`; on success
// `at` is moved past it. Only the escapes a text needs are known.
bool ReadStringLiteral(const QString &code, qsizetype &at, QString &value)
{
    if (at >= code.size() || code[at] != u'"')
        return false;
    value.clear();
    for (qsizetype i = at + 1; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == u'"') {
            at = i + 1;
            return true;
        }
        if (c == u'\n')
            return false;
        if (c != u'\\') {
            value += c;
            continue;
        }
        if (++i >= code.size())
            return false;
        const QChar escaped = code[i];
        if (escaped == u'n')
            value += u'\n';
        else if (escaped == u'u' && i + 4 < code.size()) {
            bool ok = false;
            const ushort unit = code.mid(i + 1, 4).toUShort(&ok, 16);
            if (!ok)
                return false;
            value += QChar(unit);
            i += 4;
        } else
            value += escaped;
    }
    return false;
}

void SkipSpaces(const QString &code, qsizetype &at)
{
    while (at < code.size() && code[at].isSpace())
        ++at;
}

// qsTranslate("Context", "Text") in a script. A call written otherwise (a
// variable for the context, say) is an error: the page's texts must be
// found here.
bool ScriptTexts(const QString &path, const QString &code, QList<TText> &texts)
{
    const QString call = QStringLiteral("qsTranslate(");
    for (qsizetype at = code.indexOf(call); at >= 0; at = code.indexOf(call, at)) {
        const qsizetype start = at;
        at += call.size();
        // The definition of the function itself takes names, not texts.
        if (code.mid(start - 9, 9) == QLatin1String("function "))
            continue;
        TText text;
        SkipSpaces(code, at);
        bool ok = ReadStringLiteral(code, at, text.Context);
        SkipSpaces(code, at);
        ok = ok && at < code.size() && code[at++] == u',';
        SkipSpaces(code, at);
        ok = ok && ReadStringLiteral(code, at, text.Source);
        SkipSpaces(code, at);
        ok = ok && at < code.size() && code[at] == u')';
        if (!ok) {
            const qsizetype line = code.left(start).count(u'\n') + 1;
            Fail(QStringLiteral("%1:%2: qsTranslate takes two string literals in double quotes")
                     .arg(path)
                     .arg(line));
            return false;
        }
        texts.append(text);
    }
    return true;
}

// {{Context|Text}} in an HTML file.
QList<std::pair<QString, TText>> HtmlMarks(const QString &html)
{
    QList<std::pair<QString, TText>> marks;
    for (qsizetype at = html.indexOf(QLatin1String("{{")); at >= 0;
         at = html.indexOf(QLatin1String("{{"), at + 2)) {
        const qsizetype end = html.indexOf(QLatin1String("}}"), at);
        if (end < 0)
            break;
        const QString mark = html.mid(at, end + 2 - at);
        const QString inner = mark.mid(2, mark.size() - 4);
        const qsizetype bar = inner.indexOf(u'|');
        if (bar > 0)
            marks.append({mark, TText{inner.left(bar), inner.mid(bar + 1)}});
    }
    return marks;
}

bool PageTexts(const QString &pageDir, QList<TText> &texts)
{
    const QDir page(pageDir);
    const QStringList files =
        page.entryList({QStringLiteral("*.js"), QStringLiteral("*.html")}, QDir::Files, QDir::Name);
    if (files.isEmpty()) {
        Fail(QStringLiteral("no scripts or HTML files in %1").arg(pageDir));
        return false;
    }
    for (const QString &name : files) {
        QString contents;
        if (!ReadFile(page.filePath(name), contents))
            return false;
        if (name.endsWith(QLatin1String(".js"))) {
            if (!ScriptTexts(page.filePath(name), contents, texts))
                return false;
        } else {
            for (const auto &[mark, text] : HtmlMarks(contents))
                texts.append(text);
        }
    }
    std::sort(texts.begin(), texts.end());
    texts.erase(std::unique(texts.begin(), texts.end(),
                            [](const TText &a, const TText &b) { return !(a < b) && !(b < a); }),
                texts.end());
    return true;
}

// ---------------------------------------------------------------------------
// Declarations for lupdate

QString CppLiteral(const QString &text)
{
    QString literal = text;
    literal.replace(u'\\', QLatin1String("\\\\"));
    literal.replace(u'"', QLatin1String("\\\""));
    literal.replace(u'\n', QLatin1String("\\n"));
    return u'"' + literal + u'"';
}

int WriteDeclarations(const QString &pageDir, const QString &output)
{
    QList<TText> texts;
    if (!PageTexts(pageDir, texts))
        return 1;
    QString code =
        QStringLiteral("// Written by kvelmar_webassets from the browser page's scripts and HTML:\n"
                       "// every text the page shows, for lupdate. Not compiled.\n"
                       "static const char *const PageTexts[] = {\n");
    for (const TText &text : texts)
        code += QStringLiteral("    QT_TRANSLATE_NOOP(%1, %2),\n")
                    .arg(CppLiteral(text.Context), CppLiteral(text.Source));
    code += QStringLiteral("};\n");
    return WriteFile(output, code.toUtf8()) ? 0 : 1;
}

// ---------------------------------------------------------------------------
// Translations

// The finished English translations of the .ts file, by context and source.
bool ReadTranslations(const QString &tsPath, QMap<TText, QString> &english)
{
    QFile file(tsPath);
    if (!file.open(QIODevice::ReadOnly)) {
        Fail(QStringLiteral("cannot read %1").arg(tsPath));
        return false;
    }
    QXmlStreamReader xml(&file);
    QString context;
    TText text;
    QString translation;
    bool finished = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto name = xml.name();
            if (name == QLatin1String("name"))
                context = xml.readElementText();
            else if (name == QLatin1String("message")) {
                text = TText{context, QString()};
                translation.clear();
                finished = false;
            } else if (name == QLatin1String("source"))
                text.Source = xml.readElementText();
            else if (name == QLatin1String("translation")) {
                finished = xml.attributes().value(QLatin1String("type")).isEmpty();
                translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
            if (finished && !translation.isEmpty())
                english.insert(text, translation);
        }
    }
    if (xml.hasError()) {
        Fail(QStringLiteral("%1:%2: %3").arg(tsPath).arg(xml.lineNumber()).arg(xml.errorString()));
        return false;
    }
    return true;
}

// The page's HTML files, each mark replaced by its Hungarian and English
// text: these are read before any script runs (the message for a browser
// without JavaScript), so they show both languages.
bool WriteHtml(const QString &pageDir, const QString &siteDir, const QMap<TText, QString> &english)
{
    const QDir page(pageDir);
    for (const QString &name : page.entryList({QStringLiteral("*.html")}, QDir::Files)) {
        QString html;
        if (!ReadFile(page.filePath(name), html))
            return false;
        for (const auto &[mark, text] : HtmlMarks(html)) {
            const QString both =
                QStringLiteral("<span lang=\"hu\">%1</span> / <span lang=\"en\">%2</span>")
                    .arg(text.Source.toHtmlEscaped(), english.value(text).toHtmlEscaped());
            html.replace(mark, both);
        }
        if (!WriteFile(QDir(siteDir).filePath(name), html.toUtf8()))
            return false;
    }
    return true;
}

int WriteTexts(const QString &tsPath, const QString &pageDir, const QString &siteDir)
{
    QList<TText> texts;
    QMap<TText, QString> english;
    if (!PageTexts(pageDir, texts) || !ReadTranslations(tsPath, english))
        return 1;
    QJsonObject contexts;
    QStringList missing;
    for (const TText &text : texts) {
        if (!english.contains(text)) {
            missing.append(QStringLiteral("  %1: %2").arg(text.Context, text.Source));
            continue;
        }
        QJsonObject context = contexts.value(text.Context).toObject();
        context.insert(text.Source, english.value(text));
        contexts.insert(text.Context, context);
    }
    if (!missing.isEmpty()) {
        Fail(QStringLiteral("%1 has no finished English for these texts of the page (build "
                            "kvelmar_render_lupdate and translate them):\n%2")
                 .arg(tsPath, missing.join(u'\n')));
        return 1;
    }
    const QJsonObject table{{QStringLiteral("en"), contexts}};
    if (!QDir().mkpath(siteDir) || !WriteFile(QDir(siteDir).filePath(QStringLiteral("texts.json")),
                                              QJsonDocument(table).toJson(QJsonDocument::Compact)))
        return 1;
    return WriteHtml(pageDir, siteDir, english) ? 0 : 1;
}

// ---------------------------------------------------------------------------
// The page's scripts

int WriteBundle(const QString &pageDir, const QString &siteDir, const QStringList &kept)
{
    TPageBundle bundle(pageDir, kept);
    if (!bundle.Read() || !bundle.Write(siteDir)) {
        Fail(bundle.Error());
        return 1;
    }
    return 0;
}

int Usage()
{
    std::fprintf(stderr, "usage: kvelmar_webassets images <site folder>\n"
                         "       kvelmar_webassets declare <page folder> <output.cpp>\n"
                         "       kvelmar_webassets texts <file.ts> <page folder> <site folder>\n"
                         "       kvelmar_webassets bundle <page folder> <site folder> [kept "
                         "module...]\n");
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    const QString command = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    auto arg = [argv](int i) { return QString::fromLocal8Bit(argv[i]); };
    if (command == QLatin1String("images") && argc == 3)
        return WriteImages(arg(2));
    if (command == QLatin1String("declare") && argc == 4)
        return WriteDeclarations(arg(2), arg(3));
    if (command == QLatin1String("texts") && argc == 5)
        return WriteTexts(arg(2), arg(3), arg(4));
    if (command == QLatin1String("bundle") && argc >= 4) {
        QStringList kept;
        for (int i = 4; i < argc; ++i)
            kept.append(arg(i));
        return WriteBundle(arg(2), arg(3), kept);
    }
    return Usage();
}
