#include "sim/framecomposer.h"

void TFrameComposer::RenderFrame()
{
    TWaveObject *current = FSim.Current();
    if (current == nullptr)
        return; // nothing to draw before an object is current
    TWaveObjects &objs = FSim.Objects();
    const TWaveKind kind = FSim.Kind();
    FSim.PlaceCamera();
    FView.ClearFrame();
    if (FSim.FullField()) {
        ApplyShape(objs, kind, true, FSim.FilledWire(), FSim.Phase(), FView.RenderMode);
        TWaveObject *lower = objs.LowerOf(kind);
        // The lower sheet lies under the upper one; seen from the back, the
        // lower sheet is the nearer one and is drawn over the upper.
        if (lower != nullptr && !FSim.SeesBack())
            FView.DrawObject(*lower);
        DrawCurrentObject();
        if (lower != nullptr && FSim.SeesBack())
            FView.DrawObject(*lower);
    } else if (FSim.Running()) {
        ApplyShape(objs, kind, false, FSim.FilledWire(), FSim.Phase(), FView.RenderMode);
        DrawCurrentObject();
        FSim.AdvancePhase();
    } else {
        DrawCurrentObject(); // paused or stopped: the shape as last deformed or loaded
    }
    FView.Flip();
    FDrawnVersion = FSim.Version();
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

bool TFrameComposer::FrameChanged() const
{
    return !FDrawnOnce || FForced || FSim.Running() || FSim.Version() != FDrawnVersion;
}
