// SPDX-License-Identifier: GPL-3.0-or-later
// The circle's exact modes from Boost.Math's Bessel functions, as tests
// work them out beside the program's own: the zeros j_{m,k} and the peak
// P_m of |J_m|.
#pragma once

#include <boost/math/special_functions/bessel.hpp>

#include <algorithm>
#include <array>
#include <cmath>

#include "wave/exactmodes.h"

inline double TableZero(int m, int k)
{
    return boost::math::cyl_bessel_j_zero(double(m), k);
}

// The largest |J_m| over its first lobe, where it is largest: sampled
// finely enough that the flat top is found to 1e-10.
inline double BesselPeak(int m)
{
    static std::array<double, MaxDiameters + 1> peaks{};
    if (m == 0)
        return 1;
    if (peaks[std::size_t(m)] == 0) {
        const double end = TableZero(m, 1);
        for (int i = 1; i < 200000; ++i)
            peaks[std::size_t(m)] = std::max(
                peaks[std::size_t(m)], std::fabs(boost::math::cyl_bessel_j(m, end * i / 200000)));
    }
    return peaks[std::size_t(m)];
}
