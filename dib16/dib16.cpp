// SPDX-License-Identifier: GPL-3.0-or-later
#include "dib16/dib16.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>

namespace {

// One channel (0..255) to 5 bits: the channel as a percentage of 256,
// stored as a single, times 0.31 in extended precision, stored as a single,
// then rounded half to even. For every c this is c * 31 / 256 rounded
// (the colour test holds every colour against the steps in long double),
// which double gives exactly: c * 31 is a small integer and the division
// by 256 only moves the point.
std::uint16_t ChannelTo5(std::uint32_t c)
{
    return static_cast<std::uint16_t>(std::lrint(c * 31 / 256.0));
}

// Bytes per row: 16 bits per pixel, padded to a multiple of 32 bits.
std::int64_t StrideFor(std::int64_t width)
{
    return ((width * 16 + 31) / 32) * 4;
}

// ChannelTo5 of every channel value, worked out once: the lit colour of
// every polygon goes through ColorTo16.
const std::array<std::uint8_t, 256> &ChannelTable()
{
    static const std::array<std::uint8_t, 256> table = [] {
        std::array<std::uint8_t, 256> values{};
        for (std::uint32_t c = 0; c < 256; ++c)
            values[c] = static_cast<std::uint8_t>(ChannelTo5(c));
        return values;
    }();
    return table;
}

} // namespace

std::uint16_t ColorTo16(TColor color)
{
    const std::array<std::uint8_t, 256> &to5 = ChannelTable();
    const std::uint16_t red = to5[color & 0xFF];
    const std::uint16_t green = to5[(color >> 8) & 0xFF];
    const std::uint16_t blue = to5[(color >> 16) & 0xFF];
    return static_cast<std::uint16_t>((red << 10) + (green << 5) + blue);
}

// ---------------------------------------------------------------------------
// TDIB16bit

TDIB16bit::TDIB16bit(int height, int width)
{
    if (height <= 0 || width <= 0)
        return; // empty surface: no memory, no rows

    const std::int64_t stride = StrideFor(width);
    if (stride > INT_MAX)
        throw std::length_error("16-bit surface row too wide");

    FWidth = width;
    FHeight = height;
    FStride = static_cast<int>(stride);
    const std::size_t words = static_cast<std::size_t>(FStride / 2) * FHeight;
    // Zero-filled: black. The slack after the last row belongs to no pixel.
    const std::size_t bytes = (words + SlackPixels) * sizeof(std::uint16_t);
    FPixels.reset(
        static_cast<std::uint16_t *>(::operator new[](bytes, std::align_val_t{PixelAlignment})));
    std::memset(FPixels.get(), 0, bytes);
    FRowOffsets.resize(static_cast<std::size_t>(FHeight));
    for (int i = 0; i < FHeight; ++i)
        FRowOffsets[static_cast<std::size_t>(i)] = static_cast<std::ptrdiff_t>(i) * (FStride / 2);
}

void TDIB16bit::TAlignedDelete::operator()(std::uint16_t *pixels) const
{
    ::operator delete[](pixels, std::align_val_t{PixelAlignment});
}

// Every 32-bit word of the memory, padding included, gets the value in both
// halves; the stride is a multiple of 4, so the words cover the memory exactly.
void TDIB16bit::Clear(std::uint16_t value)
{
    const std::uint32_t pattern = value * 65537u;
    const std::size_t wordCount = static_cast<std::size_t>(FStride) * FHeight / 4;
    std::uint8_t *bytes = Bits();
    for (std::size_t i = 0; i < wordCount; ++i)
        std::memcpy(bytes + i * 4, &pattern, 4);
}

// The bottom-up surface becomes a top-down picture: surface row height - 1
// lands in destination row 0. One copy per row, over the whole memory
// whatever the height.
void TDIB16bit::Blit(std::uint16_t *dst, int dstStrideBytes) const
{
    const std::size_t rowBytes = static_cast<std::size_t>(FWidth) * 2;
    auto *dstBytes = reinterpret_cast<std::uint8_t *>(dst);
    for (int line = 0; line < FHeight; ++line)
        std::memcpy(dstBytes + static_cast<std::ptrdiff_t>(line) * dstStrideBytes,
                    RowInMemory(FHeight - 1 - line), rowBytes);
}

