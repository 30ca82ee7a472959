// SPDX-License-Identifier: GPL-3.0-or-later
// A long mixed run of the main window, driven as a user drives it: every
// object, every display and every state (still, running, full field), with
// commands and input changes between the frames. The frames are drawn with
// RenderFrame, as the frame loop draws them; the window is never shown, so
// the loop's timer never runs.
//
// Checked over the whole run: every RenderFrame call presents exactly one
// frame, an animated frame advances the phase by 0.1 and a still one keeps
// it, no error box appears, and after a warm-up the memory the process
// holds does not grow.
//
// Most frames are drawn with coarse meshes written by the test (the same
// extents as the shipped ones, a hundredth of their polygons), so that the
// run stays within a minute; a shorter stretch uses the shipped meshes.
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <unistd.h>

#include "app/errorbox.h"
#include "app/foform.h"
#include "app/gmpview.h"
#include "app/speedbutton.h"
#include "app/fspin/fspin.h"
#include "sim/simulation.h"

// Frames asked for in each stretch; the sanitizer build asks for fewer.
#ifndef KVELMAR_LONGRUN_COARSE_FRAMES
#define KVELMAR_LONGRUN_COARSE_FRAMES 100000
#endif
#ifndef KVELMAR_LONGRUN_SHIPPED_FRAMES
#define KVELMAR_LONGRUN_SHIPPED_FRAMES 3000
#endif

namespace {

// ---------------------------------------------------------------------------
// Coarse meshes in the 3DG1 format, CR LF line ends

class TMeshWriter
{
public:
    int Vertex(double x, double y)
    {
        FVertices += QByteArray::number(x, 'g', 9) + ' ' + QByteArray::number(y, 'g', 9) + " 0\r\n";
        return FVertexCount++;
    }
    void Quad(int a, int b, int c, int d) { Face(4, a, b, c, d); }
    void Triangle(int a, int b, int c) { Face(3, a, b, c, 0); }

    bool Save(const QString &path) const
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        const QByteArray text =
            "3DG1\r\n" + QByteArray::number(FVertexCount) + "\r\n" + FVertices + FFaces;
        return file.write(text) == text.size();
    }

private:
    void Face(int n, int a, int b, int c, int d)
    {
        FFaces += QByteArray::number(n) + ' ' + QByteArray::number(a) + ' ' +
                  QByteArray::number(b) + ' ' + QByteArray::number(c) + ' ' +
                  QByteArray::number(d) + "\r\n";
    }

    int FVertexCount = 0;
    QByteArray FVertices;
    QByteArray FFaces;
};

// The string: a band along x from 0 to 100. Vertices 0 and 1 of each face
// lie on the upper edge, 2 under 1 and 3 under 0, as the full-field shape
// needs; the faces point to +z, towards the camera.
bool WriteString(const QString &path)
{
    constexpr int segments = 20;
    TMeshWriter mesh;
    int upper[segments + 1], lower[segments + 1];
    for (int i = 0; i <= segments; ++i)
        upper[i] = mesh.Vertex(100.0 * i / segments, 0.25);
    for (int i = 0; i <= segments; ++i)
        lower[i] = mesh.Vertex(100.0 * i / segments, -0.25);
    for (int i = 0; i < segments; ++i)
        mesh.Quad(upper[i + 1], upper[i], lower[i], lower[i + 1]);
    return mesh.Save(path);
}

// The circle: a disc of radius 1 around the origin, a fan of triangles in
// the middle and rings of quadrilaterals around it, running clockwise seen
// from +z so that the tilted disc faces the light.
bool WriteCircle(const QString &path)
{
    constexpr int rings = 6;
    constexpr int sectors = 12;
    TMeshWriter mesh;
    const int centre = mesh.Vertex(0, 0);
    int ring[rings + 1][sectors];
    for (int r = 1; r <= rings; ++r)
        for (int j = 0; j < sectors; ++j) {
            const double angle = 2 * M_PI * j / sectors;
            ring[r][j] = mesh.Vertex(std::cos(angle) * r / rings, std::sin(angle) * r / rings);
        }
    for (int j = 0; j < sectors; ++j) {
        const int next = (j + 1) % sectors;
        mesh.Triangle(centre, ring[1][next], ring[1][j]);
        for (int r = 1; r < rings; ++r)
            mesh.Quad(ring[r][j], ring[r][next], ring[r + 1][next], ring[r + 1][j]);
    }
    return mesh.Save(path);
}

