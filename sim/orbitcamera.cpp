// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/orbitcamera.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The camera's turn is worked out in long double with its sines, cosines
// and arc tangents: no proof or exhaustive test shows that the double
// functions give the same floats, and it runs once a frame. Where long
// double is not the x87's format (WebAssembly's is a 113-bit one) the
// results agree unless one lies within 2^-64 of a float midpoint; the
// module's turned scenes are compared with the native ones.
using Real = long double;

Real Radians(double degrees)
{
    return degrees * std::numbers::pi_v<Real> / 180;
}

// A 3 x 3 rotation, rows of columns.
struct TMatrix
{
    Real m[3][3];
};

struct TVector3
{
    Real x, y, z;
};

TVector3 Times(const TMatrix &a, const TVector3 &v)
{
    return {a.m[0][0] * v.x + a.m[0][1] * v.y + a.m[0][2] * v.z,
            a.m[1][0] * v.x + a.m[1][1] * v.y + a.m[1][2] * v.z,
            a.m[2][0] * v.x + a.m[2][1] * v.y + a.m[2][2] * v.z};
}

// The camera's orientation after the turn: raised by the pitch about its
// own horizontal axis, then carried round the vertical axis by the yaw,
// Ry(yaw) · Rx(−pitch). Its columns are the camera's right, up and back
// directions in the world; the right stays level, so the horizon does too.
TMatrix Orientation(double yawDegrees, double pitchDegrees)
{
    const Real yaw = Radians(yawDegrees);
    const Real tilt = -Radians(pitchDegrees); // going up turns the view down
    const Real cy = std::cos(yaw), sy = std::sin(yaw);
    const Real cp = std::cos(tilt), sp = std::sin(tilt);
    return {{{cy, sy * sp, sy * cp}, {0, cp, -sp}, {-sy, cy * sp, cy * cp}}};
}

// The view turns its corners about x, then y, then z by the negated camera
// angles, so a camera at angles (a, b, c) has the orientation
// Rx(a) · Ry(b) · Rz(c). These are the angles of the orientation m:
// m[0][2] = sin b, m[1][2] = −sin a cos b, m[2][2] = cos a cos b,
// m[0][1] = −cos b sin c, m[0][0] = cos b cos c.
TGMPVector CameraAngles(const TMatrix &m)
{
    const Real a = std::atan2(-m.m[1][2], m.m[2][2]);
    const Real b = std::asin(std::clamp<Real>(m.m[0][2], -1, 1));
    const Real c = std::atan2(-m.m[0][1], m.m[0][0]);
    return {static_cast<float>(a), static_cast<float>(b), static_cast<float>(c), 0.0f};
}

TVector3 Difference(const TGMPVector &a, const TGMPVector &b)
{
    return {static_cast<Real>(a.X) - b.X, static_cast<Real>(a.Y) - b.Y,
            static_cast<Real>(a.Z) - b.Z};
}

Real Dot(const TVector3 &a, const TVector3 &b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// An angle brought round into -180..180; exact for the half degrees the
// mouse and the keys add, so turning back lands on 0 exactly.
double Wrapped(double degrees)
{
    return std::remainder(degrees, 360.0);
}

} // namespace

void TOrbitCamera::SetStart(const TGMPVector &position, const TGMPVector &rotation)
{
    FStartPosition = position;
    FStartRotation = rotation;
}

void TOrbitCamera::Turn(double yaw, double pitch)
{
    Set(FYaw + yaw, FPitch + pitch, FZoom);
}

void TOrbitCamera::Set(double yaw, double pitch, double zoom)
{
    if (std::isfinite(yaw))
        FYaw = Wrapped(yaw);
    if (std::isfinite(pitch))
        FPitch = std::clamp(pitch, -MaxPitch, MaxPitch);
    if (std::isfinite(zoom))
        FZoom = std::clamp(zoom, MinZoom, MaxZoom);
}

void TOrbitCamera::ZoomBy(int steps)
{
    const int limit = ZoomStepsPerDoubling; // 2 = one doubling, 0.5 = one halving
    const long now = std::lround(std::log2(FZoom) * ZoomStepsPerDoubling);
    const long next = std::clamp<long>(now + steps, -limit, limit);
    FZoom = std::exp2(static_cast<double>(next) / ZoomStepsPerDoubling);
}

void TOrbitCamera::Reset()
{
    FYaw = 0;
    FPitch = 0;
    FZoom = 1;
}

// The start camera's offset from the centre, shortened by the zoom and
// turned with the camera.
TGMPVector TOrbitCamera::CameraPosition(const TGMPVector &centre) const
{
    TVector3 offset = Difference(FStartPosition, centre);
    offset = {offset.x / FZoom, offset.y / FZoom, offset.z / FZoom};
    const TVector3 turned = Times(Orientation(FYaw, FPitch), offset);
    return {static_cast<float>(centre.X + turned.x), static_cast<float>(centre.Y + turned.y),
            static_cast<float>(centre.Z + turned.z), FStartPosition.W};
}

// The start camera looks along −z, unturned: the turned camera's angles
// are those of the turn alone.
TCameraPose TOrbitCamera::Pose(const TGMPVector &centre) const
{
    if (AtStart())
        return {FStartPosition, FStartRotation};
    return {CameraPosition(centre), CameraAngles(Orientation(FYaw, FPitch))};
}

bool TOrbitCamera::SeesBackOf(const TGMPVector &normal, const TGMPVector &centre) const
{
    const TVector3 n{normal.X, normal.Y, normal.Z};
    const Real startSide = Dot(n, Difference(FStartPosition, centre));
    const Real side = Dot(n, Difference(CameraPosition(centre), centre));
    return (startSide > 0 && side < 0) || (startSide < 0 && side > 0);
}
