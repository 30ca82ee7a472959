// SPDX-License-Identifier: GPL-3.0-or-later
#include "wave/wavelength.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

constexpr double NoWavelength = std::numeric_limits<double>::quiet_NaN();

// The counts' sums are 32-bit integers, formed wider and wrapped back so
// that a count typed far out of range cannot overflow.
std::int32_t Int32(std::int64_t value)
{
    return static_cast<std::int32_t>(value);
}

// String and circle: lambda = 2 * Size / (N + 1). N = -1 (typed while
// editing) leaves no half-wave: there is no wavelength to show.
double HalfWaveWavelength(const TWaveObject &obj)
{
    const std::int32_t halfWaves = Int32(std::int64_t{obj.Nodes} + 1);
    if (halfWaves == 0) {
        return NoWavelength;
    }
    return 2 * obj.Size / halfWaves;
}

// Rectangle Size long across x and Size / 2 across y, N + 1 and M + 1
// half-waves: lambda = 1 / sqrt(((N + 1) / (2 Size))^2 + ((M + 1) / Size)^2).
// A size of 0 gives 0, the limit of the formula and what the string and the
// circle show for that size; no half-wave in either direction gives none.
double SquareWavelength(const TWaveObject &obj)
{
    const std::int32_t halfWavesX = Int32(std::int64_t{obj.Nodes} + 1);
    const std::int32_t halfWavesY = Int32(std::int64_t{obj.Nodes2} + 1);
    if (halfWavesX == 0 && halfWavesY == 0) {
        return NoWavelength;
    }
    if (obj.Size == 0) {
        return 0;
    }
    const double kx = halfWavesX / (2 * obj.Size);
    const double ky = halfWavesY / obj.Size;
    return 1 / std::sqrt(kx * kx + ky * ky);
}

} // namespace

double Wavelength(const TWaveObjects &objs, TWaveKind kind)
{
    switch (kind) {
    case wkString:
        return HalfWaveWavelength(objs.FStringObj);
    case wkCircle:
        return HalfWaveWavelength(objs.FCircleObj);
    case wkSquare:
        return SquareWavelength(objs.FSquareObj);
    }
    return NoWavelength;
}
