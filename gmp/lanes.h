// SPDX-License-Identifier: GPL-3.0-or-later
// Four lanes side by side, for the rasteriser's flat fill: the fill is
// written once over these types, and the build picks how they run.
//
//   lanes::sse2    SSE2 registers, which every x86-64 processor has
//   lanes::wasm    WebAssembly's 128-bit SIMD (-msimd128), in the browser
//                  edition
//   lanes::scalar  plain arrays, one lane at a time: everywhere else, and
//                  where KVELMAR_NO_SIMD is defined
//
// Each gives the same operations with the same results, bit for bit:
//   TInts     four 32-bit integers, wrapping like the processor's; also the
//             masks (a lane all ones or all zeros)
//   TFloats   four floats
//   TDoubles  two doubles
// built with Splat (every lane the same), Of (lane by lane) or Load (16
// aligned bytes), and taken apart with Store and Lane<k>. The operations on
// them are free functions, found through their arguments: +, -, ^, &,
// Greater, Equal, Choose, Where, WhereNot, Min, Max, the conversions and
// the moves of lanes. Each header says what its functions do where the
// instruction sets differ.
#pragma once

#if defined(__SSE2__) && !defined(KVELMAR_NO_SIMD)
#include "gmp/lanes_sse2.h"
namespace lanes {
using namespace sse2;
}
#elif defined(__wasm_simd128__) && !defined(KVELMAR_NO_SIMD)
#include "gmp/lanes_wasm.h"
namespace lanes {
using namespace wasm;
}
#else
#include "gmp/lanes_scalar.h"
namespace lanes {
using namespace scalar;
}
#endif
