// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/framecomposer.h"

namespace {

// The current object, and in the filled-wireframe display of a membrane the
// same object once more as a black wireframe over it.
void DrawCurrentObject(TGMP &view, TWaveObject &current, const TFrameScene &scene)
{
    view.DrawObject(current);
    if (scene.FilledWire && scene.Kind != wkString) {
        TGMP::SetObjectColor(current, 0);
        view.RenderMode = rmWireframe;
        view.DrawObject(current);
        view.RenderMode = rmSolidShade;
        TGMP::SetObjectColor(current, scene.SavedColor);
    }
}

} // namespace

TFrameScene SceneOf(const TSimulation &sim)
{
    return {sim.Kind(),       sim.FullField(), sim.Running(), sim.FilledWire(),
            sim.SavedColor(), sim.Phase(),     sim.SeesBack()};
}

void DrawFrame(TGMP &view, TWaveObjects &objs, const TFrameScene &scene)
{
    TWaveObject &current = objs.Upper(scene.Kind);
    view.ClearFrame();
    if (scene.FullField) {
        ApplyShape(objs, scene.Kind, true, scene.FilledWire, scene.Phase);
        if (scene.Kind == wkString)
            view.RenderMode = rmSolidShade; // the string's envelope is drawn filled
        // The lower sheet lies under the upper one, unless seen from behind.
        TWaveObject *lower = objs.LowerOf(scene.Kind);
        if (lower != nullptr && !scene.LowerOnTop)
            view.DrawObject(*lower);
        DrawCurrentObject(view, current, scene);
        if (lower != nullptr && scene.LowerOnTop)
            view.DrawObject(*lower);
        return;
    }
    if (scene.Running) {
        ApplyShape(objs, scene.Kind, false, scene.FilledWire, scene.Phase);
        if (scene.Kind == wkString)
            view.RenderMode = rmWireframe; // the moving string as a wireframe
    }
    // Paused or stopped: the shape as last deformed or loaded.
    DrawCurrentObject(view, current, scene);
}

void TFrameComposer::RenderFrame()
{
    if (FSim.Current() == nullptr)
        return; // nothing to draw before an object is current
    // The camera follows the view's turn and zoom around the object.
    FSim.PlaceCamera();
    // A frame follows from the settings it starts with (drawing may change
    // some, as the overlay leaves the filled mode): the next frame equals
    // this one only if it starts from the same.
    const TViewSettings startSettings = ViewSettings();
    DrawFrame(FView, FSim.Objects(), SceneOf(FSim));
    if (FSim.Running() && !FSim.FullField())
        FSim.AdvancePhase();
    FView.Flip();
    FDrawnVersion = FSim.Version();
    FDrawnSettings = startSettings;
    FDrawnOnce = true;
    FForced = false;
}

TFrameComposer::TViewSettings TFrameComposer::ViewSettings() const
{
    return {FView.RenderMode, FView.FCamPos,  FView.FCamRot,     FView.LightStrength,
            FView.Width(),    FView.Height(), FView.BackColor(), FView.EnableForegroundBitmap()};
}

// A still or full-field scene draws the same frame again as long as nothing
// it depends on changed: the simulation's state (its version) and the
// view's settings. A running one changes every frame.
bool TFrameComposer::FrameChanged() const
{
    return !FDrawnOnce || FForced || FSim.Running() || FSim.Version() != FDrawnVersion ||
           !Same(ViewSettings(), FDrawnSettings);
}

bool TFrameComposer::Same(const TViewSettings &a, const TViewSettings &b)
{
    auto sameVector = [](const TGMPVector &u, const TGMPVector &v) {
        return u.X == v.X && u.Y == v.Y && u.Z == v.Z && u.W == v.W;
    };
    return a.Mode == b.Mode && sameVector(a.CamPos, b.CamPos) && sameVector(a.CamRot, b.CamRot) &&
           a.LightStrength == b.LightStrength && a.Width == b.Width && a.Height == b.Height &&
           a.BackColor == b.BackColor && a.Foreground == b.Foreground;
}
