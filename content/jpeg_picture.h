// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A JPEG picture: the file's bytes, the facts of its header, and the image
// decoded from the bytes at the first draw.

#include <QImage>
#include <optional>

#include "content/graphic.h"
#include "content/jpeg_codec.h"

class JpegPicture final : public Graphic {
  public:
    // Keeps `bytes` and reads the header from them at once; empty bytes are
    // taken without a header, as a 0 x 0 picture.
    // Throws EJPEG "JPEG error #%d" with libjpeg's code: 53 for data that do
    // not start with FF D8, 51 for a header cut short before the image.
    void LoadFromBytes(const QByteArray& bytes) override;

    int Width() const override { return header_.width; }
    int Height() const override { return header_.height; }
    bool Grayscale() const { return header_.grayscale; }
    bool Progressive() const { return header_.progressive; }
    const QByteArray& Bytes() const { return bytes_; }

    // Draws the decoded image at its own size. The first call decodes the
    // kept bytes (see DecodeJpeg) into an image attached before decoding
    // starts, so the bytes are decoded once whatever happens: a failure is
    // thrown from that first call only, and later calls draw what was decoded.
    // Throws EJPEG "JPEG error #%d" (42 for an empty file) or EOutOfMemory
    // "Out of memory" for a picture over kMaxJpegPixels.
    void Draw(QPainter& painter, QPoint topLeft) override;

    // The decoded image: nullptr until the first draw; a null image when
    // decoding failed before the picture's size was known.
    const QImage* DecodedImage() const { return decoded_ ? &*decoded_ : nullptr; }

  private:
    QByteArray bytes_;
    JpegHeader header_;
    std::optional<QImage> decoded_;
};

// Whether the display shows at most 8 bits per pixel; then every JPEG picture
// is decoded to 236 colours. Set once at start-up, before any picture is drawn.
void SetLowColourDisplay(bool lowColour);
bool LowColourDisplay();
