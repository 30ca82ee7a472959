// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/gifwriter.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <gif_lib.h>

namespace {

constexpr int ColorSpace = 1 << 15; // every 5-5-5 colour
constexpr int MaxColors = 256;      // the largest GIF colour table
constexpr int MaxSide = 65535;      // GIF stores sizes in 16 bits

GifColorType ToGifColor(std::uint16_t pixel)
{
    return {Widen5((pixel >> 10) & 31), Widen5((pixel >> 5) & 31), Widen5(pixel & 31)};
}

// A GIF colour table has a power-of-two size, at least 2; unused entries
// stay black.
struct TGifColorTable
{
    GifColorType Colors[MaxColors] = {};
    ColorMapObject Map = {};

    explicit TGifColorTable(const std::vector<std::uint16_t> &colors)
    {
        std::transform(colors.begin(), colors.end(), Colors, ToGifColor);
        const int bits = std::max(1, GifBitSize(static_cast<int>(colors.size())));
        Map.ColorCount = 1 << bits;
        Map.BitsPerPixel = bits;
        Map.SortFlag = false;
        Map.Colors = Colors;
    }
};

// The NETSCAPE2.0 application extension with a loop count of 0: play for ever.
bool PutLoopForever(GifFileType *gif)
{
    static const std::uint8_t application[] = {'N', 'E', 'T', 'S', 'C', 'A',
                                               'P', 'E', '2', '.', '0'};
    static const std::uint8_t loop[] = {1, 0, 0}; // sub-block 1, count 0 (little-endian)
    return EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
           EGifPutExtensionBlock(gif, sizeof application, application) == GIF_OK &&
           EGifPutExtensionBlock(gif, sizeof loop, loop) == GIF_OK &&
           EGifPutExtensionTrailer(gif) == GIF_OK;
}

// Each frame is left in place (it covers only what changed), then the next
// one comes after the frame delay.
bool PutFrameControl(GifFileType *gif, int delay)
{
    GraphicsControlBlock control = {};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    control.DelayTime = delay;
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType bytes[4];
    const size_t size = EGifGCBToExtension(&control, bytes);
    return EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(size), bytes) == GIF_OK;
}

} // namespace

TGifWriter::TGifWriter()
{
    FGlobal.Colors.reserve(MaxColors + 1);
    FLocal.Colors.reserve(MaxColors + 1);
    FColors.reserve(MaxColors + 1);
    FGlobal.IndexOf.assign(ColorSpace, -1);
    FLocal.IndexOf.assign(ColorSpace, -1);
}

TGifWriter::~TGifWriter()
{
    Cancel();
}

bool TGifWriter::Begin(const std::string &path)
{
    Cancel();
    FFailure = {};
    FFrameCount = 0;
    FWidth = 0;
    FHeight = 0;
    for (std::uint16_t color : FGlobal.Colors) {
        FGlobal.IndexOf[color] = -1;
    }
    FGlobal.Colors.clear();

    if (!FFile.Open(path)) {
        return Fail(FFile.Failure());
    }
    int error = 0;
    FGif = EGifOpen(this, WriteBytes, &error);
    if (!FGif) {
        FFile.Discard();
        return Fail({TSaveStep::Encode, error == E_GIF_ERR_NOT_ENOUGH_MEM ? ENOMEM : 0});
    }
    // Frame delays and the loop need the 1989 version of the format.
    EGifSetGifVersion(FGif, true);
    return true;
}

bool TGifWriter::AddFrame(const TFrame16 &frame)
{
    if (!FGif) {
        return false;
    }
    const bool first = FFrameCount == 0;
    if (first ? (frame.Width < 1 || frame.Height < 1 || frame.Width > MaxSide ||
                 frame.Height > MaxSide)
              : (frame.Width != FWidth || frame.Height != FHeight)) {
        return Fail({TSaveStep::FrameSize, 0});
    }

    const TRect rect = first ? TRect{0, 0, frame.Width, frame.Height} : ChangedRect(frame);
    const bool exact = CollectColors(frame, rect);
    const TPalette *local = nullptr;
    if (first) {
        // The first frame's colours become the global table, which the
        // following frames use as long as it holds all of their colours.
        FWidth = frame.Width;
        FHeight = frame.Height;
        if (exact) {
            BuildExactPalette(FGlobal);
            IndexExact(frame, rect, FGlobal);
        } else if (!IndexQuantised(frame, rect, FGlobal)) {
            return false;
        }
        if (!StartScreen(frame)) {
            return false;
        }
    } else if (exact && InGlobalPalette()) {
        IndexExact(frame, rect, FGlobal);
    } else {
        local = &FLocal;
        if (exact) {
            BuildExactPalette(FLocal);
            IndexExact(frame, rect, FLocal);
        } else if (!IndexQuantised(frame, rect, FLocal)) {
            return false;
        }
    }

    const bool written = WriteImage(rect, local);
    if (local) {
        for (std::uint16_t color : FLocal.Colors) {
            FLocal.IndexOf[color] = -1;
        }
        FLocal.Colors.clear();
    }
    if (!written) {
        return false;
    }
    Remember(frame, rect);
    ++FFrameCount;
    return true;
}

