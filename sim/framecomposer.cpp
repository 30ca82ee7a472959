// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/framecomposer.h"

namespace {

constexpr TGMPVector LightTarget{0, 0, 0, 0};

// The current object, and in the filled-wireframe display of a membrane the
// same object once more as a black wireframe over it, its own colour put
// back after.
void DrawCurrentObject(TGMP &view, TWaveObject &current, const TFrameScene &scene)
{
    view.DrawObject(current);
    if (HasOverlay(scene)) {
        TGMP::SetObjectColor(current, 0);
        view.RenderMode = rmWireframe;
        view.DrawObject(current);
        view.RenderMode = rmSolidShade;
        TGMP::SetObjectColor(current, scene.SavedColor);
    }
}

} // namespace

void DrawFrame(TGMP &view, TWaveObjects &objs, TMixShape &mixShape, const TFrameScene &scene)
{
    view.FCamPos = scene.CameraPosition;
    view.FCamRot = scene.CameraRotation;
    view.SetLight(scene.Light, LightTarget);
    const TRenderMode viewMode = view.RenderMode;
    TWaveObject &current = objs.Upper(scene.Kind);
    view.ClearFrame();
    if (scene.MixShown && (scene.FullField || scene.Running))
        mixShape.Apply(objs, scene.Mix, scene.FullField, scene.FilledWire);
    else if (scene.FullField || scene.Running)
        ApplyShape(objs, scene.Kind, scene.FullField, scene.FilledWire, scene.Phase, scene.Modes);
    // Paused or stopped: the shape as last deformed or loaded.
    view.RenderMode = ObjectMode(scene);
    // In the full field the lower sheet lies under the upper one, unless
    // seen from behind.
    TWaveObject *lower = scene.FullField ? objs.LowerOf(scene.Kind) : nullptr;
    if (lower != nullptr && !scene.LowerOnTop)
        view.DrawObject(*lower);
    DrawCurrentObject(view, current, scene);
    if (lower != nullptr && scene.LowerOnTop)
        view.DrawObject(*lower);
    view.RenderMode = viewMode;
}

void TFrameComposer::RenderFrame()
{
    if (FSim.Current() == nullptr)
        return; // nothing to draw before an object is current
    // The frame follows from what the simulation showed before it was taken;
    // taking it may change the mode the next one starts in, which then
    // counts as a change.
    const std::uint64_t version = FSim.Version();
    const TViewSettings settings = ViewSettings();
    DrawFrame(FView, FSim.Objects(), FSim.MixShape(), FSim.TakeFrame());
    FView.Flip();
    FDrawnVersion = version;
    FDrawnSettings = settings;
    FDrawnOnce = true;
    FForced = false;
}

TFrameComposer::TViewSettings TFrameComposer::ViewSettings() const
{
    return {FView.LightStrength, FView.Width(), FView.Height(), FView.BackColor(),
            FView.EnableForegroundBitmap()};
}

// A still or full-field scene draws the same frame again as long as nothing
// it depends on changed: the simulation's state (its version) and the
// view's settings. A running one changes every frame.
bool TFrameComposer::FrameChanged() const
{
    return !FDrawnOnce || FForced || FSim.Running() || FSim.Version() != FDrawnVersion ||
           !(ViewSettings() == FDrawnSettings);
}