// ---------------------------------------------------------------------------
// TCanvas16

TCanvas16::TCanvas16(TDIB16bit *surface) : FSurface(surface) {}

void TCanvas16::Bind(TDIB16bit *surface)
{
    FSurface = surface;
}

TDIB16bit *TCanvas16::Surface() const
{
    return FSurface;
}

void TCanvas16::SetPenColor(TColor color)
{
    FPenColor = color;
    FPen16 = ColorTo16(color);
}

TColor TCanvas16::PenColor() const
{
    return FPenColor;
}

void TCanvas16::MoveTo(int x, int y)
{
    FPenX = x;
    FPenY = y;
}

void TCanvas16::LineTo(int x, int y)
{
    FLastLineSteps = 0;
    if (FSurface != nullptr)
        DrawClippedLine(FPenX, FPenY, x, y);
    MoveTo(x, y);
}

// Bresenham from (x0, y0) towards (x1, y1), top-down, end point undrawn.
//
// Along the major axis (the longer of the two extents, n steps) the line
// moves one pixel per step; pixel i sits at minor offset round(i * m / n),
// halves away from the start, m being the minor extent. Only the steps whose
// major coordinate lies on the surface are walked, so a line with end points
// far outside costs no more than one across the surface; the minor
// coordinate is checked per pixel.
void TCanvas16::DrawClippedLine(int x0, int y0, int x1, int y1)
{
    const std::int64_t dx = static_cast<std::int64_t>(x1) - x0;
    const std::int64_t dy = static_cast<std::int64_t>(y1) - y0;
    const bool xMajor = std::abs(dx) >= std::abs(dy);

    const std::int64_t n = xMajor ? std::abs(dx) : std::abs(dy); // steps = pixels drawn
    const std::int64_t m = xMajor ? std::abs(dy) : std::abs(dx);
    if (n == 0)
        return;
    const std::int64_t majorStart = xMajor ? x0 : y0;
    const std::int64_t minorStart = xMajor ? y0 : x0;
    const int majorStep = (xMajor ? dx : dy) > 0 ? 1 : -1;
    const int minorStep = (xMajor ? dy : dx) > 0 ? 1 : -1;

    const int width = FSurface->GetWidth();
    const int height = FSurface->GetHeight();
    const std::int64_t majorLimit = xMajor ? width : height;
    const std::int64_t minorLimit = xMajor ? height : width;

    // Steps i (0..n-1) whose major coordinate lies in 0..majorLimit-1.
    std::int64_t first = majorStep > 0 ? -majorStart : majorStart - (majorLimit - 1);
    std::int64_t last = majorStep > 0 ? majorLimit - 1 - majorStart : majorStart;
    first = std::max<std::int64_t>(first, 0);
    last = std::min<std::int64_t>(last, n - 1);
    if (first > last)
        return;

    // Minor offset at the first step: floor((2 * first * m + n) / (2 * n)),
    // split so no intermediate exceeds 64 bits (first and m are below 2^32).
    // A line that starts on the surface (first = 0) has offset 0 and
    // remainder n, without the two divisions.
    std::int64_t minorOffset = 0;
    std::int64_t remainder = n;
    if (first > 0) {
        const auto product = static_cast<std::uint64_t>(first) * static_cast<std::uint64_t>(m);
        const auto un = static_cast<std::uint64_t>(n);
        const std::uint64_t half = 2 * (product % un) + un;
        minorOffset = static_cast<std::int64_t>(product / un + half / (2 * un));
        remainder = static_cast<std::int64_t>(half % (2 * un));
    }

    std::int64_t major = majorStart + majorStep * first;
    std::int64_t minor = minorStart + minorStep * minorOffset;
    for (std::int64_t i = first; i <= last; ++i) {
        ++FLastLineSteps;
        if (minor >= 0 && minor < minorLimit) {
            const int x = static_cast<int>(xMajor ? major : minor);
            const int y = static_cast<int>(xMajor ? minor : major);
            FSurface->RowInMemory(height - 1 - y)[x] = FPen16;
        }
        major += majorStep;
        remainder += 2 * m;
        if (remainder >= 2 * n) {
            remainder -= 2 * n;
            minor += minorStep;
        }
    }
}
