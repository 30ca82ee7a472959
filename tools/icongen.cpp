// SPDX-License-Identifier: GPL-3.0-or-later
// Writes Kvelmar's program icon as PNG files for the hicolor icon theme:
//
//   <output folder>/<N>x<N>/apps/<icon name>.png   for every size N given
//
// Usage: kvelmar_icongen <output folder> <icon name> <size>...
//
// The icon name is the program's reverse-DNS name, which the desktop entry
// gives as its Icon.
//
// The picture comes from MakeProgramIcon(size), the same drawing the program
// uses for its window icon, so the installed icons and the window agree.
// Only QImage is needed: no QGuiApplication and no display.
#include <QDir>
#include <QImage>
#include <QString>
#include <cstdio>

#include "app/glyphs.h"

namespace {

constexpr int MinIconSize = 16;
constexpr int MaxIconSize = 1024;

// The size given on the command line, or 0 when it is not a sensible one.
int ParseSize(const char *text)
{
    bool ok = false;
    const int size = QString::fromLocal8Bit(text).toInt(&ok);
    return ok && size >= MinIconSize && size <= MaxIconSize ? size : 0;
}

bool WriteIcon(const QString &themeDir, const QString &iconName, int size)
{
    const QString sizeName = QStringLiteral("%1x%1").arg(size);
    const QString appsDir = QDir(themeDir).filePath(sizeName + QStringLiteral("/apps"));
    if (!QDir().mkpath(appsDir)) {
        std::fprintf(stderr, "kvelmar_icongen: cannot create %s\n", qPrintable(appsDir));
        return false;
    }
    const QString file = QDir(appsDir).filePath(iconName + QStringLiteral(".png"));
    if (!MakeProgramIcon(size).save(file, "PNG")) {
        std::fprintf(stderr, "kvelmar_icongen: cannot write %s\n", qPrintable(file));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: kvelmar_icongen <output folder> <icon name> <size>...\n");
        return 2;
    }
    const QString themeDir = QString::fromLocal8Bit(argv[1]);
    const QString iconName = QString::fromLocal8Bit(argv[2]);
    if (iconName.isEmpty() || iconName.contains('/')) {
        std::fprintf(stderr, "kvelmar_icongen: bad icon name '%s'\n", argv[2]);
        return 2;
    }
    for (int i = 3; i < argc; ++i) {
        const int size = ParseSize(argv[i]);
        if (size == 0) {
            std::fprintf(stderr, "kvelmar_icongen: bad icon size '%s' (%d to %d)\n", argv[i],
                         MinIconSize, MaxIconSize);
            return 2;
        }
        if (!WriteIcon(themeDir, iconName, size))
            return 1;
    }
    return 0;
}
