// SPDX-License-Identifier: GPL-3.0-or-later
// The simulation as a front end drives it, with no window: a view set up as
// at start, the frame composer, and sequences of steps named after the
// window's controls ("Kor KitDrot Start frame size=0.5"; "Pontos" and
// "Klasszikus" turn the exact modes on and off, "m=2" sets the circle's
// nodal diameters). A command that
// asks for a frame gets it at once, as the window draws it; "frame" is a
// pass of the frame loop that draws.
#pragma once

#include <QDir>
#include <QStringList>
#include <QTest>
#include <cstdint>
#include <string>
#include <vector>

#include "gmp/gmp.h"
#include "sim/framecomposer.h"
#include "sim/simulation.h"
#include "sim/viewgeometry.h"

inline std::string RigMeshDir()
{
    return QDir(qEnvironmentVariable("KVELMAR_MESH_DIR")).absolutePath().toStdString() + "/";
}

inline TSpeed RigSpeedOf(double factor)
{
    for (TSpeed speed : {TSpeed::Quarter, TSpeed::Half, TSpeed::Normal, TSpeed::Double})
        if (SpeedFactor(speed) == factor)
            return speed;
    qFatal("no speed %g", factor);
}

struct TSimRig
{
    TGMP View;
    TSimulation Sim;
    TFrameComposer Composer;
    std::vector<std::uint16_t> Frame; // the last frame presented, top-down
    int FramesAtOnce = 0;             // frames the commands asked for
    QStringList Errors;               // "Code|path" of each mesh error

    // firstOnly >= 0: only the string's mesh and that object's are read at
    // start (TSimulation::LoadFirst), as the browser edition starts.
    explicit TSimRig(const std::string &dir = RigMeshDir(), int firstOnly = -1)
        : Sim(dir), Composer(Sim, View)
    {
        View.Resize(TGMP::SceneWidth, TGMP::SceneHeight);
        SetStartView(View);
        View.Present = [this](const TDIB16bit &frame) {
            Frame.assign(std::size_t(frame.GetWidth()) * frame.GetHeight(), 0);
            frame.Blit(Frame.data(), frame.GetWidth() * 2);
        };
        if (firstOnly >= 0)
            Sim.LoadFirst(TWaveKind(firstOnly));
        else
            Sim.Load();
        CollectErrors();
    }

    void CollectErrors()
    {
        for (const TMeshFault &fault : Sim.TakeErrors())
            Errors << QString::fromStdString(MeshErrorCodeName(fault.Code) + ("|" + fault.Path));
    }

    // One step; false when the name is unknown.
    bool Step(const QString &step)
    {
        const QStringList parts = step.split('=');
        const QString name = parts[0];
        if (parts.size() == 2) {
            const double value = parts[1].toDouble();
            if (name == "size")
                Sim.SetSize(float(value));
            else if (name == "nodes")
                Sim.SetNodes(TNodeInput::Nodes, int(value));
            else if (name == "v")
                Sim.SetNodes(TNodeInput::NodesV, int(value));
            else if (name == "f")
                Sim.SetNodes(TNodeInput::NodesF, int(value));
            else if (name == "m")
                Sim.SetNodes(TNodeInput::Diameters, int(value));
            else if (name == "speed")
                Sim.SetSpeed(RigSpeedOf(value));
            else if (name == "yaw")
                Sim.TurnView(value, 0);
            else if (name == "pitch")
                Sim.TurnView(0, value);
            else if (name == "zoom")
                Sim.ZoomView(int(value));
            else
                return false;
        } else if (name == "Start") {
            Sim.StartPause();
        } else if (name == "Stop") {
            Sim.Stop();
        } else if (name == "Merev") {
            Sim.ShowFullField();
        } else if (name == "Hur") {
            Sim.SelectObject(wkString);
        } else if (name == "Kor") {
            Sim.SelectObject(wkCircle);
        } else if (name == "Tegla") {
            Sim.SelectObject(wkSquare);
        } else if (name == "Drot") {
            Sim.SetDisplay(TDisplay::Wireframe);
        } else if (name == "Kit") {
            Sim.SetDisplay(TDisplay::Filled);
        } else if (name == "KitDrot") {
            Sim.SetDisplay(TDisplay::FilledWireframe);
        } else if (name == "Fwd") {
            Sim.StepForward();
        } else if (name == "Back") {
            Sim.StepBack();
        } else if (name == "Alap") {
            Sim.ResetView();
        } else if (name == "Pontos") {
            Sim.SetModes(TModes::Exact);
        } else if (name == "Klasszikus") {
            Sim.SetModes(TModes::Classic);
        } else if (name == "frame") {
            Composer.RenderFrame();
        } else {
            return false;
        }
        if (Sim.FrameWanted()) {
            ++FramesAtOnce;
            Composer.RenderFrame();
        }
        CollectErrors();
        return true;
    }

    void Do(const QString &sequence)
    {
        for (const QString &step : sequence.split(' ', Qt::SkipEmptyParts))
            if (!Step(step))
                QFAIL(qPrintable("unknown step " + step));
    }

    // Pixels of the last frame that are not the background.
    int LitPixels() const
    {
        int lit = 0;
        for (std::uint16_t pixel : Frame)
            lit += pixel != 0;
        return lit;
    }
};
