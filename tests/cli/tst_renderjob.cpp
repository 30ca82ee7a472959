// SPDX-License-Identifier: GPL-3.0-or-later
// --render's library on its own, in this process: it draws and writes the
// picture with Qt Core and Gui, and no widget library comes with it.
#include <QtTest>

#include <link.h>

#include "app/cmdline.h"
#include "app/renderjob.h"

namespace {

// The shared libraries loaded into this process.
QStringList LoadedLibraries()
{
    QStringList names;
    dl_iterate_phdr(
        [](dl_phdr_info *info, size_t, void *data) {
            static_cast<QStringList *>(data)->append(QString::fromLocal8Bit(info->dlpi_name));
            return 0;
        },
        &names);
    return names;
}

} // namespace

class TestRenderJob : public QObject
{
    Q_OBJECT
private slots:
    void drawsWithoutWidgets()
    {
        QTemporaryDir dir;
        TCommandLine options;
        QString message;
        QCOMPARE(ParseCommandLine({"kvelmar", "--render", dir.filePath("square.png"), "--object",
                                   "square", "--display", "filled", "--state", "full-field"},
                                  options, message),
                 TParseResult::Run);
        QCOMPARE(RenderToFile(options, qEnvironmentVariable("KVELMAR_MESH_DIR") + "/"), 0);
        const QImage picture(dir.filePath("square.png"));
        QCOMPARE(picture.size(), QSize(480, 406));

        const QStringList libraries = LoadedLibraries();
        QVERIFY2(libraries.filter("libQt6Gui").size() == 1, qPrintable(libraries.join(' ')));
        QVERIFY2(libraries.filter("Widgets").isEmpty(), qPrintable(libraries.join(' ')));
    }
};

QTEST_GUILESS_MAIN(TestRenderJob)
#include "tst_renderjob.moc"
