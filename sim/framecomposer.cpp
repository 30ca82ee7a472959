#include "sim/framecomposer.h"

void TFrameComposer::RenderFrame()
{
    TWaveObject *current = FSim.Current();
    if (current == nullptr)
        return; // nothing to draw before an object is current
    // A frame follows from the settings it starts with (drawing may change
    // some, as the overlay leaves the filled mode): the next frame equals
    // this one only if it starts from the same.
    const TViewSettings startSettings = ViewSettings();
    TWaveObjects &objs = FSim.Objects();
    const TWaveKind kind = FSim.Kind();
    FView.ClearFrame();
    if (FSim.FullField()) {
        ApplyShape(objs, kind, true, FSim.FilledWire(), FSim.Phase(), FView.RenderMode);
        if (TWaveObject *lower = objs.LowerOf(kind))
            FView.DrawObject(*lower); // the lower sheet lies under the upper one
        DrawCurrentObject();
    } else if (FSim.Running()) {
        ApplyShape(objs, kind, false, FSim.FilledWire(), FSim.Phase(), FView.RenderMode);
        DrawCurrentObject();
        FSim.AdvancePhase();
    } else {
        DrawCurrentObject(); // paused or stopped: the shape as last deformed or loaded
    }
    FView.Flip();
    FDrawnVersion = FSim.Version();
    FDrawnSettings = startSettings;
    FDrawnOnce = true;
    FForced = false;
}

// The current object, and in the filled-wireframe display of a membrane the
// same object once more as a black wireframe over it.
void TFrameComposer::DrawCurrentObject()
{
    TWaveObject &current = *FSim.Current();
    FView.DrawObject(current);
    if (FSim.FilledWire() && FSim.Kind() != wkString) {
        TGMP::SetObjectColor(current, 0);
        FView.RenderMode = rmWireframe;
        FView.DrawObject(current);
        FView.RenderMode = rmSolidShade;
        TGMP::SetObjectColor(current, FSim.SavedColor());
    }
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
