// SPDX-License-Identifier: GPL-3.0-or-later
// The lanes of gmp/lanes.h one at a time, in plain C++: what each operation
// means. The SIMD forms (lanes_sse2.h, lanes_wasm.h) give the same bits.
#pragma once

#include <array>
#include <bit>
#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace lanes::scalar {

struct TInts
{
    std::array<std::int32_t, 4> V;

    static TInts Splat(std::int32_t value) { return {{value, value, value, value}}; }
    static TInts Of(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d)
    {
        return {{a, b, c, d}};
    }
    // 16 bytes, aligned to 16, whatever they hold.
    static TInts Load(const void *from)
    {
        TInts lanes;
        std::memcpy(lanes.V.data(), from, sizeof lanes.V);
        return lanes;
    }
    void Store(void *to) const { std::memcpy(to, V.data(), sizeof V); }
};

struct TFloats
{
    std::array<float, 4> V;

    static TFloats Splat(float value) { return {{value, value, value, value}}; }
    static TFloats Load(const float *from) { return {{from[0], from[1], from[2], from[3]}}; }
    void Store(float *to) const { std::memcpy(to, V.data(), sizeof V); }
};

struct TDoubles
{
    std::array<double, 2> V;

    static TDoubles Splat(double value) { return {{value, value}}; }
    static TDoubles Of(double a, double b) { return {{a, b}}; }
};

// f of each lane of a (and b), into a lane of the result.
template <class TLanes, class F> TLanes EachLane(TLanes a, F f)
{
    for (auto &lane : a.V)
        lane = f(lane);
    return a;
}

template <class TLanes, class F> TLanes EachLane(TLanes a, TLanes b, F f)
{
    for (std::size_t k = 0; k < a.V.size(); ++k)
        a.V[k] = f(a.V[k], b.V[k]);
    return a;
}

// --- Integers and masks ---------------------------------------------------
// Sums and differences wrap, as the processor's do.

inline TInts operator+(TInts a, TInts b)
{
    return EachLane(a, b, [](std::int32_t x, std::int32_t y) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(x) +
                                         static_cast<std::uint32_t>(y));
    });
}

inline TInts operator-(TInts a, TInts b)
{
    return EachLane(a, b, [](std::int32_t x, std::int32_t y) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(x) -
                                         static_cast<std::uint32_t>(y));
    });
}

inline TInts operator^(TInts a, TInts b)
{
    return EachLane(a, b, [](std::int32_t x, std::int32_t y) { return x ^ y; });
}

inline TInts operator&(TInts a, TInts b)
{
    return EachLane(a, b, [](std::int32_t x, std::int32_t y) { return x & y; });
}

// Masks: all ones where a > b (a == b), zeros elsewhere.
inline TInts Greater(TInts a, TInts b)
{
    return EachLane(a, b, [](std::int32_t x, std::int32_t y) { return x > y ? -1 : 0; });
}

inline TInts Equal(TInts a, TInts b)
{
    return EachLane(a, b, [](std::int32_t x, std::int32_t y) { return x == y ? -1 : 0; });
}

// a where the mask is set, b elsewhere (bit by bit).
inline TInts Choose(TInts mask, TInts a, TInts b)
{
    for (std::size_t k = 0; k < a.V.size(); ++k)
        a.V[k] = (mask.V[k] & a.V[k]) | (~mask.V[k] & b.V[k]);
    return a;
}

// Lane 0 in every lane.
inline TInts BroadcastFirst(TInts v)
{
    return TInts::Splat(v.V[0]);
}

// Lanes 1, 2, 3, 0.
inline TInts NextLanes(TInts v)
{
    return TInts::Of(v.V[1], v.V[2], v.V[3], v.V[0]);
}

// a0, a2, b0, b2 and a1, a3, b1, b3.
inline TInts EvenLanes(TInts a, TInts b)
{
    return TInts::Of(a.V[0], a.V[2], b.V[0], b.V[2]);
}

inline TInts OddLanes(TInts a, TInts b)
{
    return TInts::Of(a.V[1], a.V[3], b.V[1], b.V[3]);
}

template <int K> std::int32_t Lane(TInts v)
{
    return v.V[K];
}

// --- Floats -----------------------------------------------------------------

inline TFloats operator+(TFloats a, TFloats b)
{
    return EachLane(a, b, [](float x, float y) { return x + y; });
}

inline TFloats operator-(TFloats a, TFloats b)
{
    return EachLane(a, b, [](float x, float y) { return x - y; });
}

// a where a < b (a > b), else b: so b where either is NaN, and b of 0 and -0.
inline TFloats Min(TFloats a, TFloats b)
{
    return EachLane(a, b, [](float x, float y) { return x < y ? x : y; });
}

