// SPDX-License-Identifier: GPL-3.0-or-later
// Saving the view from the window: File › "Kép mentése…" and "Animáció
// mentése…", with the file name given by the test instead of the dialog.
// The frame loop is kept out of the way: tests draw the window's frames
// themselves with RenderFrame.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QMenu>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

#include "app/controlpanel.h"
#include "app/errorbox.h"
#include "app/foform.h"
#include "app/gmpview.h"
#include "app/speedbutton.h"
#include "app/viewexporter.h"
#include "gifdecoder.h"
#include "sim/simulation.h"

namespace {

using TResult = TViewExporter::TResult;
using TFileQuestion = TViewExporter::TFileQuestion;

QString MeshDir()
{
    return QDir(qEnvironmentVariable("KVELMAR_MESH_DIR")).absolutePath() + QLatin1Char('/');
}

// The scenes the tests save, set up through the menus as a user would.
enum TScene
{
    scStillString,
    scRunningCircleFilled,
    scPausedCircle,
    scFullFieldSquareFilledWire,
    scRunningSquareFilledWire,
    scRunningExactCircle, // (m, N) = (2, 1), filled: f / f1 = 3.500
};

void Trigger(TFoForm &f, const char *item)
{
    QAction *action = f.findChild<QAction *>(QLatin1String(item));
    QVERIFY2(action != nullptr, item);
    action->trigger();
}

void SetUp(TFoForm &f, TScene scene)
{
    switch (scene) {
    case scStillString:
        break;
    case scRunningCircleFilled:
        Trigger(f, "Kor");
        Trigger(f, "Kitoltott");
        Trigger(f, "Start");
        break;
    case scPausedCircle:
        Trigger(f, "Kor");
        Trigger(f, "Start");
        for (int k = 0; k < 9; ++k)
            f.RenderFrame();
        Trigger(f, "Start"); // pause: the circle keeps its last shape
        break;
    case scFullFieldSquareFilledWire:
        Trigger(f, "Teglalap");
        Trigger(f, "Kitoltottdrotvaz");
        Trigger(f, "Merev");
        break;
    case scRunningSquareFilledWire:
        Trigger(f, "Teglalap");
        Trigger(f, "Kitoltottdrotvaz");
        Trigger(f, "Start");
        break;
    case scRunningExactCircle:
        f.StartInModes(TModes::Exact);
        Trigger(f, "Kor");
        Trigger(f, "Kitoltott");
        f.findChild<QSpinBox *>(QStringLiteral("NodeSpin"))->setValue(1);
        f.findChild<QSpinBox *>(QStringLiteral("AtmeroSpin"))->setValue(2);
        Trigger(f, "Start");
        break;
    }
}

// The simulation's state that a save must leave as it was: the phase and
// every byte of the wave objects.
struct TSimCopy
{
    double Phase = 0;
    QByteArray Objects;

    explicit TSimCopy(const TSimulation &sim)
        : Phase(sim.Phase()),
          Objects(reinterpret_cast<const char *>(&sim.Objects()), sizeof(TWaveObjects))
    {
    }
    bool operator==(const TSimCopy &) const = default;
};

QImage Rgb32(const QImage &image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

QStringList FilesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
}

// Runs kvelmar --render with these arguments; true when it wrote its file.
bool RenderWithProgram(const QStringList &arguments, QString &errors)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(KVELMAR_BINARY), arguments);
    if (!process.waitForFinished(120000)) {
        process.kill();
        errors = "kvelmar did not finish";
        return false;
    }
    errors = QString::fromLocal8Bit(process.readAllStandardError());
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace

class TViewExporterTest : public QObject
{
    Q_OBJECT

    QStringList FErrors;             // what the error box would have shown
    QList<TFileQuestion> FQuestions; // what the dialog was asked
    std::unique_ptr<QTemporaryDir> FDir;

    std::unique_ptr<TFoForm> MakeForm(TScene scene = scStillString)
    {
        auto form = std::make_unique<TFoForm>(MeshDir());
        SetUp(*form, scene);
        return form;
    }

