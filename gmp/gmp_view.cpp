// SPDX-License-Identifier: GPL-3.0-or-later
// The view component itself: construction, the two surfaces that follow the
// control's size, and the presentation path (Paint, ClearFrame,
// MergeOverlay, Flip).
#include <algorithm>
#include <cstring>

#include "gmp/colors.h"
#include "gmp/gmp.h"

TGMP::TGMP()
    : FSortKeys(std::make_unique<TDepthKey[]>(GMPMaxPolygons)),
      FSortMerge(std::make_unique<TDepthKey[]>(GMPMaxPolygons)),
      FRadixCounts(std::make_unique<std::uint32_t[]>(4 * 256))
{
    FBufHeight = 200;
    FBufWidth = 200;
    FCenterY = FBufHeight / 2;
    FCenterX = FBufWidth / 2;
    FOverlayDIB = std::make_unique<TDIB16bit>(FBufHeight, FBufWidth);
    FFocal = 700;
    LightStrength = 0.75f;
    FAmbient = 4;
    SetLight({100, -150, 50, 0}, {0, 0, 0, 0});
    FBackDIB = std::make_unique<TDIB16bit>(FBufHeight, FBufWidth);
    FBackCanvas.Bind(FBackDIB.get());
    ResizeSpanTables();
    BuildShadeTable();
}

TGMP::~TGMP() = default;

// The control's size changed. The height is capped at MaxHeight; both
// surfaces and the span tables are made anew at the new size (the surfaces'
// content is lost) and the background is painted.
void TGMP::Resize(int width, int height)
{
    // A surface needs at least one pixel; a collapsed control keeps one.
    FBufHeight = std::clamp(height, 1, MaxHeight);
    FBufWidth = std::max(width, 1);
    FCenterY = FBufHeight / 2;
    FCenterX = FBufWidth / 2;
    RecreateSurfaces();
    ResizeSpanTables();
    Paint();
}

// One entry per surface row, all rows empty. Only here, so drawing a frame
// allocates nothing.
void TGMP::ResizeSpanTables()
{
    const auto rows = static_cast<std::size_t>(FBufHeight);
    FSpanMin.assign(rows, EmptySpan);
    FSpanMax.assign(rows, 0);
    FSpanTex.assign(rows, {});
    FSpanTop = MaxHeight;
    FSpanBottom = -1;
}

void TGMP::SetSceneScale(double scale)
{
    FSceneScale = scale;
}

double TGMP::FitSceneScale(int width, int height)
{
    return std::min(static_cast<double>(width) / SceneWidth,
                    static_cast<double>(height) / SceneHeight);
}

void TGMP::RecreateSurfaces()
{
    FBackCanvas.Bind(nullptr);
    FBackDIB.reset();
    FOverlayDIB.reset();
    FBackDIB = std::make_unique<TDIB16bit>(FBufHeight, FBufWidth);
    FOverlayDIB = std::make_unique<TDIB16bit>(FBufHeight, FBufWidth);
    FBackCanvas.Bind(FBackDIB.get());
}

void TGMP::CopySettingsFrom(const TGMP &other)
{
    if (&other == this)
        return;
    Resize(other.FBufWidth, other.FBufHeight);
    LightStrength = other.LightStrength;
    RenderMode = other.RenderMode;
    FBackColor = other.FBackColor;
    FEnableForegroundBitmap = other.FEnableForegroundBitmap;
    FForegroundBitmap = other.FForegroundBitmap;
    FCamPos = other.FCamPos;
    FCamRot = other.FCamRot;
    FLightDir = other.FLightDir;
    FLightView = other.FLightView;
    FAmbient = other.FAmbient;
    FFocal = other.FFocal;
    FSceneScale = other.FSceneScale;
    FCenterX = other.FCenterX;
    FCenterY = other.FCenterY;
    std::memcpy(FShadeTable, other.FShadeTable, sizeof FShadeTable);
    std::memcpy(FTexture, other.FTexture, sizeof FTexture);
    // The overlay keeps what earlier Paints stretched into it; take its
    // pixels as they are rather than stretch the picture anew.
    const TDIB16bit &overlay = *other.FOverlayDIB;
    if (overlay.GetHeight() > 0)
        std::memcpy(FOverlayDIB->Bits(), overlay.Bits(),
                    static_cast<std::size_t>(overlay.GetStride()) * overlay.GetHeight());
}

void TGMP::SetBackColor(TColor color)
{
    FBackColor = color;
    Paint();
}

void TGMP::SetEnableForegroundBitmap(bool enable)
{
    FEnableForegroundBitmap = enable;
    Paint();
}

// Takes a copy; the overlay shows it from the next Paint on.
void TGMP::SetForegroundBitmap(const TPicture &picture)
{
    FForegroundBitmap = picture;
}

// Shows the background, the overlay and what BeforeFlip draws, but no
// objects: the next frame draws those again.
void TGMP::Paint()
{
    FBackDIB->Clear(ColorTo16(FBackColor));
    StretchForegroundIntoOverlay();
    Flip();
}

// Stretches the foreground picture over the whole overlay, nearest
// neighbour, into the overlay's own pixels. The overlay is not cleared
// first, and an empty picture (or one whose pixel array is short) draws
// nothing.
void TGMP::StretchForegroundIntoOverlay()
{
    const TPicture &pic = FForegroundBitmap;
    if (pic.Empty() || pic.Pixels.size() < static_cast<std::size_t>(pic.Width) *
                                               static_cast<std::size_t>(pic.Height))
        return;
    TDIB16bit &overlay = *FOverlayDIB;
    for (int top = 0; top < FBufHeight; ++top) {
        const long long srcRow = static_cast<long long>(top) * pic.Height / FBufHeight;
        const TColor *src = pic.Pixels.data() + srcRow * pic.Width;
        const int row = FBufHeight - 1 - top; // surface rows count from the bottom
        for (int x = 0; x < FBufWidth; ++x) {
            const long long srcCol = static_cast<long long>(x) * pic.Width / FBufWidth;
            overlay.SetPixel(x, row, ColorTo16(src[srcCol]));
        }
    }
}

void TGMP::ClearFrame()
{
    FBackDIB->Clear(ColorTo16(FBackColor));
}

// Copies every non-zero overlay pixel onto the back buffer; 0 (black) is
// transparent.
void TGMP::MergeOverlay()
{
    const TDIB16bit &overlay = *FOverlayDIB;
    TDIB16bit &back = *FBackDIB;
    const int width = std::min(overlay.GetWidth(), back.GetWidth());
    const int height = std::min(overlay.GetHeight(), back.GetHeight());
    for (int row = 0; row < height; ++row) {
        for (int x = 0; x < width; ++x) {
            const std::uint16_t pixel = overlay.GetPixel(x, row);
            if (pixel != 0)
                back.SetPixel(x, row, pixel);
        }
    }
}

// Ends a frame: overlay, BeforeFlip's drawing, then the finished back buffer
// goes to whoever shows it.
void TGMP::Flip()
{
    if (FEnableForegroundBitmap)
        MergeOverlay();
    if (BeforeFlip)
        BeforeFlip(FBackCanvas);
    if (Present)
        Present(*FBackDIB);
}

// --- Colours: the component's own shade table over the shared helpers ------

void TGMP::BuildShadeTable()
{
    ::BuildShadeTable(FShadeTable);
}

std::uint16_t TGMP::ApplyShade16(std::uint16_t color, int level) const
{
    return ::ApplyShade16(FShadeTable, color, level);
}

void TGMP::SetObjectColor(TGMPObject &Obj, TColor color)
{
    ::SetObjectColor(Obj, color);
}
