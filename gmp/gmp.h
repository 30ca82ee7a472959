// SPDX-License-Identifier: GPL-3.0-or-later
// The software 3D view: owns a 16-bit back buffer and an overlay, runs the
// geometry pipeline on mesh objects, rasterises them and presents each
// finished frame. Plain C++; the Qt widget that shows the frames lives in
// app/gmpview.h.
//
// Frame protocol: ClearFrame, any number of DrawObject calls (later objects
// paint over earlier ones), then Flip.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "dib16/dib16.h"
#include "gmp/gmptypes.h"
#include "gmp/meshreader.h"

// Called by Flip with the back buffer's canvas, after the overlay is merged.
using TBeforeFlip = std::function<void(TCanvas16 &Canvas)>;

// Called by Flip with the finished back buffer: the platform's side of Blit.
using TPresent = std::function<void(const TDIB16bit &Frame)>;

// A picture for the foreground overlay, pixels top-down as TColor values.
struct TPicture
{
    int Width = 0;
    int Height = 0;
    std::vector<TColor> Pixels; // Width * Height, row 0 at the top
    bool Empty() const { return Width <= 0 || Height <= 0; }
};

class TGMP
{
public:
    // The tallest surface: the span tables take the surface's height, up to
    // this many rows.
    static constexpr int MaxHeight = 7680;
    // The picture the projection is made for: at scene scale 1 the scene
    // fills a view of this size.
    static constexpr int SceneWidth = 480;
    static constexpr int SceneHeight = 406;

    TGMP(); // 200 x 200, light from (100, -150, 50) towards the origin
    ~TGMP();
    TGMP(const TGMP &) = delete;
    TGMP &operator=(const TGMP &) = delete;

    // The control's size changed: caps the height at MaxHeight, recreates
    // both surfaces and the span tables, re-centres the projection and calls
    // Paint.
    void Resize(int width, int height);
    int Width() const { return FBufWidth; }
    int Height() const { return FBufHeight; }

    // Scene scale: the focal length is multiplied by it, so the scene is
    // drawn that many times larger around the view's centre (a view of
    // 480 s x 406 s at scale s shows what 480 x 406 shows at scale 1, with
    // s times the pixels each way). 1 by default; no repaint.
    double SceneScale() const { return FSceneScale; }
    void SetSceneScale(double scale);
    // The scene scale that fits the 480 x 406 scene into a view of the given
    // size: the smaller of the two ratios.
    static double FitSceneScale(int width, int height);

    // Takes over everything of `other` that decides how objects are drawn:
    // size, camera, light, shading, colours, render mode, foreground picture
    // and overlay. Not the hooks (BeforeFlip, Present) nor the back buffer.
    // A second view set up this way draws the same frames as `other`. Like
    // Resize, it repaints: the background is presented once.
    void CopySettingsFrom(const TGMP &other);

    // Properties
    float LightStrength = 0.75f;
    TRenderMode RenderMode = rmWireframe; // no setter: takes effect at the next DrawObject
    TBeforeFlip BeforeFlip;
    TPresent Present;

    TColor BackColor() const { return FBackColor; }
    void SetBackColor(TColor color); // repaints
    bool EnableForegroundBitmap() const { return FEnableForegroundBitmap; }
    void SetEnableForegroundBitmap(bool enable); // repaints
    const TPicture &ForegroundBitmap() const { return FForegroundBitmap; }
    void SetForegroundBitmap(const TPicture &picture); // no repaint

    // Presentation
    void Paint();
    void ClearFrame();
    void MergeOverlay();
    void Flip();

    // Geometry pipeline
    void ToWorld(TGMPObject &Obj);
    void ToView(TGMPObject &Obj);
    void LightObject(TGMPObject &Obj);
    void SortByDepth(TGMPObject &Obj);
    void SetLight(TGMPVector LightPos, TGMPVector Target);
    static void RotateObject(TGMPObject &Obj, float X, float Y, float Z, float Angle);
    static void RotateVector(TGMPVector &V, float X, float Y, float Z, float Angle);
    // RotateVector on `count` vectors, with one sine and cosine for all.
    static void RotateVectors(TGMPVector *V, int count, float X, float Y, float Z, float Angle);
    static void VecSub(const TGMPVector &A, const TGMPVector &B, TGMPVector &R);
    static void VecCross(const TGMPVector &A, const TGMPVector &B, TGMPVector &R);
    static void FaceNormal(const TGMPVector &A, const TGMPVector &B, const TGMPVector &C,
                           TGMPVector &N);
    static float VecLength(const TGMPVector &V);
    static float VecDot(const TGMPVector &A, const TGMPVector &B);

    // Colours
    static std::uint16_t ColorTo16(TColor color) { return ::ColorTo16(color); }
    void BuildShadeTable();
    std::uint16_t ApplyShade16(std::uint16_t color, int level) const;
    static void SetObjectColor(TGMPObject &Obj, TColor color);

    // Rasteriser
    void DrawObject(TGMPObject &Obj);

