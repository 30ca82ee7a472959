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
    return {sim.Kind(),       sim.FullField(),  sim.Running(),
            sim.FilledWire(), sim.SavedColor(), sim.Phase()};
}

void DrawFrame(TGMP &view, TWaveObjects &objs, const TFrameScene &scene)
{
    TWaveObject &current = objs.Upper(scene.Kind);
    view.ClearFrame();
    if (scene.FullField) {
        ApplyShape(objs, scene.Kind, true, scene.FilledWire, scene.Phase, view.RenderMode);
        if (TWaveObject *lower = objs.LowerOf(scene.Kind))
            view.DrawObject(*lower); // the lower sheet lies under the upper one
    } else if (scene.Running) {
        ApplyShape(objs, scene.Kind, false, scene.FilledWire, scene.Phase, view.RenderMode);
    }
    // Paused or stopped: the shape as last deformed or loaded.
    DrawCurrentObject(view, current, scene);
}

void TFrameComposer::RenderFrame()
{
    if (FSim.Current() == nullptr)
        return; // nothing to draw before an object is current
    DrawFrame(FView, FSim.Objects(), SceneOf(FSim));
    if (FSim.Running() && !FSim.FullField())
        FSim.AdvancePhase();
    FView.Flip();
    FDrawnVersion = FSim.Version();
    FDrawnOnce = true;
    FForced = false;
}

bool TFrameComposer::FrameChanged() const
{
    return !FDrawnOnce || FForced || FSim.Running() || FSim.Version() != FDrawnVersion;
}