bool TGifWriter::Finish()
{
    if (!FGif) {
        return false;
    }
    if (FFrameCount == 0) {
        return Fail({TSaveStep::NoFrames, 0});
    }
    // Closing the encoder writes the trailer through WriteBytes; a failed
    // write there is kept by the file and reported by Commit.
    CloseEncoder();
    if (!FFile.Commit()) {
        return Fail(FFile.Failure());
    }
    return true;
}

void TGifWriter::Cancel()
{
    FFile.Discard();
    CloseEncoder();
}

// ---------------------------------------------------------------------------
// Encoding

int TGifWriter::WriteBytes(GifFileType *gif, const std::uint8_t *bytes, int count)
{
    auto *self = static_cast<TGifWriter *>(gif->UserData);
    return self->FFile.Write(bytes, static_cast<std::size_t>(count)) ? count : 0;
}

// Header, logical screen with the global colour table, and the loop.
bool TGifWriter::StartScreen(const TFrame16 &first)
{
    const TGifColorTable table(FGlobal.Colors);
    if (EGifPutScreenDesc(FGif, first.Width, first.Height, 8, 0, &table.Map) != GIF_OK ||
        !PutLoopForever(FGif)) {
        return EncoderFailed();
    }
    return true;
}

bool TGifWriter::WriteImage(const TRect &rect, const TPalette *localPalette)
{
    if (!PutFrameControl(FGif, FrameDelay)) {
        return EncoderFailed();
    }
    int status = GIF_OK;
    if (localPalette) {
        const TGifColorTable table(localPalette->Colors);
        status =
            EGifPutImageDesc(FGif, rect.Left, rect.Top, rect.Width, rect.Height, false, &table.Map);
    } else {
        // giflib keeps a copy of the previous image's own table and, when
        // the next image has none, drops it without freeing it.
        if (FGif->Image.ColorMap) {
            GifFreeMapObject(FGif->Image.ColorMap);
            FGif->Image.ColorMap = nullptr;
        }
        status =
            EGifPutImageDesc(FGif, rect.Left, rect.Top, rect.Width, rect.Height, false, nullptr);
    }
    for (int y = 0; y < rect.Height && status == GIF_OK; ++y) {
        status = EGifPutLine(FGif, FIndices.data() + static_cast<std::size_t>(y) * rect.Width,
                             rect.Width);
    }
    return status == GIF_OK || EncoderFailed();
}

// The smallest rectangle holding every pixel that differs from the picture
// so far. An unchanged frame still needs an image in the file to keep its
// place in time: it stores one pixel, unchanged.
TGifWriter::TRect TGifWriter::ChangedRect(const TFrame16 &frame) const
{
    const std::size_t rowBytes = static_cast<std::size_t>(FWidth) * sizeof(std::uint16_t);
    auto previous = [this](int y) {
        return FPrevious.data() + static_cast<std::size_t>(y) * FWidth;
    };
    auto rowChanged = [&](int y) { return std::memcmp(frame.Line(y), previous(y), rowBytes) != 0; };

    int top = 0;
    while (top < FHeight && !rowChanged(top)) {
        ++top;
    }
    if (top == FHeight) {
        return {0, 0, 1, 1};
    }
    int bottom = FHeight - 1;
    while (!rowChanged(bottom)) {
        --bottom;
    }
    int left = FWidth;
    int right = -1;
    for (int y = top; y <= bottom; ++y) {
        const std::uint16_t *now = frame.Line(y);
        const std::uint16_t *before = previous(y);
        for (int x = 0; x < left; ++x) {
            if (now[x] != before[x]) {
                left = x;
                break;
            }
        }
        for (int x = FWidth - 1; x > right; --x) {
            if (now[x] != before[x]) {
                right = x;
                break;
            }
        }
    }
    return {left, top, right - left + 1, bottom - top + 1};
}

// Gathers the distinct colours of the rectangle into FColors, using FLocal's
// index as the "seen" mark. Returns false, and stops looking, as soon as
// there are more than a GIF table holds.
bool TGifWriter::CollectColors(const TFrame16 &frame, const TRect &rect)
{
    FColors.clear();
    bool fits = true;
    for (int y = rect.Top; y < rect.Top + rect.Height && fits; ++y) {
        const std::uint16_t *line = frame.Line(y);
        for (int x = rect.Left; x < rect.Left + rect.Width; ++x) {
            const std::uint16_t color = line[x] & 0x7FFF;
            if (FLocal.IndexOf[color] < 0) {
                FLocal.IndexOf[color] = 0;
                FColors.push_back(color);
                if (FColors.size() > MaxColors) {
                    fits = false;
                    break;
                }
            }
        }
    }
    for (std::uint16_t color : FColors) {
        FLocal.IndexOf[color] = -1;
    }
    return fits;
}

