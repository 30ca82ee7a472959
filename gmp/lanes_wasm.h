// SPDX-License-Identifier: GPL-3.0-or-later
// The lanes of gmp/lanes.h in WebAssembly's 128-bit SIMD (-msimd128). Each
// does what its namesake in lanes_scalar.h does (and SSE2 with it). Where
// the instruction sets differ: WebAssembly's bitwise choice and "and not"
// take their operands in another order, its pseudo-minimum and -maximum
// are SSE2's minimum and maximum with the operands swapped, and its
// conversions from floats to integers truncate, so the rounding ones
// round to nearest first.
#pragma once

#include <wasm_simd128.h>

#include <concepts>
#include <cstdint>

namespace lanes::wasm {

struct TInts
{
    v128_t V;

    static TInts Splat(std::int32_t value) { return {wasm_i32x4_splat(value)}; }
    static TInts Of(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d)
    {
        return {wasm_i32x4_make(a, b, c, d)};
    }
    static TInts Load(const void *from) { return {wasm_v128_load(from)}; }
    void Store(void *to) const { wasm_v128_store(to, V); }
};

struct TFloats
{
    v128_t V;

    static TFloats Splat(float value) { return {wasm_f32x4_splat(value)}; }
    static TFloats Load(const float *from) { return {wasm_v128_load(from)}; }
    void Store(float *to) const { wasm_v128_store(to, V); }
};

struct TDoubles
{
    v128_t V;

