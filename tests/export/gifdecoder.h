// SPDX-License-Identifier: GPL-3.0-or-later
// Reads a GIF back with giflib's own decoder (DGifSlurp) and plays it the
// way a viewer does: each image is drawn into its rectangle on the picture
// so far (transparent pixels left alone), the result is a frame, and the
// frame's disposal method then decides what the next one starts from.
#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QString>
#include <optional>

struct TDecodedGif
{
    QString Error; // empty when the file decoded
    QSize Screen;
    int GlobalColors = 0;         // entries of the global colour table (0: none)
    std::optional<int> LoopCount; // from the NETSCAPE2.0 extension
    QList<QImage> Frames;         // RGB32, the size of the screen
    QList<QRect> Rects;           // where each image lies on the screen
    QList<int> LocalColors;       // entries of each image's own table (0: none)
    QList<int> Delays;            // hundredths of a second
    QList<int> Disposals;
};

TDecodedGif DecodeGif(const QString &path);
