// SPDX-License-Identifier: GPL-3.0-or-later
// The animation's speed: how far the time phase grows per animated frame,
// and how many frames go round one period.
#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>

#include "gmp/extended.h"

// The phase grows by 0.025, 0.05, 0.1 or 0.2 radian a frame.
enum class TSpeed : std::uint8_t
{
    Quarter,
    Half,
    Normal,
    Double,
};

// Radians the phase grows per animated frame at each speed, as extended
// constants: the normal speed adds 0.1L, as the animation always has.
constexpr long double PhaseStepOf(TSpeed speed)
{
    switch (speed) {
    case TSpeed::Quarter:
        return 0.025L;
    case TSpeed::Half:
        return 0.05L;
    case TSpeed::Normal:
        break;
    case TSpeed::Double:
        return 0.2L;
    }
    return 0.1L;
}

// The same steps as values of the extended format modelled exactly, for
// the sums that advance the phase: where long double is another format (in
// WebAssembly a 113-bit one), the phase still grows by the same bits. Each
// is 0.1 rounded to 64 bits, times a power of two.
inline TExtended ExtendedPhaseStepOf(TSpeed speed)
{
    constexpr std::uint64_t Tenth = 0xCCCCCCCCCCCCCCCDull; // 0.1L = Tenth × 2^-67
    switch (speed) {
    case TSpeed::Quarter:
        return TExtended::FromParts(false, Tenth, -6);
    case TSpeed::Half:
        return TExtended::FromParts(false, Tenth, -5);
    case TSpeed::Normal:
        break;
    case TSpeed::Double:
        return TExtended::FromParts(false, Tenth, -3);
    }
    return TExtended::FromParts(false, Tenth, -4);
}

// How fast each speed runs against the normal one.
constexpr double SpeedFactor(TSpeed speed)
{
    return static_cast<double>(PhaseStepOf(speed) / PhaseStepOf(TSpeed::Normal));
}

// Beyond a quarter of pi a frame the eye no longer follows a swing: no
// mode shown moves further than that between two frames.
inline constexpr double FastestFollowableStep = std::numbers::pi / 4;

// How far the fundamental's phase tau moves a frame, and that step over the
// speed's own (1 when nothing is slowed, as the read-out's "x 0.35" says).
struct TTimeStep
{
    TExtended Step;
    double Scale = 1;
};

// The time rule: tau moves by the speed's step s, or by less when the
// fastest mode shown, `fastestRatio` times as fast as the fundamental,
// would move beyond FastestFollowableStep: min(s, (pi / 4) / r_max). The
// speed's step itself, bit for bit, whenever r_max s <= pi / 4 (and for a
// ratio that is not a finite number above 0).
inline TTimeStep TimeStepFor(TSpeed speed, double fastestRatio)
{
    const TExtended speedStep = ExtendedPhaseStepOf(speed);
    const double s = speedStep.ToDouble();
    if (!(std::isfinite(fastestRatio) && fastestRatio > 0 &&
          fastestRatio * s > FastestFollowableStep))
        return {speedStep, 1};
    const double slowed = FastestFollowableStep / fastestRatio;
    return {TExtended(slowed), slowed / s};
}

// The step of a mode that swings `ratio` times as fast as its object's
// fundamental (the exact modes): the ratio times tau's step (TimeStepFor
// with the mode as the fastest), at extended precision. A ratio of 1 gives
// the speed's step itself, bit for bit; a ratio that is not a finite
// number above 0 gives it too.
inline TExtended ModePhaseStep(TSpeed speed, double ratio)
{
    if (ratio == 1 || !std::isfinite(ratio) || ratio <= 0)
        return ExtendedPhaseStepOf(speed);
    return TExtended(ratio) * TimeStepFor(speed, ratio).Step;
}

// The frames that bring a mode once round at a step of `step` radians a
// frame: ceil(2 pi / step), 1 for a step of a whole turn or more. 0 for a
// step that is not a number above a millionth of a radian, which brings
// nothing round in a count of frames worth drawing.
constexpr int FramesPerPeriod(double step)
{
    if (!(step >= 1e-6))
        return 0;
    int frames = 1;
    while (frames * step < 2 * std::numbers::pi)
        ++frames;
    return frames;
}

// The frames that bring a running mode once round at that speed, in the
// classic modes: 63 at normal speed; 252, 126 and 32 at the others.
constexpr int FramesPerPeriod(TSpeed speed)
{
    return FramesPerPeriod(static_cast<double>(PhaseStepOf(speed)));
}
static_assert(FramesPerPeriod(TSpeed::Normal) == 63);
static_assert(FramesPerPeriod(TSpeed::Quarter) == 252);
static_assert(FramesPerPeriod(TSpeed::Half) == 126);
static_assert(FramesPerPeriod(TSpeed::Double) == 32);