// The rectangle: x from 0 to 32, y from 0 to 16, in square cells running
// counter-clockwise seen from +z.
bool WriteRectangle(const QString &path)
{
    constexpr int cellsX = 16;
    constexpr int cellsY = 8;
    TMeshWriter mesh;
    for (int j = 0; j <= cellsY; ++j)
        for (int i = 0; i <= cellsX; ++i)
            mesh.Vertex(32.0 * i / cellsX, 16.0 * j / cellsY);
    auto index = [](int i, int j) { return j * (cellsX + 1) + i; };
    for (int j = 0; j < cellsY; ++j)
        for (int i = 0; i < cellsX; ++i)
            mesh.Quad(index(i, j), index(i + 1, j), index(i + 1, j + 1), index(i, j + 1));
    return mesh.Save(path);
}

QString ShippedMeshDir()
{
    return QDir(qEnvironmentVariable("KVELMAR_MESH_DIR")).absolutePath() + QLatin1Char('/');
}

#ifdef KVELMAR_LONGRUN_SANITIZED
// The heap bytes in use, from AddressSanitizer's allocator.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

// The memory this process holds, in KiB: its resident set. Under
// AddressSanitizer the resident set grows by design, as freed blocks wait in
// the quarantine (up to 256 MB) before they are reused, so there the heap
// bytes in use stand in for it; a leak or a growing container shows in both.
long MemoryInUseKiB()
{
#ifdef KVELMAR_LONGRUN_SANITIZED
    return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
#else
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
#endif
}

// ---------------------------------------------------------------------------
// The user at the window

enum TDisplay
{
    dsWireframe,
    dsFilled,
    dsFilledWireframe
};

enum TSimState
{
    ssStill,
    ssRunning,
    ssFullField
};

// The nine commands, each with its menu item and its speed button.
enum TCommand
{
    cmStart,
    cmStop,
    cmFullField,
    cmString,
    cmCircle,
    cmSquare,
    cmWireframe,
    cmFilled,
    cmFilledWireframe,
    CommandCount
};

const char *const ItemNames[CommandCount] = {
    "Start", "Stop", "Merev", "Hur", "Kor", "Teglalap", "Drotvaz", "Kitoltott", "Kitoltottdrotvaz"};
const char *const ButtonNames[CommandCount] = {
    "StartGomb",   "StopGomb",      "MerevGomb",           "HurGomb", "KorGomb", "TeglaGomb",
    "DrotvazGomb", "KitoltottGomb", "KitoltottDrotvazGomb"};

struct TRunSettings
{
    int Frames;       // RenderFrame calls of the whole stretch
    int MinScene;     // frames spent in one aimed-at state, at least ...
    int MaxScene;     // ... and fewer than this
    int InputEvery;   // on average one input change per this many frames
    int CommandEvery; // on average one unplanned command per this many frames
    bool CheckMemory; // compare the memory in use after the first round with the end
};

// Drives the window through its controls, found by name, and draws the
// frames. Counts what it asked for and what the view presented.
class TUser
{
public:
    TUser(TFoForm &form, quint32 seed) : FForm(form), FRandom(seed)
    {
        for (int c = 0; c < CommandCount; ++c) {
            FItems[c] = form.findChild<QAction *>(ItemNames[c]);
            FButtons[c] = form.findChild<TSpeedButton *>(ButtonNames[c]);
        }
        FSize = form.findChild<TFSpinEdit *>("MeretEdit");
        FNodes = form.findChild<QSpinBox *>("NodeSpin");
        FNodesV = form.findChild<QSpinBox *>("NodeSpinV");
        FNodesF = form.findChild<QSpinBox *>("NodeSpinF");

        // Count every presented frame, and still show it in the view.
        TGMP &gmp = form.View()->Gmp();
        FPrevious = gmp.Present;
        gmp.Present = [this](const TDIB16bit &frame) {
            ++FPresented;
            FPrevious(frame);
        };
    }

