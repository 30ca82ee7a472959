// SPDX-License-Identifier: GPL-3.0-or-later
#include "wave/restgeometry.h"

#include <cmath>

// The tilt's cosine and sine stay in long double here (and in RestNormal):
// no proof or exhaustive test shows that the double functions round to the
// same values. They only place a turned camera, once a frame. Where long
// double is not the x87's format (WebAssembly's is a 113-bit one) the
// floats agree unless a value lies within 2^-64 of a float midpoint; the
// module's turned scenes are compared with the native ones.
TGMPVector RestCentre(const TWaveObject &obj)
{
    long double x = 0;
    long double y = 0;
    long double z = 0;
    switch (obj.Kind) {
    case wkString:
        x = obj.Span / 2.0L;
        break;
    case wkCircle:
        break; // the disc lies about its own origin
    case wkSquare: {
        // (Span / 2, Span / 4, 0) on the flat sheet, turned about x as the
        // sheet is tilted.
        const long double tilt = MembraneTilt;
        x = obj.Span / 2.0L;
        y = obj.Span / 4.0L * std::cos(tilt);
        z = obj.Span / 4.0L * std::sin(tilt);
        break;
    }
    }
    return {static_cast<float>(obj.Position.X + x), static_cast<float>(obj.Position.Y + y),
            static_cast<float>(obj.Position.Z + z), 0.0f};
}

TGMPVector RestNormal(TWaveKind kind)
{
    if (kind == wkString)
        return {0.0f, 0.0f, 1.0f, 0.0f};
    const long double tilt = MembraneTilt; // +z turned about x, as the sheet is
    return {0.0f, static_cast<float>(-std::sin(tilt)), static_cast<float>(std::cos(tilt)), 0.0f};
}
