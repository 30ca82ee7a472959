// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/framescene.h"

// Derives a frame's render modes from its scene alone; ModeAfterFrame builds on the other two.
TRenderMode ObjectMode(const TFrameScene &scene)
{
    if (scene.Kind == wkString) {
        // Tested before Running, so a running string in full field is filled.
        if (scene.FullField)
            return rmSolidShade;
        if (scene.Running)
            return rmWireframe;
    }
    return scene.Mode;
}

bool HasOverlay(const TFrameScene &scene)
{
    return scene.FilledWire && scene.Kind != wkString;
}

TRenderMode ModeAfterFrame(const TFrameScene &scene)
{
    // With an overlay scene.Mode is ignored: even rmWireframe gives rmSolidShade.
    return HasOverlay(scene) ? rmSolidShade : ObjectMode(scene);
}
