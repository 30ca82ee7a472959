// SPDX-License-Identifier: GPL-3.0-or-later
// What the tests that drive the main window share: the generated mesh
// files, the objects' names as the options write them, finding a control
// by its name, and a window shown for one test with its frame loop held,
// so the test draws the frames itself.
#pragma once

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "app/foform.h"
#include "app/frameloop.h"
#include "app/gmpview.h"
#include "app/language.h"
#include "app/renderjob.h"
#include "wave/waveobjects.h"

inline QString MeshDir()
{
    return QDir(qEnvironmentVariable("KVELMAR_MESH_DIR")).absolutePath() + QLatin1Char('/');
}

// --object's names.
inline TWaveKind KindNamed(const QString &name)
{
    return name == "circle" ? wkCircle : name == "square" ? wkSquare : wkString;
}

template <typename T> T *Find(const QObject &parent, const char *name)
{
    T *found = parent.findChild<T *>(QLatin1String(name));
    if (found == nullptr)
        qFatal("no %s named %s", T::staticMetaObject.className(), name);
    return found;
}

// The settings of a test run of their own, the window in Hungarian; false
// when the generated mesh files are missing.
inline bool PrepareWindowTests()
{
    QStandardPaths::setTestModeEnabled(true);
    QSettings(QStringLiteral("Kvelmar"), QStringLiteral("Kvelmar")).clear();
    InstallLanguage(TLanguage::Hungarian);
    return QFile::exists(MeshDir() + "Hur.kep");
}

// A window of its own for a test, shown, its frame loop held.
inline TFoForm &ShowForm(std::unique_ptr<TFoForm> &form)
{
    form = std::make_unique<TFoForm>(MeshDir());
    form->show();
    if (QTest::qWaitForWindowActive(form.get()))
        form->FrameLoop().Stop();
    return *form;
}

// The running view's next three frames, drawn by the test, against what
// kvelmar --render draws of the scene `options` name running, pixel for
// pixel.
inline void CompareWithRender(TFoForm &f, const QStringList &options)
{
    QTemporaryDir dir;
    TCommandLine render;
    QString message;
    QCOMPARE(ParseCommandLine(QStringList{"kvelmar", "--render", dir.filePath("frame.png"),
                                          "--state", "running", "--frames", "3"} +
                                  options,
                              render, message),
             TParseResult::Run);
    QCOMPARE(RenderToFile(render, MeshDir()), 0);
    for (int frame = 0; frame < 3; ++frame)
        f.RenderFrame();
    QCOMPARE(f.View()->LastFrame().convertToFormat(QImage::Format_RGB32),
             QImage(render.RenderFile).convertToFormat(QImage::Format_RGB32));
}
