// SPDX-License-Identifier: GPL-3.0-or-later
// Animated GIF from 15-bit frames, written one frame at a time.
//
//     TGifWriter gif;
//     gif.Begin("wave.gif");           // creates the temporary file
//     gif.AddFrame(frame);             // as often as needed
//     gif.Finish();                    // or Cancel(): nothing is left behind
//
// Each frame keeps its exact colours whenever they number 256 or fewer (every
// picture the 3D view draws); a frame with more is reduced to 256 by median
// cut. Only the rectangle that differs from the previous frame is stored.
// The animation plays a frame every FrameDelay hundredths of a second and
// loops for ever.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "export/safefile.h"

struct GifFileType;

// A 5-5-5 picture (bit 15 unused, red in bits 10..14, green 5..9, blue 0..4)
// read top row first: row y starts StrideBytes * y bytes after Pixels. A
// bottom-up surface is passed with Pixels at its top row and a negative stride.
struct TFrame16
{
    int Width = 0;
    int Height = 0;
    std::ptrdiff_t StrideBytes = 0;
    const std::uint16_t *Pixels = nullptr;

    const std::uint16_t *Line(int y) const
    {
        return reinterpret_cast<const std::uint16_t *>(
            reinterpret_cast<const std::uint8_t *>(Pixels) + StrideBytes * y);
    }
};

// A 5-bit channel widened to 8 bits the way image libraries do it (the top
// bits repeated below), so a GIF colour equals the same pixel saved as PNG.
constexpr std::uint8_t Widen5(unsigned channel)
{
    return static_cast<std::uint8_t>((channel << 3) | (channel >> 2));
}

class TGifWriter
{
public:
    // Hundredths of a second per frame. GIF counts delays in hundredths, and
    // 2 comes nearest to 60 frames a second (50 a second). Browsers play
    // delays of 2 and more as written; only 0 and 1 are slowed to 10.
    static constexpr int FrameDelay = 2;

    TGifWriter();
    TGifWriter(const TGifWriter &) = delete;
    TGifWriter &operator=(const TGifWriter &) = delete;
    ~TGifWriter(); // an unfinished file is cancelled

    // Starts a new animation for `path` (an earlier unfinished one is
    // cancelled). Fails when the temporary file cannot be created.
    bool Begin(const std::string &path);
    // Every frame must have the size of the first one.
    bool AddFrame(const TFrame16 &frame);
    // Completes the file and gives it its name.
    bool Finish();
    // Removes what was written; the target stays as it was.
    void Cancel();

    bool IsOpen() const { return FGif != nullptr; }
    int FrameCount() const { return FFrameCount; }
    // Why the last Begin, AddFrame or Finish failed.
    const TSaveFailure &Failure() const { return FFailure; }

private:
    struct TRect
    {
        int Left = 0;
        int Top = 0;
        int Width = 0;
        int Height = 0;
    };
    // A colour table and the index of each 15-bit colour in it (-1: absent).
    struct TPalette
    {
        std::vector<std::uint16_t> Colors;
        std::vector<std::int16_t> IndexOf;
    };

    static int WriteBytes(GifFileType *gif, const std::uint8_t *bytes, int count);

    bool StartScreen(const TFrame16 &first);
    TRect ChangedRect(const TFrame16 &frame) const;
    bool CollectColors(const TFrame16 &frame, const TRect &rect);
    bool InGlobalPalette() const;
    void BuildExactPalette(TPalette &palette);
    void IndexExact(const TFrame16 &frame, const TRect &rect, const TPalette &palette);
    bool IndexQuantised(const TFrame16 &frame, const TRect &rect, TPalette &palette);
    bool WriteImage(const TRect &rect, const TPalette *localPalette);
    void Remember(const TFrame16 &frame, const TRect &rect);
    bool EncoderFailed();
    bool Fail(TSaveFailure failure);
    void CloseEncoder();

    TSafeFile FFile;
    GifFileType *FGif = nullptr;
    TSaveFailure FFailure;
    int FWidth = 0;
    int FHeight = 0;
    int FFrameCount = 0;

    TPalette FGlobal; // the first frame's colours, in the screen descriptor
    TPalette FLocal;  // a frame's own colours when the global ones do not cover it
    std::vector<std::uint16_t> FColors;   // the distinct colours of the frame's rectangle
    std::vector<std::uint16_t> FPrevious; // the picture so far, Width x Height, top row first
    std::vector<std::uint8_t> FIndices;   // the rectangle as palette indices, row after row
    std::vector<std::uint8_t> FRed, FGreen, FBlue; // quantiser input, allocated on first use
};