    // The dialog answers `path` (relative to the test's folder unless
    // absolute; empty: the user closed it).
    void Answer(TFoForm &f, const QString &path)
    {
        const QString full =
            path.isEmpty() || QDir::isAbsolutePath(path) ? path : FDir->filePath(path);
        f.Exporter().AskFileName = [this, full](QWidget *, const TFileQuestion &question) {
            FQuestions << question;
            return full;
        };
    }

    QString File(const QString &name) const { return FDir->filePath(name); }

    static TDecodedGif Decode(const QString &path)
    {
        TDecodedGif gif = DecodeGif(path);
        if (!gif.Error.isEmpty())
            qWarning("%s: %s", qPrintable(path), qPrintable(gif.Error));
        return gif;
    }

private slots:
    void initTestCase()
    {
        // The remembered folder goes to a test location, not the user's settings.
        QStandardPaths::setTestModeEnabled(true);
        SetErrorReporter([this](QWidget *, const QString &message, const QString &detail) {
            FErrors << message + QLatin1Char('|') + detail;
        });
        QVERIFY2(QFile::exists(MeshDir() + "Hur.kep"), "the generated mesh files are missing");
    }
    void init()
    {
        FErrors.clear();
        FQuestions.clear();
        FDir = std::make_unique<QTemporaryDir>();
        QSettings(QStringLiteral("Kvelmar"), QStringLiteral("Kvelmar")).clear();
    }
    void cleanupTestCase()
    {
        QSettings(QStringLiteral("Kvelmar"), QStringLiteral("Kvelmar")).clear();
        SetErrorReporter(nullptr);
    }

