// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// JPEG files made at test time with libjpeg's own compressor, so that each
// test states exactly what kind of file it feeds in.

#include <QByteArray>
#include <QImage>
#include <array>
#include <vector>

struct JpegFixtureOptions {
    bool progressive = false;
    int quality = 100;
};

// Format_Grayscale8 gives a one-component picture; anything else is written as
// colour with every component at full resolution (no chroma subsampling), so
// that flat 8 x 8 blocks come back almost exactly.
QByteArray EncodeJpeg(const QImage& image, const JpegFixtureOptions& options = {});

// A CMYK picture of 8 x 8 blocks side by side, block i in colours[i]
// (c1, c2, c3, k as stored).
QByteArray EncodeCmykJpeg(const std::vector<std::array<uchar, 4>>& colours);

// A picture of two components of unknown colour space.
QByteArray EncodeTwoComponentJpeg(int width, int height);

// Offset of the first marker FF `code` (0xC0 start of frame, 0xDA start of
// scan, 0xD9 end of image) after the start-of-image marker; -1 if none.
qsizetype FindMarker(const QByteArray& jpeg, uchar code);

// A picture of random colours, the same on every run: costly to compress,
// so its data spread evenly over the file.
QImage NoiseImage(int width, int height);
// A picture in two flat colours: `left` for x < splitX and y < splitY,
// `rest` elsewhere.
QImage TwoColourImage(int width, int height, int splitX, int splitY, QRgb left, QRgb rest);

// Largest difference of one colour channel between two pixels.
int ChannelDistance(QRgb a, QRgb b);