    // The stages of DrawObject. Only DrawObject is used by the program; the
    // stages are public so that tests can drive them one by one.
    struct TScreenPoint
    {
        std::int32_t x;
        std::int32_t y;
    };
    struct TTexCoord
    {
        std::int32_t u;
        std::int32_t v;
    };
    void ProjectEdge(float x1, float y1, float z1, float x2, float y2, float z2);
    void DrawLine(int x1, int y1, int x2, int y2);
    void WalkEdge(int x1, int y1, int x2, int y2);
    void TexEdge(const TGMPVector &A, const TGMPVector &B, TTexCoord texA, TTexCoord texB);
    void WalkTexEdge(TScreenPoint A, TScreenPoint B, TTexCoord texA, TTexCoord texB);
    void ClearSpans();
    void FillSpans();
    void HLine16(int row, int x1, int x2);

    // Projection of a view-space point (z < 0) to screen coordinates.
    int SpanColumn(float x, float z) const; // also the canvas column
    int SpanRow(float y, float z) const;    // surface row, counted from the bottom
    int CanvasRow(float y, float z) const;  // canvas row, counted from the top
    enum class TRowOrigin
    {
        Bottom,
        Top
    }; // span rows or canvas rows
    TScreenPoint ProjectPoint(const TGMPVector &v, TRowOrigin origin) const;

    // State (the implementation adds the rest: span tables, texture, ...)
    TGMPVector FCamPos{};
    TGMPVector FCamRot{};
    TGMPVector FLightDir{};
    TGMPVector FLightView{};
    std::int32_t FAmbient = 4;
    std::int32_t FFocal = 700;
    std::int32_t FCenterX = 0;
    std::int32_t FCenterY = 0;
    std::int32_t FBufWidth = 0;
    std::int32_t FBufHeight = 0;
    std::unique_ptr<TDIB16bit> FBackDIB;
    std::unique_ptr<TDIB16bit> FOverlayDIB;
    TCanvas16 FBackCanvas; // bound to FBackDIB, draws the wireframe lines

    // Span table of the polygon being scan-converted, one entry per surface
    // row. FSpanMin = EmptySpan marks an empty row. FSpanTex holds u, v at
    // the left end, then u, v at the right end.
    static constexpr std::int32_t EmptySpan = -16000;
    // Sized to the surface's height by Resize, never per frame.
    std::vector<std::int32_t> FSpanMin;
    std::vector<std::int32_t> FSpanMax;
    std::vector<std::array<std::int32_t, 4>> FSpanTex;
    std::uint16_t FFillColor16 = 0;     // colour of flat spans
    std::uint8_t FShadeLevel = 0;       // level of shaded texture spans
    std::uint16_t FTexture[128][128]{}; // [u][v]; nothing writes it, so all black
    std::int32_t FShadeTable[32][32]{}; // [channel value][level], see BuildShadeTable

private:
    void TurnLight();
    struct TShade
    {
        float Shade; // s, 0..31
        TColor Color;
        std::uint16_t Color16;
    };
    struct TObjectLight
    {
        TColor Color;
        bool Textured;
        bool AwayIsUnlit; // a polygon facing away from the light gets Unlit
        TShade Unlit;
    };
    TObjectLight LightFor(TColor color) const;
    float AddAmbient(float s) const;
    void LightPolygon(TGMPPolygon &p, const TObjectLight &light) const;
    static void Shade(TGMPPolygon &p, const TShade &shade, bool textured);
    void RunPipeline(TGMPObject &Obj, bool sorted);
    void DrawOutline(const TGMPPolygon &p);
    void DrawFlat(const TGMPPolygon &p);
    void DrawTextured(const TGMPPolygon &p);
    void RecreateSurfaces();
    void ResizeSpanTables();
    void StretchForegroundIntoOverlay();
    void MarkSpanRow(int row);
    void FlatSpanRow(int row);
    void TextureSpanRow(int row);

    // Rows a walker wrote since the last ClearSpans: ClearSpans and FillSpans
    // visit only these. Every row outside [FSpanTop, FSpanBottom] is empty.
    int FSpanTop = MaxHeight;
    int FSpanBottom = -1;

    // Scratch of SortByDepth, allocated once: the depth keys with the
    // position each polygon came from, a second array for them, and the
    // bucket counts of the radix sort.
    struct TDepthKey
    {
        float Depth;
        std::int32_t Index;
    };
    bool SetDepthKey(TGMPPolygon &p, int position);
    void OrderByDepthKeys(TGMPObject &Obj, bool anyNaN);
    TDepthKey *MergeSortKeys(TDepthKey *keys, TDepthKey *merged, int count);
    TDepthKey *RadixSortKeys(TDepthKey *keys, TDepthKey *spare, int count);
    static void MoveToOrder(TGMPPolygon *polygons, TDepthKey *order, int count);
    std::unique_ptr<TDepthKey[]> FSortKeys;
    std::unique_ptr<TDepthKey[]> FSortMerge;
    std::unique_ptr<std::uint32_t[]> FRadixCounts; // 4 passes of 256 buckets

    double FSceneScale = 1.0;
    TColor FBackColor = 0;
    bool FEnableForegroundBitmap = false;
    TPicture FForegroundBitmap;
};