    // File keeps "Kilépés" last; the two items ask in Hungarian for a name
    // that says which object is shown; Ctrl+S saves the picture.
    void fileMenu()
    {
        auto f = MakeForm();
        const QList<QAction *> items = f->findChild<QMenu *>("FileMenu")->actions();
        QCOMPARE(items.size(), 4);
        QCOMPARE(items[0]->text(), QString("Kép mentése…"));
        QCOMPARE(items[0]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
        QCOMPARE(items[1]->text(), QString("Animáció mentése…"));
        QVERIFY(items[2]->isSeparator());
        QCOMPARE(items[3]->text(), QString("Kilépés"));

        Answer(*f, QString()); // the user closes the dialog
        Trigger(*f, "KepMentese");
        Trigger(*f, "Kor");
        Trigger(*f, "AnimacioMentese");
        QCOMPARE(FQuestions.size(), 2);
        QCOMPARE(FQuestions[0].Title, QString("Kép mentése"));
        QCOMPARE(FQuestions[0].Filter, QString("PNG-kép (*.png)"));
        QCOMPARE(QFileInfo(FQuestions[0].ProposedPath).fileName(), QString("kvelmar-hur.png"));
        QCOMPARE(FQuestions[1].Title, QString("Animáció mentése"));
        QCOMPARE(FQuestions[1].Filter, QString("GIF-animáció (*.gif)"));
        QCOMPARE(QFileInfo(FQuestions[1].ProposedPath).fileName(), QString("kvelmar-kor.gif"));
        QVERIFY(FErrors.isEmpty());
        QCOMPARE(FilesIn(FDir->path()), QStringList());

        f->show();
        QVERIFY(QTest::qWaitForWindowActive(f.get()));
        Answer(*f, "ctrl-s.png");
        QTest::keyClick(f.get(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(FQuestions.size(), 3);
        QVERIFY(QFile::exists(File("ctrl-s.png")));
        QVERIFY(FErrors.isEmpty());
    }

    // The picture is the view's last frame, pixel for pixel, and saving it
    // changes nothing of the simulation.
    void pictureIsTheViewAsShown_data()
    {
        QTest::addColumn<int>("scene");
        QTest::newRow("still string") << int(scStillString);
        QTest::newRow("running circle") << int(scRunningCircleFilled);
        QTest::newRow("full-field square, filled wireframe") << int(scFullFieldSquareFilledWire);
    }
    void pictureIsTheViewAsShown()
    {
        QFETCH(int, scene);
        auto f = MakeForm(TScene(scene));
        for (int k = 0; k < 5; ++k)
            f->RenderFrame();
        const TSimCopy before(f->Simulation());
        Answer(*f, "view.png");
        QCOMPARE(f->Exporter().SavePicture(), TResult::Saved);
        QVERIFY2(FErrors.isEmpty(), qPrintable(FErrors.join('\n')));
        const QImage saved(File("view.png"), "png");
        QCOMPARE(saved.size(), QSize(480, 406));
        QCOMPARE(Rgb32(saved), Rgb32(f->View()->LastFrame()));
        QVERIFY(TSimCopy(f->Simulation()) == before);
    }

    // One period of a running animation; a still, paused or full-field
    // scene is one picture, the one the view shows.
    void animationFrameCount_data()
    {
        QTest::addColumn<int>("scene");
        QTest::addColumn<int>("frames");
        QTest::newRow("running circle") << int(scRunningCircleFilled) << 63;
        // One period of the mode: ceil(2 pi / (3.500 x 0.1)).
        QTest::newRow("running exact circle (2, 1)") << int(scRunningExactCircle) << 18;
        QTest::newRow("still string") << int(scStillString) << 1;
        QTest::newRow("paused circle") << int(scPausedCircle) << 1;
        QTest::newRow("full-field square") << int(scFullFieldSquareFilledWire) << 1;
    }
    void animationFrameCount()
    {
        QFETCH(int, scene);
        QFETCH(int, frames);
        auto f = MakeForm(TScene(scene));
        f->RenderFrame();
        QCOMPARE(f->Exporter().AnimationFrames(), frames);
        const TSimCopy before(f->Simulation());
        Answer(*f, "anim.gif");
        QCOMPARE(f->Exporter().SaveAnimation(), TResult::Saved);
        QVERIFY2(FErrors.isEmpty(), qPrintable(FErrors.join('\n')));
        QVERIFY(TSimCopy(f->Simulation()) == before);

        const TDecodedGif gif = Decode(File("anim.gif"));
        QCOMPARE(gif.Frames.size(), frames);
        QCOMPARE(gif.LoopCount, std::optional<int>(0)); // loops for ever
        if (frames == 1) {
            QCOMPARE(gif.Frames[0], Rgb32(f->View()->LastFrame()));
        } else {
            // The window's next frame is the first of the period.
            f->RenderFrame();
            QCOMPARE(gif.Frames[0], Rgb32(f->View()->LastFrame()));
        }
    }

    // The same scene from the same phase: the window's animation and
    // kvelmar --render give the same frames, in the classic and the exact
    // modes.
    void animationEqualsRender_data()
    {
        QTest::addColumn<int>("scene");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("frames");
        QTest::newRow("classic circle")
            << int(scRunningCircleFilled)
            << QStringList{"--object", "circle", "--display", "filled", "--state", "running"} << 63;
        QTest::newRow("exact circle (2, 1)")
            << int(scRunningExactCircle)
            << QStringList{"--modes", "exact", "--object",    "circle", "--display", "filled",
                           "--nodes", "1",     "--diameters", "2",      "--state",   "running"}
            << 18;
    }
    void animationEqualsRender()
    {
        QFETCH(int, scene);
        QFETCH(QStringList, options);
        QFETCH(int, frames);
        auto f = MakeForm(TScene(scene));
        QCOMPARE(f->Simulation().Phase(), 0.0);
        Answer(*f, "window.gif");
        QCOMPARE(f->Exporter().SaveAnimation(), TResult::Saved);

        QString errors;
        QVERIFY2(RenderWithProgram(QStringList{"--render", File("render.gif")} + options, errors),
                 qPrintable(errors));
        const TDecodedGif saved = Decode(File("window.gif"));
        const TDecodedGif rendered = Decode(File("render.gif"));
        QCOMPARE(saved.Frames.size(), frames);
        QCOMPARE(rendered.Frames.size(), frames);
        for (int k = 0; k < frames; ++k)
            QVERIFY2(saved.Frames[k] == rendered.Frames[k], qPrintable(QString("frame %1").arg(k)));
        QVERIFY(saved.Frames[0] != saved.Frames[frames / 4]);
    }

    // From a phase well into the motion the period holds the frames the
    // window draws next. While it is written the window goes on drawing
    // and obeying commands, and none of that reaches the file.
    void animationIsTheWindowsNextPeriod()
    {
        auto f = MakeForm(scRunningSquareFilledWire);
        for (int k = 0; k < 7; ++k)
            f->RenderFrame();
        const TSimCopy before(f->Simulation());
        Answer(*f, "quiet.gif");
        QCOMPARE(f->Exporter().SaveAnimation(), TResult::Saved);
        QVERIFY(TSimCopy(f->Simulation()) == before);
        const TDecodedGif quiet = Decode(File("quiet.gif"));
        QCOMPARE(quiet.Frames.size(), 63);
        for (int k = 0; k < 63; ++k) {
            f->RenderFrame();
            QVERIFY2(quiet.Frames[k] == Rgb32(f->View()->LastFrame()),
                     qPrintable(QString("frame %1").arg(k)));
        }

        auto g = MakeForm(scRunningSquareFilledWire);
        for (int k = 0; k < 7; ++k)
            g->RenderFrame();
        const double phase = g->Simulation().Phase();
        bool duringSave = false;
        TResult secondSave = TResult::Saved;
        QTimer::singleShot(0, g.get(), [&] {
            duringSave = g->Exporter().Busy();
            secondSave = g->Exporter().SavePicture(); // refused, not nested
            g->RenderFrame();
            g->RenderFrame();
            QTest::mouseClick(g->findChild<TSpeedButton *>("StopGomb"), Qt::LeftButton);
            Trigger(*g, "Hur");
            g->RenderFrame();
        });
        Answer(*g, "busy.gif");
        QCOMPARE(g->Exporter().SaveAnimation(), TResult::Saved);
        QVERIFY2(duringSave, "the window's events are handled while the frames are written");
        QCOMPARE(secondSave, TResult::Busy);
        QCOMPARE(g->Simulation().Kind(), wkString);
        QCOMPARE(g->Simulation().Phase(),
                 g->Simulation().NextPhase(g->Simulation().NextPhase(phase)));
        const TDecodedGif busy = Decode(File("busy.gif"));
        QCOMPARE(busy.Frames.size(), 63);
        for (int k = 0; k < 63; ++k)
            QVERIFY2(busy.Frames[k] == quiet.Frames[k], qPrintable(QString("frame %1").arg(k)));
        QVERIFY(FErrors.isEmpty());
    }

    // Cancel in the progress box: no file, no temporary file, and a file of
    // that name that was there before stays as it was.
    void cancelLeavesNoFile_data()
    {
        QTest::addColumn<QByteArray>("existing"); // empty: no file before
        QTest::newRow("new file") << QByteArray();
        QTest::newRow("existing file") << QByteArray("earlier contents");
    }
    void cancelLeavesNoFile()
    {
        QFETCH(QByteArray, existing);
        auto f = MakeForm(scRunningCircleFilled);
        if (!existing.isEmpty()) {
            QFile file(File("anim.gif"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(existing);
        }
        const QStringList filesBefore = FilesIn(FDir->path());
        const TSimCopy before(f->Simulation());
        bool clicked = false;
        QTimer::singleShot(0, f.get(), [&] {
            auto *progress = f->findChild<QProgressDialog *>();
            QVERIFY(progress != nullptr && progress->isVisible());
            QVERIFY(progress->labelText().contains("Animáció mentése"));
            auto *cancel = progress->findChild<QPushButton *>();
            QCOMPARE(cancel->text(), QString("Mégse"));
            QTest::mouseClick(cancel, Qt::LeftButton);
            clicked = true;
        });
        Answer(*f, "anim.gif");
        QCOMPARE(f->Exporter().SaveAnimation(), TResult::Cancelled);
        QVERIFY(clicked);
        QCOMPARE(FilesIn(FDir->path()), filesBefore);
        if (!existing.isEmpty()) {
            QFile file(File("anim.gif"));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), existing);
        }
        QVERIFY(TSimCopy(f->Simulation()) == before);
        QVERIFY(FErrors.isEmpty());
        QVERIFY(!f->Exporter().Busy());
    }

    // A file that cannot be written: the error box names the path and the
    // reason, nothing is left behind, the simulation is untouched.
    void unwritablePathIsReported_data()
    {
        QTest::addColumn<bool>("animation");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        for (bool animation : {false, true}) {
            const QString suffix = animation ? "gif" : "png";
            const char *kind = animation ? "animation" : "picture";
            QTest::addRow("%s, missing folder", kind)
                << animation << "missing/view." + suffix << "A mappa nem létezik.";
            QTest::addRow("%s, folder is a file", kind)
                << animation << "notes/view." + suffix << "Az útvonal egyik tagja nem mappa.";
        }
    }
    void unwritablePathIsReported()
    {
        QFETCH(bool, animation);
        QFETCH(QString, name);
        QFETCH(QString, reason);
        QFile notes(File("notes"));
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.close();

        auto f = MakeForm(scRunningCircleFilled);
        f->RenderFrame();
        const TSimCopy before(f->Simulation());
        Answer(*f, name);
        const TResult result =
            animation ? f->Exporter().SaveAnimation() : f->Exporter().SavePicture();
        QCOMPARE(result, TResult::Failed);
        const QString what = animation ? "Az animáció nem menthető: " : "A kép nem menthető: ";
        QCOMPARE(FErrors, QStringList{what + QDir::toNativeSeparators(File(name)) + "|" + reason});
        QCOMPARE(FilesIn(FDir->path()), QStringList{"notes"});
        QVERIFY(TSimCopy(f->Simulation()) == before);
        // A failed save is not where the next dialog opens.
        QVERIFY(
            !QFileInfo(f->Exporter().ProposedPath("png")).absolutePath().startsWith(FDir->path()));
    }

    // The dialog opens in the Pictures folder (home without one) with the
    // object's name, then in the folder last saved to while it exists. A
    // name without the format's extension gets it.
    void namesAndFolders()
    {
        const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        const QString firstFolder = QFileInfo(pictures).isDir() ? pictures : QDir::homePath();
        auto f = MakeForm();
        Trigger(*f, "Teglalap");
        QCOMPARE(f->Exporter().ProposedPath("png"),
                 QDir(firstFolder).filePath("kvelmar-teglalap.png"));

        QVERIFY(QDir(FDir->path()).mkdir("saved"));
        Answer(*f, "saved/plain");
        QCOMPARE(f->Exporter().SavePicture(), TResult::Saved);
        QVERIFY(QFile::exists(File("saved/plain.png")));
        QCOMPARE(f->Exporter().ProposedPath("gif"), File("saved/kvelmar-teglalap.gif"));

        Answer(*f, "saved/plain");
        QCOMPARE(f->Exporter().SaveAnimation(), TResult::Saved);
        QVERIFY(Decode(File("saved/plain.gif")).Error.isEmpty());
        Answer(*f, "saved/still.jpg"); // another picture format is kept
        QCOMPARE(f->Exporter().SavePicture(), TResult::Saved);
        QCOMPARE(QImageReader(File("saved/still.jpg")).format(), QByteArray("jpeg"));
        Answer(*f, "saved/moving.png"); // an animation is always a GIF
        QCOMPARE(f->Exporter().SaveAnimation(), TResult::Saved);
        QVERIFY(Decode(File("saved/moving.png.gif")).Error.isEmpty());

        QVERIFY(QDir(File("saved")).removeRecursively());
        QCOMPARE(f->Exporter().ProposedPath("png"),
                 QDir(firstFolder).filePath("kvelmar-teglalap.png"));
        QVERIFY(FErrors.isEmpty());
    }
};

QTEST_MAIN(TViewExporterTest)
#include "tst_viewexporter.moc"