    ~TUser() { FForm.View()->Gmp().Present = FPrevious; }

    bool FoundAllControls() const
    {
        for (int c = 0; c < CommandCount; ++c)
            if (FItems[c] == nullptr || FButtons[c] == nullptr)
                return false;
        return FSize && FNodes && FNodesV && FNodesF;
    }

    TDisplay Display() const
    {
        if (FItems[cmFilled]->isChecked())
            return dsFilled;
        if (FItems[cmFilledWireframe]->isChecked())
            return dsFilledWireframe;
        return dsWireframe;
    }

    TSimState State() const
    {
        if (FForm.Simulation().FullField())
            return ssFullField;
        return FForm.Simulation().Running() ? ssRunning : ssStill;
    }

    // One pass of the frame loop: the window's events, then one frame.
    void Frame()
    {
        if (FFrames % 64 == 0)
            QCoreApplication::processEvents();
        const bool animated = FForm.Simulation().Running() && !FForm.Simulation().FullField();
        const double phase = FForm.Simulation().Phase();
        const long presented = FPresented;
        ++FCoverage[FForm.Simulation().Kind()][Display()][State()];
        FForm.RenderFrame();
        ++FFrames;
        if (FPresented != presented + 1)
            ++FMissedFrames;
        // The window adds the tenth at extended precision and stores a double.
        const double expected =
            animated ? static_cast<double>(static_cast<long double>(phase) + 0.1L) : phase;
        if (FForm.Simulation().Phase() != expected)
            ++FPhaseFaults;
    }

    // A command through its menu item or its speed button, whichever the
    // dice pick. A disabled one does nothing, as for a user.
    void Do(TCommand command)
    {
        const long presented = FPresented;
        const bool enabled = FItems[command]->isEnabled();
        if (FRandom.bounded(2) == 0)
            FItems[command]->trigger();
        else
            QTest::mouseClick(FButtons[command], Qt::LeftButton);
        QCoreApplication::processEvents();
        const long drawn = FPresented - presented;
        FImmediateFrames += drawn;
        ++FCommands;
        // The display commands and the full-field command draw their frame
        // at once, and only one.
        const bool drawsAtOnce = command == cmFullField || command == cmWireframe ||
                                 command == cmFilled || command == cmFilledWireframe;
        if (enabled && drawsAtOnce && drawn != 1)
            ++FImmediateFaults;
    }

    void SelectKind(TWaveKind kind)
    {
        Do(kind == wkString ? cmString : kind == wkCircle ? cmCircle : cmSquare);
    }

    // Brings the window into the given object, display and state with the
    // commands a user would give.
    void Reach(TWaveKind kind, TDisplay display, TSimState state)
    {
        SelectKind(kind);
        const TCommand displayCommand = display == dsWireframe ? cmWireframe
                                        : display == dsFilled  ? cmFilled
                                                               : cmFilledWireframe;
        if (!FItems[displayCommand]->isEnabled()) {
            // The string offers the filled displays only when it was picked
            // while a membrane was animating.
            Do(cmCircle);
            if (!FForm.Simulation().Running())
                Do(cmStart);
            SelectKind(kind);
        }
        Do(displayCommand);
        switch (state) {
        case ssStill:
            if (FForm.Simulation().FullField())
                Do(cmStart); // the full field ends in the animation ...
            if (FForm.Simulation().Running())
                Do(cmStart); // ... which the second press pauses
            break;
        case ssRunning:
            if (!FForm.Simulation().Running())
                Do(cmStart);
            break;
        case ssFullField:
            Do(cmFullField);
            break;
        }
    }

