// SPDX-License-Identifier: GPL-3.0-or-later
// The lanes of gmp/lanes.h in SSE2 registers, one instruction (or two) an
// operation. Each does what its namesake in lanes_scalar.h does; the
// conversions round in the default mode, to nearest, halves to even.
#pragma once

#include <emmintrin.h>

#include <cstdint>

namespace lanes::sse2 {

// Wraps SSE2 registers as four 32-bit integers, four floats or two doubles, with free functions
// that take and return them by value. Integer comparisons give a mask as TInts, and the choosing
// functions apply that mask bit by bit to integers or floats alike. Lane 0 is the lowest in the
// register and the first in memory. Conversions follow the thread's current rounding mode, so
// results match the stated rounding only while that mode is to nearest.
struct TInts
{
    __m128i V;

    static TInts Splat(std::int32_t value) { return {_mm_set1_epi32(value)}; }
    static TInts Of(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d)
    {
        return {_mm_setr_epi32(a, b, c, d)};
    }
    // The address must be a multiple of 16, here and in Store: the aligned instructions may fault
    // on any other.
    static TInts Load(const void *from)
    {
        return {_mm_load_si128(static_cast<const __m128i *>(from))};
    }
    void Store(void *to) const { _mm_store_si128(static_cast<__m128i *>(to), V); }
};

struct TFloats
{
    __m128 V;

    static TFloats Splat(float value) { return {_mm_set1_ps(value)}; }
    static TFloats Load(const float *from) { return {_mm_load_ps(from)}; }
    void Store(float *to) const { _mm_store_ps(to, V); }
};

struct TDoubles
{
    __m128d V;

