// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/datadir.h"

#include <QDir>
#include <QFileInfo>

#include "wave/wave.h"

namespace {

// Makes the path absolute and ends it in one '/', so a file name can be appended directly; the
// root "/" already has its slash and gains no second.
QString WithSlash(const QString &dir)
{
    const QString absolute = QDir(dir).absolutePath();
    return absolute.endsWith('/') ? absolute : absolute + '/';
}

} // namespace

bool HoldsMeshFiles(const QString &dir)
{
    for (const char *name : {StringMeshFile, CircleMeshFile, SquareMeshFile}) {
        if (!QFileInfo(QDir(dir).filePath(QString::fromUtf8(name))).isFile()) {
            return false;
        }
    }
    return true;
}

QString FindDataDir(const QString &requested, const QString &programDir)
{
    // Taken unchecked: a directory without the mesh files is still returned.
    if (!requested.isEmpty()) {
        return WithSlash(requested);
    }
    if (HoldsMeshFiles(programDir)) {
        return WithSlash(programDir);
    }
    const QString installed = QDir(programDir).filePath("../share/kvelmar");
    // Only the directory is tested, not its mesh files; from /opt/bin the path
    // /opt/bin/../share/kvelmar is cleaned to /opt/share/kvelmar.
    if (QFileInfo(installed).isDir()) {
        return WithSlash(QDir::cleanPath(installed));
    }
    return WithSlash(programDir);
}
