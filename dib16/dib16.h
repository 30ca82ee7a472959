// 16-bit off-screen surface and the line-drawing canvas over it.
//
// Pixels are 5-5-5 words (bit 15 zero, red in bits 10..14, green 5..9,
// blue 0..4). Rows lie bottom-up in memory: row 0 is the bottom line of the
// picture. Each row is padded to a multiple of 4 bytes.
#pragma once

#include <cstdint>
#include <memory>

// A colour as 0x00BBGGRR, red in the low byte.
using TColor = std::uint32_t;

// Turns a TColor into a 5-5-5 pixel (each channel scaled to 0..31).
std::uint16_t ColorTo16(TColor color);

class TDIB16bit
{
public:
    // The row table always has this many entries, whatever the height.
    static constexpr int MaxRows = 801;

    // Note the order: height first, then width.
    TDIB16bit(int height, int width);
    TDIB16bit(const TDIB16bit &) = delete;
    TDIB16bit &operator=(const TDIB16bit &) = delete;

    int GetWidth() const;
    int GetHeight() const;
    int GetStride() const; // bytes per row

    std::uint16_t GetPixel(int col, int row) const;
    void SetPixel(int col, int row, std::uint16_t value);
    void Clear(std::uint16_t value);
    void HLine(int row, int x1, int x2, std::uint16_t value);

    // Start of the pixel memory (GetStride() * GetHeight() bytes).
    const std::uint8_t *Bits() const;
    std::uint8_t *Bits();

    // Copies the whole surface as a top-down picture of the same pixels into
    // dst (row 0 of dst is the top line, i.e. surface row height - 1).
    void Blit(std::uint16_t *dst, int dstStrideBytes) const;

private:
    // (declared by the implementation)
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

private:
    // (declared by the implementation)
};