    static TDoubles Splat(double value) { return {wasm_f64x2_splat(value)}; }
    static TDoubles Of(double a, double b) { return {wasm_f64x2_make(a, b)}; }
};

// --- Either kind of four lanes ---------------------------------------------
// Bit by bit and lane by lane, whatever the lanes hold.

template <class T>
concept FourLanes = std::same_as<T, TInts> || std::same_as<T, TFloats>;

template <FourLanes T> T Choose(TInts mask, T a, T b)
{
    return {wasm_v128_bitselect(a.V, b.V, mask.V)};
}

template <FourLanes T> T Where(TInts mask, T v)
{
    return {wasm_v128_and(mask.V, v.V)};
}

template <FourLanes T> T WhereNot(TInts mask, T v)
{
    return {wasm_v128_andnot(v.V, mask.V)};
}

template <FourLanes T> T LowHalves(T a, T b)
{
    return {wasm_i32x4_shuffle(a.V, b.V, 0, 1, 4, 5)};
}

// --- Integers and masks ---------------------------------------------------

inline TInts operator+(TInts a, TInts b)
{
    return {wasm_i32x4_add(a.V, b.V)};
}

inline TInts operator-(TInts a, TInts b)
{
    return {wasm_i32x4_sub(a.V, b.V)};
}

inline TInts operator^(TInts a, TInts b)
{
    return {wasm_v128_xor(a.V, b.V)};
}

inline TInts operator&(TInts a, TInts b)
{
    return {wasm_v128_and(a.V, b.V)};
}

inline TInts Greater(TInts a, TInts b)
{
    return {wasm_i32x4_gt(a.V, b.V)};
}

inline TInts Equal(TInts a, TInts b)
{
    return {wasm_i32x4_eq(a.V, b.V)};
}

inline TInts BroadcastFirst(TInts v)
{
    return {wasm_i32x4_shuffle(v.V, v.V, 0, 0, 0, 0)};
}

inline TInts NextLanes(TInts v)
{
    return {wasm_i32x4_shuffle(v.V, v.V, 1, 2, 3, 0)};
}

inline TInts EvenLanes(TInts a, TInts b)
{
    return {wasm_i32x4_shuffle(a.V, b.V, 0, 2, 4, 6)};
}

inline TInts OddLanes(TInts a, TInts b)
{
    return {wasm_i32x4_shuffle(a.V, b.V, 1, 3, 5, 7)};
}

template <int K> std::int32_t Lane(TInts v)
{
    return wasm_i32x4_extract_lane(v.V, K);
}

// --- Floats -----------------------------------------------------------------

inline TFloats operator+(TFloats a, TFloats b)
{
    return {wasm_f32x4_add(a.V, b.V)};
}

inline TFloats operator-(TFloats a, TFloats b)
{
    return {wasm_f32x4_sub(a.V, b.V)};
}

inline TFloats Min(TFloats a, TFloats b)
{
    return {wasm_f32x4_pmin(b.V, a.V)};
}

inline TFloats Max(TFloats a, TFloats b)
{
    return {wasm_f32x4_pmax(b.V, a.V)};
}

inline TFloats HighHalves(TFloats a, TFloats b)
{
    return {wasm_i32x4_shuffle(a.V, b.V, 2, 3, 6, 7)};
}

inline TFloats SwapHalves(TFloats v)
{
    return {wasm_i32x4_shuffle(v.V, v.V, 2, 3, 0, 1)};
}

inline TFloats SwapPairs(TFloats v)
{
    return {wasm_i32x4_shuffle(v.V, v.V, 1, 0, 3, 2)};
}

template <int K> float Lane(TFloats v)
{
    return wasm_f32x4_extract_lane(v.V, K);
}

inline TFloats RoundToWhole(TFloats v)
{
    return {wasm_f32x4_nearest(v.V)};
}

// Whole numbers already: the truncation is exact.
inline TInts ToInts(TFloats v)
{
    return {wasm_i32x4_trunc_sat_f32x4(v.V)};
}

inline TFloats ToFloats(TInts v)
{
    return {wasm_f32x4_convert_i32x4(v.V)};
}

inline TFloats Quotients(TInts a, TInts b)
{
    const v128_t low = wasm_f32x4_demote_f64x2_zero(
        wasm_f64x2_div(wasm_f64x2_convert_low_i32x4(a.V), wasm_f64x2_convert_low_i32x4(b.V)));
    const v128_t high = wasm_f32x4_demote_f64x2_zero(
        wasm_f64x2_div(wasm_f64x2_convert_low_i32x4(wasm_i32x4_shuffle(a.V, a.V, 2, 3, 2, 3)),
                       wasm_f64x2_convert_low_i32x4(wasm_i32x4_shuffle(b.V, b.V, 2, 3, 2, 3))));
    return {wasm_i32x4_shuffle(low, high, 0, 1, 4, 5)};
}

// --- Doubles ----------------------------------------------------------------

inline TDoubles operator+(TDoubles a, TDoubles b)
{
    return {wasm_f64x2_add(a.V, b.V)};
}

inline TDoubles operator*(TDoubles a, TDoubles b)
{
    return {wasm_f64x2_mul(a.V, b.V)};
}

inline TDoubles operator/(TDoubles a, TDoubles b)
{
    return {wasm_f64x2_div(a.V, b.V)};
}

inline TDoubles operator^(TDoubles a, TDoubles b)
{
    return {wasm_v128_xor(a.V, b.V)};
}

inline TDoubles ZeroNaN(TDoubles v)
{
    return {wasm_v128_and(v.V, wasm_f64x2_eq(v.V, v.V))};
}

inline TDoubles Min(TDoubles a, TDoubles b)
{
    return {wasm_f64x2_pmin(b.V, a.V)};
}

inline TDoubles Max(TDoubles a, TDoubles b)
{
    return {wasm_f64x2_pmax(b.V, a.V)};
}

// For lanes within ±2^51: adding 1.5 · 2^52 rounds each to the nearest
// integer n, halves to even, and leaves n in two's complement in the
// double's low 32 bits, which the shuffle gathers (WebAssembly's own
// conversion truncates and saturates, and costs several instructions on
// x86).
inline TInts RoundToInts(TDoubles v)
{
    const v128_t shifted = wasm_f64x2_add(v.V, wasm_f64x2_splat(0x1.8p52));
    return {wasm_i32x4_shuffle(shifted, wasm_i32x4_splat(0), 0, 2, 4, 4)};
}

} // namespace lanes::wasm
