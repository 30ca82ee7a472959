// SPDX-License-Identifier: GPL-3.0-or-later
// 16-bit off-screen surface and the line-drawing canvas over it.
//
// Pixels are 5-5-5 words (bit 15 zero, red in bits 10..14, green 5..9,
// blue 0..4). Rows lie bottom-up in memory: row 0 is the bottom line of the
// picture. Each row is padded to a multiple of 4 bytes.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// A colour as 0x00BBGGRR, red in the low byte.
using TColor = std::uint32_t;

// Turns a TColor into a 5-5-5 pixel (each channel scaled to 0..31).
std::uint16_t ColorTo16(TColor color);

// A zero or negative width or height gives an empty 0 x 0 surface: it owns no
// memory, and Clear and Blit do nothing on it.
class TDIB16bit
{
public:
    // The pixel memory starts on a 16-byte boundary and is followed by this
    // many pixels outside the picture: a writer that stores whole aligned
    // 16-byte blocks, the first of them holding a pixel of the picture, may
    // run into them, as long as it stores back what it read there (the
    // rasteriser's short spans do).
    static constexpr int SlackPixels = 16;
    static constexpr std::size_t PixelAlignment = 16;

    // Note the order: height first, then width. Throws std::length_error
    // when a row would not fit a 32-bit stride.
    TDIB16bit(int height, int width);
    TDIB16bit(const TDIB16bit &) = delete;
    TDIB16bit &operator=(const TDIB16bit &) = delete;

    int GetWidth() const { return FWidth; }
    int GetHeight() const { return FHeight; }
    int GetStride() const { return FStride; } // bytes per row

    // No coordinate checks: callers clip (row 0 is the bottom line).
    std::uint16_t GetPixel(int col, int row) const { return Row(row)[col]; }
    void SetPixel(int col, int row, std::uint16_t value) { Row(row)[col] = value; }
    void Clear(std::uint16_t value);
    // Both ends included; nothing when x2 < x1. Inline: the rasteriser
    // calls it for every span, most of them a few pixels long.
    void HLine(int row, int x1, int x2, std::uint16_t value)
    {
        if (x2 >= x1)
            std::fill(Row(row) + x1, Row(row) + x2 + 1, value);
    }

    // First pixel of a row (0 = bottom line); the row must lie below the
    // height. Lets the rasteriser write runs without a lookup per pixel.
    std::uint16_t *Row(int row) { return FPixels.get() + FRowOffsets[row]; }
    const std::uint16_t *Row(int row) const { return FPixels.get() + FRowOffsets[row]; }

    // First pixel of any row below the height, computed from the stride
    // rather than looked up. Used where the whole memory is covered: Blit
    // and the canvas.
    std::uint16_t *RowInMemory(int row)
    {
        return FPixels.get() + static_cast<std::ptrdiff_t>(row) * (FStride / 2);
    }
    const std::uint16_t *RowInMemory(int row) const
    {
        return FPixels.get() + static_cast<std::ptrdiff_t>(row) * (FStride / 2);
    }

    // Start of the pixel memory (GetStride() * GetHeight() bytes).
    const std::uint8_t *Bits() const
    {
        return reinterpret_cast<const std::uint8_t *>(FPixels.get());
    }
    std::uint8_t *Bits() { return reinterpret_cast<std::uint8_t *>(FPixels.get()); }

    // Copies the whole surface as a top-down picture of the same pixels into
    // dst (row 0 of dst is the top line, i.e. surface row height - 1).
    void Blit(std::uint16_t *dst, int dstStrideBytes) const;

private:
    int FWidth = 0;
    int FHeight = 0;
    int FStride = 0;
    struct TAlignedDelete
    {
        void operator()(std::uint16_t *pixels) const;
    };
    // FStride / 2 * FHeight words, then the slack
    std::unique_ptr<std::uint16_t[], TAlignedDelete> FPixels;
    // Entry i is the offset in words of row i (i * FStride / 2), one entry
    // per row of the surface, made once when the surface is created.
    std::vector<std::ptrdiff_t> FRowOffsets;
};

// Pen drawing over a surface in top-down coordinates (y = 0 is the top
// line). LineTo draws a Bresenham line from the pen position to the target,
// leaving the target pixel itself undrawn, and moves the pen there; pixels
// outside the surface are skipped, never written.
class TCanvas16
{
public:
    explicit TCanvas16(TDIB16bit *surface = nullptr);
    void Bind(TDIB16bit *surface); // the canvas borrows the surface, never frees it
    TDIB16bit *Surface() const;

    void SetPenColor(TColor color);
    TColor PenColor() const;
    void MoveTo(int x, int y);
    void LineTo(int x, int y);

    // The pen position (top-down).
    int PenX() const { return FPenX; }
    int PenY() const { return FPenY; }

    // How many steps the last LineTo walked along the line's longer axis:
    // only those over the surface, however far the end points lie.
    std::int64_t LastLineSteps() const { return FLastLineSteps; }

private:
    void DrawClippedLine(int x0, int y0, int x1, int y1);

    TDIB16bit *FSurface = nullptr;
    TColor FPenColor = 0;
    std::uint16_t FPen16 = 0;
    int FPenX = 0;
    int FPenY = 0;
    std::int64_t FLastLineSteps = 0;
};