bool TGifWriter::InGlobalPalette() const
{
    return std::all_of(FColors.begin(), FColors.end(),
                       [this](std::uint16_t color) { return FGlobal.IndexOf[color] >= 0; });
}

// The collected colours, in ascending order, become the palette.
void TGifWriter::BuildExactPalette(TPalette &palette)
{
    palette.Colors = FColors;
    std::sort(palette.Colors.begin(), palette.Colors.end());
    for (std::size_t i = 0; i < palette.Colors.size(); ++i) {
        palette.IndexOf[palette.Colors[i]] = static_cast<std::int16_t>(i);
    }
}

void TGifWriter::IndexExact(const TFrame16 &frame, const TRect &rect, const TPalette &palette)
{
    FIndices.resize(static_cast<std::size_t>(FWidth) * FHeight);
    std::uint8_t *out = FIndices.data();
    for (int y = rect.Top; y < rect.Top + rect.Height; ++y) {
        const std::uint16_t *line = frame.Line(y);
        for (int x = rect.Left; x < rect.Left + rect.Width; ++x) {
            *out++ = static_cast<std::uint8_t>(palette.IndexOf[line[x] & 0x7FFF]);
        }
    }
}

// More than 256 colours: median cut (giflib's quantiser, which works on 5
// bits a channel, just what the frames have). No dithering. The palette
// keeps no index: its colours are approximations, not the frame's own.
bool TGifWriter::IndexQuantised(const TFrame16 &frame, const TRect &rect, TPalette &palette)
{
    const std::size_t area = static_cast<std::size_t>(FWidth) * FHeight;
    FRed.resize(area);
    FGreen.resize(area);
    FBlue.resize(area);
    FIndices.resize(area);
    std::size_t i = 0;
    for (int y = rect.Top; y < rect.Top + rect.Height; ++y) {
        const std::uint16_t *line = frame.Line(y);
        for (int x = rect.Left; x < rect.Left + rect.Width; ++x, ++i) {
            const GifColorType color = ToGifColor(line[x]);
            FRed[i] = color.Red;
            FGreen[i] = color.Green;
            FBlue[i] = color.Blue;
        }
    }
    int count = MaxColors;
    GifColorType colors[MaxColors] = {};
    if (GifQuantizeBuffer(static_cast<unsigned>(rect.Width), static_cast<unsigned>(rect.Height),
                          &count, FRed.data(), FGreen.data(), FBlue.data(), FIndices.data(),
                          colors) != GIF_OK) {
        return Fail({TSaveStep::Encode, ENOMEM});
    }
    // Back to 5-5-5 for the table: the quantiser's colours are 5-bit values
    // shifted up, so nothing is lost.
    palette.Colors.clear();
    for (int c = 0; c < count; ++c) {
        palette.Colors.push_back(static_cast<std::uint16_t>(
            (colors[c].Red >> 3) << 10 | (colors[c].Green >> 3) << 5 | colors[c].Blue >> 3));
    }
    return true;
}

// The picture so far becomes the frame: what the next rectangle is measured
// against.
void TGifWriter::Remember(const TFrame16 &frame, const TRect &rect)
{
    FPrevious.resize(static_cast<std::size_t>(FWidth) * FHeight);
    for (int y = rect.Top; y < rect.Top + rect.Height; ++y) {
        std::memcpy(FPrevious.data() + static_cast<std::size_t>(y) * FWidth + rect.Left,
                    frame.Line(y) + rect.Left, static_cast<std::size_t>(rect.Width) * 2);
    }
}

// ---------------------------------------------------------------------------
// Failures

// An encoder call failed: either the file refused the bytes (the file knows
// why) or the encoder itself gave up.
bool TGifWriter::EncoderFailed()
{
    TSaveFailure failure = FFile.Failure();
    if (!failure) {
        failure = {TSaveStep::Encode, FGif && FGif->Error == E_GIF_ERR_NOT_ENOUGH_MEM ? ENOMEM : 0};
    }
    return Fail(failure);
}

// Records the failure and removes the temporary file: the file is closed
// before the encoder, so the trailer that closing writes goes nowhere.
bool TGifWriter::Fail(TSaveFailure failure)
{
    FFailure = failure;
    Cancel();
    return false;
}

void TGifWriter::CloseEncoder()
{
    if (FGif) {
        int error = 0;
        EGifCloseFile(FGif, &error);
        FGif = nullptr;
    }
}