inline TFloats Max(TFloats a, TFloats b)
{
    return EachLane(a, b, [](float x, float y) { return x > y ? x : y; });
}

inline std::uint32_t Bits(float value)
{
    return std::bit_cast<std::uint32_t>(value);
}

// Bit by bit, as for the integers.
inline TFloats Choose(TInts mask, TFloats a, TFloats b)
{
    for (std::size_t k = 0; k < a.V.size(); ++k) {
        const auto m = static_cast<std::uint32_t>(mask.V[k]);
        a.V[k] = std::bit_cast<float>((m & Bits(a.V[k])) | (~m & Bits(b.V[k])));
    }
    return a;
}

// a2, a3, b2, b3.
inline TFloats HighHalves(TFloats a, TFloats b)
{
    return {{a.V[2], a.V[3], b.V[2], b.V[3]}};
}

// Lanes 2, 3, 0, 1 and 1, 0, 3, 2.
inline TFloats SwapHalves(TFloats v)
{
    return {{v.V[2], v.V[3], v.V[0], v.V[1]}};
}

inline TFloats SwapPairs(TFloats v)
{
    return {{v.V[1], v.V[0], v.V[3], v.V[2]}};
}

template <int K> float Lane(TFloats v)
{
    return v.V[K];
}

// Each lane to the nearest whole number, halves to even, for lanes within
// the int range. lrint (the default rounding mode) through an integer is
// one or two instructions where nearbyint may be a call.
inline TFloats RoundToWhole(TFloats v)
{
    return EachLane(v, [](float x) { return static_cast<float>(std::lrint(x)); });
}

// Lanes holding whole numbers within the int range, as integers.
inline TInts ToInts(TFloats v)
{
    TInts ints;
    for (std::size_t k = 0; k < v.V.size(); ++k)
        ints.V[k] = static_cast<std::int32_t>(v.V[k]);
    return ints;
}

inline TFloats ToFloats(TInts v)
{
    TFloats floats;
    for (std::size_t k = 0; k < v.V.size(); ++k)
        floats.V[k] = static_cast<float>(v.V[k]);
    return floats;
}

// a / b in double, rounded to float; b is never 0.
inline TFloats Quotients(TInts a, TInts b)
{
    TFloats quotients;
    for (std::size_t k = 0; k < a.V.size(); ++k)
        quotients.V[k] = static_cast<float>(static_cast<double>(a.V[k]) / b.V[k]);
    return quotients;
}

// --- Either kind of four lanes ---------------------------------------------

template <class T>
concept FourLanes = std::same_as<T, TInts> || std::same_as<T, TFloats>;

// v where the mask is set (clear), 0 elsewhere.
template <FourLanes T> T Where(TInts mask, T v)
{
    return Choose(mask, v, T::Splat(0));
}

template <FourLanes T> T WhereNot(TInts mask, T v)
{
    return Choose(mask, T::Splat(0), v);
}

// a0, a1, b0, b1.
template <FourLanes T> T LowHalves(T a, T b)
{
    return {{a.V[0], a.V[1], b.V[0], b.V[1]}};
}

// --- Doubles ----------------------------------------------------------------

inline TDoubles operator+(TDoubles a, TDoubles b)
{
    return EachLane(a, b, [](double x, double y) { return x + y; });
}

inline TDoubles operator*(TDoubles a, TDoubles b)
{
    return EachLane(a, b, [](double x, double y) { return x * y; });
}

inline TDoubles operator/(TDoubles a, TDoubles b)
{
    return EachLane(a, b, [](double x, double y) { return x / y; });
}

// Bit by bit: with -0.0 in a lane of b, the sign of a's lane flips.
inline TDoubles operator^(TDoubles a, TDoubles b)
{
    return EachLane(a, b, [](double x, double y) {
        return std::bit_cast<double>(std::bit_cast<std::uint64_t>(x) ^
                                     std::bit_cast<std::uint64_t>(y));
    });
}

// 0 where a lane is NaN.
inline TDoubles ZeroNaN(TDoubles v)
{
    return EachLane(v, [](double x) { return x == x ? x : 0.0; });
}

inline TDoubles Min(TDoubles a, TDoubles b)
{
    return EachLane(a, b, [](double x, double y) { return x < y ? x : y; });
}

inline TDoubles Max(TDoubles a, TDoubles b)
{
    return EachLane(a, b, [](double x, double y) { return x > y ? x : y; });
}

// Both lanes to the nearest integer, halves to even, in integer lanes 0
// and 1 (2 and 3 are 0); for lanes within the int range.
inline TInts RoundToInts(TDoubles v)
{
    return TInts::Of(static_cast<std::int32_t>(std::lrint(v.V[0])),
                     static_cast<std::int32_t>(std::lrint(v.V[1])), 0, 0);
}

} // namespace lanes::scalar
