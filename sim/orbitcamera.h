// SPDX-License-Identifier: GPL-3.0-or-later
// The view's camera as the user turns and zooms it: it goes round the middle
// of the object, left and right about the vertical axis and up and down
// about the horizontal one, and nearer or farther. The turn and the zoom
// are kept here; each frame's scene takes the camera they give.
//
// With no turn and no zoom the scene gets back the start camera exactly as
// it was set, not a value worked out again, so the start view stays the
// same to the last bit.
#pragma once

#include "gmp/gmptypes.h"

// Where the camera is and how it is turned (radians about x, then y, then
// z), as the 3D view takes them.
struct TCameraPose
{
    TGMPVector Position{};
    TGMPVector Rotation{};
};

class TOrbitCamera
{
public:
    static constexpr double MaxPitch = 85; // degrees up or down: the view never tips over
    static constexpr double MinZoom = 0.5;
    static constexpr double MaxZoom = 2;
    static constexpr int ZoomStepsPerDoubling = 8; // wheel notches from the start to twice as near

    // The camera of the start view, kept to be given back unchanged.
    void SetStart(const TGMPVector &position, const TGMPVector &rotation);

    // Yaw: degrees the camera has gone round to the right of the object,
    // within -180..180 (a turn comes round). Pitch: degrees it has gone up,
    // within -MaxPitch..MaxPitch. Zoom: how much nearer than at the start,
    // 2 = half the distance, within MinZoom..MaxZoom.
    double Yaw() const { return FYaw; }
    double Pitch() const { return FPitch; }
    double Zoom() const { return FZoom; }
    bool AtStart() const { return FYaw == 0 && FPitch == 0 && FZoom == 1; }

    // Adds to the angles (degrees), the pitch held within its limits.
    void Turn(double yaw, double pitch);
    // Sets the angles and the zoom, each held within its limits.
    void Set(double yaw, double pitch, double zoom);
    // Zooms in (steps > 0) or out by wheel notches: each is an eighth of a
    // doubling, so the same notches back return to the same zoom exactly.
    void ZoomBy(int steps);
    void Reset();

    // The camera for the object whose middle is `centre`: the start camera
    // turned about the centre and moved towards it by the zoom, looking the
    // way the turn looks. The start view: the start camera itself.
    TCameraPose Pose(const TGMPVector &centre) const;

    // Whether the camera has gone round past the edge of a sheet whose face
    // at rest points along `normal` (world space), so that it sees the side
    // the start camera does not see.
    bool SeesBackOf(const TGMPVector &normal, const TGMPVector &centre) const;

private:
    TGMPVector CameraPosition(const TGMPVector &centre) const;

    TGMPVector FStartPosition{};
    TGMPVector FStartRotation{};
    double FYaw = 0;
    double FPitch = 0;
    double FZoom = 1;
};
