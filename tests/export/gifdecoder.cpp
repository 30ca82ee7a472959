// SPDX-License-Identifier: GPL-3.0-or-later
#include "gifdecoder.h"

#include <QFile>
#include <cstring>
#include <gif_lib.h>

namespace {

// The NETSCAPE2.0 block: an application block naming it, then a sub-block
// 1 with the loop count (little-endian).
std::optional<int> LoopCountIn(const ExtensionBlock *blocks, int count)
{
    // Each name block is tested with the block after it, so the last one is never taken as a name;
    // with zero or one block the body does not run and the result is nullopt.
    for (int i = 0; i + 1 < count; ++i) {
        const ExtensionBlock &name = blocks[i];
        const ExtensionBlock &data = blocks[i + 1];
        if (name.Function == APPLICATION_EXT_FUNC_CODE && name.ByteCount == 11 &&
            std::memcmp(name.Bytes, "NETSCAPE2.0", 11) == 0 &&
            data.Function == CONTINUE_EXT_FUNC_CODE && data.ByteCount == 3 && data.Bytes[0] == 1) {
            // The low byte comes first: data bytes 1, 0x2C, 0x01 give 0x2C | 0x01 << 8 = 300. A
            // stored count of 0 is returned as 0, which callers can tell apart from nullopt.
            return data.Bytes[1] | data.Bytes[2] << 8;
        }
    }
    return std::nullopt;
}

// Paints one image over what the canvas already holds. Transparent pixels are skipped rather than
// cleared, so earlier frames show through, and pixels past the right or bottom edge are dropped.
// NO_TRANSPARENT_COLOR is -1, which no raster byte can equal.
void DrawImage(const SavedImage &image, const ColorMapObject *colors, int transparent,
               QImage &canvas)
{
    const GifImageDesc &desc = image.ImageDesc;
    for (int y = 0; y < desc.Height; ++y) {
        for (int x = 0; x < desc.Width; ++x) {
            const int index = image.RasterBits[y * desc.Width + x];
            const int cx = desc.Left + x;
            const int cy = desc.Top + y;
            if (index == transparent || cx >= canvas.width() || cy >= canvas.height()) {
                continue;
            }
            // An index beyond the table is drawn black instead of reading past the end of Colors.
            const GifColorType c =
                index < colors->ColorCount ? colors->Colors[index] : GifColorType{0, 0, 0};
            canvas.setPixel(cx, cy, qRgb(c.Red, c.Green, c.Blue));
        }
    }
}

} // namespace

// Callers must look at Error first. If opening or decoding fails, nothing else is filled in; if an
// image has no colour table, the frames before it stay in the lists.
TDecodedGif DecodeGif(const QString &path)
{
    TDecodedGif result;
    int error = 0;
    GifFileType *gif = DGifOpenFileName(QFile::encodeName(path).constData(), &error);
    if (!gif) {
        result.Error = QString("cannot open: %1").arg(GifErrorString(error));
        return result;
    }
    if (DGifSlurp(gif) != GIF_OK) {
        // The error code lives in gif, so it has to be read before DGifCloseFile releases the
        // structure.
        result.Error = QString("cannot decode: %1").arg(GifErrorString(gif->Error));
        DGifCloseFile(gif, &error);
        return result;
    }

    result.Screen = QSize(gif->SWidth, gif->SHeight);
    result.GlobalColors = gif->SColorMap ? gif->SColorMap->ColorCount : 0;
    // Black stands in when there is no global table or the index lies outside it. The same colour
    // fills the first canvas and later clears the rectangles disposed to background.
    const QRgb background = [gif] {
        if (!gif->SColorMap || gif->SBackGroundColor >= gif->SColorMap->ColorCount)
            return qRgb(0, 0, 0);
        const GifColorType c = gif->SColorMap->Colors[gif->SBackGroundColor];
        return qRgb(c.Red, c.Green, c.Blue);
    }();
    QImage canvas(result.Screen, QImage::Format_RGB32);
    canvas.fill(background);

    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage &image = gif->SavedImages[i];
        // The first count found is kept. The test asks whether the optional holds a value, so a
        // found 0 also ends the search.
        if (!result.LoopCount)
            result.LoopCount = LoopCountIn(image.ExtensionBlocks, image.ExtensionBlockCount);
        // An image without a graphics control block leaves these defaults as they are: no delay,
        // no transparency, disposal unspecified.
        GraphicsControlBlock control = {DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
        DGifSavedExtensionToGCB(gif, i, &control);
        const ColorMapObject *colors =
            image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
        if (!colors) {
            result.Error = QString("image %1 has no colour table").arg(i);
            break;
        }
        const GifImageDesc &desc = image.ImageDesc;
        const QRect rect(desc.Left, desc.Top, desc.Width, desc.Height);

        // Taken before drawing, because DISPOSE_PREVIOUS has to bring back the picture without
        // this image.
        const QImage before = canvas.copy();
        DrawImage(image, colors, control.TransparentColor, canvas);
        // The frame is stored before disposal, which only affects what the next image is drawn on.
        result.Frames << canvas.copy();
        result.Rects << rect;
        result.LocalColors << (desc.ColorMap ? desc.ColorMap->ColorCount : 0);
        result.Delays << control.DelayTime;
        result.Disposals << control.DisposalMode;

        if (control.DisposalMode == DISPOSE_BACKGROUND) {
            // QRect's bottom() and right() are inclusive (top + height - 1), hence <=. The second
            // test keeps the clearing inside the canvas.
            for (int y = rect.top(); y <= rect.bottom() && y < canvas.height(); ++y)
                for (int x = rect.left(); x <= rect.right() && x < canvas.width(); ++x)
                    canvas.setPixel(x, y, background);
        } else if (control.DisposalMode == DISPOSE_PREVIOUS) {
            canvas = before;
        }
    }
    // Also reached through the break above, so the handle is released in that case too.
    DGifCloseFile(gif, &error);
    return result;
}