    static TDoubles Splat(double value) { return {_mm_set1_pd(value)}; }
    // The intrinsic takes the high lane first, so the swap puts a in lane 0.
    static TDoubles Of(double a, double b) { return {_mm_set_pd(b, a)}; }
};

// --- Integers and masks ---------------------------------------------------

inline TInts operator+(TInts a, TInts b)
{
    // Overflow wraps in two's complement: 2147483647 + 1 gives -2147483648.
    return {_mm_add_epi32(a.V, b.V)};
}

inline TInts operator-(TInts a, TInts b)
{
    return {_mm_sub_epi32(a.V, b.V)};
}

inline TInts operator^(TInts a, TInts b)
{
    return {_mm_xor_si128(a.V, b.V)};
}

inline TInts operator&(TInts a, TInts b)
{
    return {_mm_and_si128(a.V, b.V)};
}

// Compares as signed; a true lane has all bits set, which reads as -1, and a false lane is 0.
inline TInts Greater(TInts a, TInts b)
{
    return {_mm_cmpgt_epi32(a.V, b.V)};
}

inline TInts Equal(TInts a, TInts b)
{
    return {_mm_cmpeq_epi32(a.V, b.V)};
}

// Works on bits, so each mask lane must be all ones or all zeros; anything else would blend a with
// b.
inline TInts Choose(TInts mask, TInts a, TInts b)
{
    return {_mm_or_si128(_mm_and_si128(mask.V, a.V), _mm_andnot_si128(mask.V, b.V))};
}

inline TInts Where(TInts mask, TInts v)
{
    return {_mm_and_si128(mask.V, v.V)};
}

inline TInts WhereNot(TInts mask, TInts v)
{
    return {_mm_andnot_si128(mask.V, v.V)};
}

inline TInts BroadcastFirst(TInts v)
{
    return {_mm_shuffle_epi32(v.V, 0)};
}

// _MM_SHUFFLE lists its sources from the highest lane down: {10, 20, 30, 40} becomes {20, 30, 40,
// 10}.
inline TInts NextLanes(TInts v)
{
    return {_mm_shuffle_epi32(v.V, _MM_SHUFFLE(0, 3, 2, 1))};
}

inline TInts LowHalves(TInts a, TInts b)
{
    return {_mm_unpacklo_epi64(a.V, b.V)};
}

inline TInts EvenLanes(TInts a, TInts b)
{
    // The float shuffle can draw on two registers; the casts only relabel the bits, giving {a0,
    // a2, b0, b2}.
    return {_mm_castps_si128(
        _mm_shuffle_ps(_mm_castsi128_ps(a.V), _mm_castsi128_ps(b.V), _MM_SHUFFLE(2, 0, 2, 0)))};
}

inline TInts OddLanes(TInts a, TInts b)
{
    return {_mm_castps_si128(
        _mm_shuffle_ps(_mm_castsi128_ps(a.V), _mm_castsi128_ps(b.V), _MM_SHUFFLE(3, 1, 3, 1)))};
}

template <int K> std::int32_t Lane(TInts v)
{
    if constexpr (K == 0)
        return _mm_cvtsi128_si32(v.V);
    else
        return _mm_cvtsi128_si32(_mm_shuffle_epi32(v.V, _MM_SHUFFLE(K, K, K, K)));
}

// --- Floats -----------------------------------------------------------------

inline TFloats operator+(TFloats a, TFloats b)
{
    return {_mm_add_ps(a.V, b.V)};
}

inline TFloats operator-(TFloats a, TFloats b)
{
    return {_mm_sub_ps(a.V, b.V)};
}

// Operand order matters: when either lane is NaN, or both are zeros, the result is b.
inline TFloats Min(TFloats a, TFloats b)
{
    return {_mm_min_ps(a.V, b.V)};
}

inline TFloats Max(TFloats a, TFloats b)
{
    return {_mm_max_ps(a.V, b.V)};
}

inline TFloats Choose(TInts mask, TFloats a, TFloats b)
{
    const __m128 m = _mm_castsi128_ps(mask.V);
    return {_mm_or_ps(_mm_and_ps(m, a.V), _mm_andnot_ps(m, b.V))};
}

inline TFloats Where(TInts mask, TFloats v)
{
    return {_mm_and_ps(_mm_castsi128_ps(mask.V), v.V)};
}

inline TFloats WhereNot(TInts mask, TFloats v)
{
    return {_mm_andnot_ps(_mm_castsi128_ps(mask.V), v.V)};
}

inline TFloats LowHalves(TFloats a, TFloats b)
{
    return {_mm_movelh_ps(a.V, b.V)};
}

inline TFloats HighHalves(TFloats a, TFloats b)
{
    // The intrinsic puts its second operand's high half lowest, hence b first to get {a2, a3, b2,
    // b3}.
    return {_mm_movehl_ps(b.V, a.V)};
}

inline TFloats SwapHalves(TFloats v)
{
    return {_mm_shuffle_ps(v.V, v.V, _MM_SHUFFLE(1, 0, 3, 2))};
}

inline TFloats SwapPairs(TFloats v)
{
    return {_mm_shuffle_ps(v.V, v.V, _MM_SHUFFLE(2, 3, 0, 1))};
}

template <int K> float Lane(TFloats v)
{
    if constexpr (K == 0)
        return _mm_cvtss_f32(v.V);
    else
        return _mm_cvtss_f32(_mm_shuffle_ps(v.V, v.V, _MM_SHUFFLE(K, K, K, K)));
}

// To integers and back.
inline TFloats RoundToWhole(TFloats v)
{
    // Goes through 32-bit integers, so 2.5 gives 2, -0.3 gives +0, and NaN or a value out of range
    // gives -2147483648.
    return {_mm_cvtepi32_ps(_mm_cvtps_epi32(v.V))};
}

inline TInts ToInts(TFloats v)
{
    return {_mm_cvtps_epi32(v.V)};
}

inline TFloats ToFloats(TInts v)
{
    return {_mm_cvtepi32_ps(v.V)};
}

// Two lanes at a time in doubles.
inline TFloats Quotients(TInts a, TInts b)
{
    // Doubles hold every 32-bit integer exactly, where floats would already round 16777217. Only
    // lanes 0 and 1 are converted here.
    const __m128 low = _mm_cvtpd_ps(_mm_div_pd(_mm_cvtepi32_pd(a.V), _mm_cvtepi32_pd(b.V)));
    // Moves lanes 2 and 3 down to where the conversion reads them.
    const __m128 high = _mm_cvtpd_ps(_mm_div_pd(_mm_cvtepi32_pd(_mm_unpackhi_epi64(a.V, a.V)),
                                                _mm_cvtepi32_pd(_mm_unpackhi_epi64(b.V, b.V))));
    return {_mm_movelh_ps(low, high)};
}

// --- Doubles ----------------------------------------------------------------

inline TDoubles operator+(TDoubles a, TDoubles b)
{
    return {_mm_add_pd(a.V, b.V)};
}

inline TDoubles operator*(TDoubles a, TDoubles b)
{
    return {_mm_mul_pd(a.V, b.V)};
}

inline TDoubles operator/(TDoubles a, TDoubles b)
{
    return {_mm_div_pd(a.V, b.V)};
}

inline TDoubles operator^(TDoubles a, TDoubles b)
{
    return {_mm_xor_pd(a.V, b.V)};
}

inline TDoubles ZeroNaN(TDoubles v)
{
    // A lane is ordered with itself unless it is NaN, so the mask clears NaN to +0 and keeps other
    // values.
    return {_mm_and_pd(v.V, _mm_cmpord_pd(v.V, v.V))};
}

inline TDoubles Min(TDoubles a, TDoubles b)
{
    return {_mm_min_pd(a.V, b.V)};
}

inline TDoubles Max(TDoubles a, TDoubles b)
{
    return {_mm_max_pd(a.V, b.V)};
}

// Fills lanes 0 and 1 and zeroes the upper two; NaN or a result out of range becomes -2147483648.
inline TInts RoundToInts(TDoubles v)
{
    return {_mm_cvtpd_epi32(v.V)};
}

} // namespace lanes::sse2