    // A change of one of the enabled inputs, in range or beyond it.
    void ChangeInput()
    {
        const long presented = FPresented;
        switch (FRandom.bounded(5)) {
        case 0:
            if (FNodes->isEnabled())
                FNodes->setValue(FRandom.bounded(-2, 14));
            break;
        case 1:
            if (FNodesV->isEnabled())
                FNodesV->setValue(FRandom.bounded(-1, 8));
            break;
        case 2:
            if (FNodesF->isEnabled())
                FNodesF->setValue(FRandom.bounded(-1, 8));
            break;
        case 3:
            FSize->SetValue(static_cast<float>(FRandom.bounded(131)) / 100.0f);
            break;
        case 4:
            if (FRandom.bounded(2) == 0)
                FSize->UpClick();
            else
                FSize->DownClick();
            break;
        }
        QCoreApplication::processEvents();
        FImmediateFrames += FPresented - presented;
        ++FInputChanges;
    }

    // Every object, display and state once per round, in a shuffled order,
    // each held for a random number of frames with input changes and now
    // and then an unplanned command in between.
    void Run(const TRunSettings &settings, long *memoryAfterFirstRound)
    {
        std::array<int, 27> order;
        for (int i = 0; i < 27; ++i)
            order[i] = i;
        int round = 0;
        while (FFrames < settings.Frames) {
            std::shuffle(order.begin(), order.end(), FRandom);
            for (int target : order) {
                if (FFrames >= settings.Frames)
                    break;
                RunScene(settings, static_cast<TWaveKind>(target / 9),
                         static_cast<TDisplay>(target / 3 % 3), static_cast<TSimState>(target % 3));
            }
            if (round++ == 0 && memoryAfterFirstRound != nullptr)
                *memoryAfterFirstRound = MemoryInUseKiB();
        }
    }

    void RunScene(const TRunSettings &settings, TWaveKind kind, TDisplay display, TSimState state)
    {
        Reach(kind, display, state);
        if (FForm.Simulation().Kind() != kind || Display() != display || State() != state)
            ++FUnreached;
        Frame(); // at least one frame in the state aimed at
        const int length = FRandom.bounded(settings.MinScene, settings.MaxScene);
        for (int i = 1; i < length && FFrames < settings.Frames; ++i) {
            if (FRandom.bounded(settings.InputEvery) == 0)
                ChangeInput();
            if (FRandom.bounded(settings.CommandEvery) == 0)
                Do(static_cast<TCommand>(FRandom.bounded(int(CommandCount))));
            Frame();
        }
    }

    // Object, display and state combinations that no frame was drawn in.
    QStringList Uncovered() const
    {
        QStringList missing;
        for (int k = 0; k < 3; ++k)
            for (int d = 0; d < 3; ++d)
                for (int s = 0; s < 3; ++s)
                    if (FCoverage[k][d][s] == 0)
                        missing << QString("object %1 display %2 state %3").arg(k).arg(d).arg(s);
        return missing;
    }

    long FFrames = 0;          // RenderFrame calls made here
    long FPresented = 0;       // frames the view presented
    long FImmediateFrames = 0; // of those, drawn by commands and inputs themselves
    long FMissedFrames = 0;    // RenderFrame calls that did not present exactly one frame
    long FPhaseFaults = 0;     // frames that moved the phase wrongly
    long FImmediateFaults = 0; // drawing commands that did not draw exactly one frame
    long FUnreached = 0;       // scenes whose state the commands did not reach
    long FCommands = 0;
    long FInputChanges = 0;

private:
    TFoForm &FForm;
    QRandomGenerator FRandom;
    std::function<void(const TDIB16bit &)> FPrevious;
    QAction *FItems[CommandCount] = {};
    TSpeedButton *FButtons[CommandCount] = {};
    TFSpinEdit *FSize = nullptr;
    QSpinBox *FNodes = nullptr;
    QSpinBox *FNodesV = nullptr;
    QSpinBox *FNodesF = nullptr;
    long FCoverage[3][3][3] = {};
};

} // namespace

class TLongRunTest : public QObject
{
    Q_OBJECT

    QStringList FErrors; // what the error box would have shown

