// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The libjpeg side of the JPEG picture: reading a header and decoding the
// kept bytes. Plain functions that report instead of throwing, because
// libjpeg leaves its errors by longjmp; JpegPicture turns the reports into
// exceptions.

#include <QByteArray>

class QImage;

struct JpegHeader {
    int width = 0;
    int height = 0;
    bool grayscale = false;  // one colour component
    bool progressive = false;
};

// What a run reports: kJpegOk, libjpeg's message code of a fatal error
// (42 no data at all, 53 no start-of-image marker, ...), or kJpegTooLarge.
inline constexpr int kJpegOk = 0;
inline constexpr int kJpegTooLarge = -1;

// The largest picture we decode, in pixels: room for a 8192 x 4096 photo,
// while a forged header cannot make us ask for gigabytes.
inline constexpr long long kMaxJpegPixels = 1LL << 25;

// Reads all markers up to the first scan.
int ReadJpegHeader(const QByteArray& bytes, JpegHeader* header) noexcept;

// Decodes `bytes` from their start into `*target`. Colour pictures give
// RGB32 (the 8-bit channels with an opaque fourth byte); greyscale pictures,
// and every picture when `quantizeAll`, give Indexed8 with at most 236
// colours from libjpeg's quantisation; CMYK and YCCK give RGB32 with red =
// c1 * k / 255 and so on. `*target` is sized and cleared once the header is
// read, so a fatal error later leaves the rows decoded before it.
// kJpegTooLarge: over kMaxJpegPixels or no memory for the image; `*target`
// then stays as it was.
int DecodeJpeg(const QByteArray& bytes, bool quantizeAll, QImage* target) noexcept;