    void RunStretch(const QString &dataDir, const TRunSettings &settings, quint32 seed)
    {
        auto form = std::make_unique<TFoForm>(dataDir);
        QVERIFY2(FErrors.isEmpty(), qPrintable(FErrors.join('\n')));
        TUser user(*form, seed);
        QVERIFY(user.FoundAllControls());

        QElapsedTimer clock;
        clock.start();
        long memoryAfterWarmUp = 0;
        user.Run(settings, settings.CheckMemory ? &memoryAfterWarmUp : nullptr);
        const long memoryAtEnd = MemoryInUseKiB();
        const double seconds = clock.nsecsElapsed() / 1e9;

        qInfo("%ld frames asked for, %ld presented (%ld drawn by %ld commands and %ld input "
              "changes) in %.1f s, %.3f ms a frame",
              user.FFrames, user.FPresented, user.FImmediateFrames, user.FCommands,
              user.FInputChanges, seconds, 1000.0 * seconds / double(user.FPresented));
        if (settings.CheckMemory)
            qInfo("memory in use after the first round %ld KiB, at the end %ld KiB",
                  memoryAfterWarmUp, memoryAtEnd);

        QCOMPARE(user.FFrames, long(settings.Frames));
        QCOMPARE(user.FMissedFrames, 0L);
        QCOMPARE(user.FPresented, user.FFrames + user.FImmediateFrames);
        QCOMPARE(user.FPhaseFaults, 0L);
        QCOMPARE(user.FImmediateFaults, 0L);
        QCOMPARE(user.FUnreached, 0L);
        QVERIFY2(user.Uncovered().isEmpty(), qPrintable(user.Uncovered().join(", ")));
        QVERIFY2(FErrors.isEmpty(), qPrintable(FErrors.join('\n')));
        if (settings.CheckMemory) {
            QVERIFY(memoryAfterWarmUp > 0);
            QVERIFY2(memoryAtEnd - memoryAfterWarmUp <= MemorySlackKiB,
                     qPrintable(QString("grew by %1 KiB").arg(memoryAtEnd - memoryAfterWarmUp)));
        }
    }

    // The growth allowed after the warm-up. Measured: 64 KiB of resident set
    // (malloc's arenas and Qt's caches settling page by page), less on the
    // sanitizer's heap. A leak of the smallest heap block (32 bytes with its
    // header) per frame would add over 2.5 MB over the frames after the
    // warm-up, and one of 1 KiB per command over 700 KiB.
    static constexpr long MemorySlackKiB = 256;

private slots:
    void initTestCase()
    {
        SetErrorReporter([this](QWidget *, const QString &message, const QString &detail) {
            FErrors << message + QLatin1Char('|') + detail;
        });
        TFSpinEdit::SetBeepHandler([] {}); // a step past the range beeps; keep it quiet
    }
    void init() { FErrors.clear(); }
    void cleanupTestCase()
    {
        SetErrorReporter(nullptr);
        TFSpinEdit::SetBeepHandler(nullptr);
    }

    // Most of the frames, on coarse meshes so that they cost little.
    void coarseMeshes()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(WriteString(dir.filePath("Hur.kep")));
        QVERIFY(WriteCircle(dir.filePath(QString::fromUtf8("K\xC3\xB6r.kep"))));
        QVERIFY(WriteRectangle(dir.filePath("Tegla.kep")));
        // Scenes of about 1/200 of the frames: some seven rounds, the first of
        // them the warm-up.
        const int frames = KVELMAR_LONGRUN_COARSE_FRAMES;
        const TRunSettings settings{frames, frames / 1000, frames / 111, 150, 400, true};
        RunStretch(dir.path() + QLatin1Char('/'), settings, 20260315);
    }

    // A shorter stretch with the shipped meshes: one round through all
    // objects, displays and states, and then some.
    void shippedMeshes()
    {
        QVERIFY2(QFile::exists(ShippedMeshDir() + "Hur.kep"),
                 "the generated mesh files are missing");
        // Scenes of at most 1/27 of the frames, so the first round always ends.
        const int frames = KVELMAR_LONGRUN_SHIPPED_FRAMES;
        const TRunSettings settings{frames, 1, frames / 27, 40, 120, false};
        RunStretch(ShippedMeshDir(), settings, 7);
    }
};

QTEST_MAIN(TLongRunTest)
#include "tst_longrun.moc"
