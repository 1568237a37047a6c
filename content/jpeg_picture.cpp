// SPDX-License-Identifier: GPL-3.0-or-later
#include "content/jpeg_picture.h"

#include <QPainter>

#include "content/content_errors.h"

namespace {

bool lowColourDisplay = false;

// Callers rule out kJpegOk first; it would be thrown as error #0.
[[noreturn]] void RaiseJpegFailure(int status) {
    if (status == kJpegTooLarge) {
        throw OutOfMemory();
    }
    throw EJPEG(QStringLiteral("JPEG error #%1").arg(status).toStdU16String());
}

}  // namespace

void SetLowColourDisplay(bool lowColour) {
    lowColourDisplay = lowColour;
}

bool LowColourDisplay() {
    return lowColourDisplay;
}

void JpegPicture::LoadFromBytes(const QByteArray& bytes) {
    bytes_ = bytes;
    // Without this return ReadJpegHeader would report code 42 and loading would throw.
    if (bytes_.isEmpty()) {
        return;
    }
    const int status = ReadJpegHeader(bytes_, &header_);
    if (status != kJpegOk) {
        RaiseJpegFailure(status);
    }
}

void JpegPicture::Draw(QPainter& painter, QPoint topLeft) {
    if (!decoded_) {
        decoded_.emplace();
        // The display setting counts only here; changing it later leaves a decoded picture as it
        // is.
        const int status = DecodeJpeg(bytes_, lowColourDisplay, &*decoded_);
        if (status != kJpegOk) {
            RaiseJpegFailure(status);
        }
    }
    // After a failed decode, later calls come straight here; a null image draws nothing.
    painter.drawImage(topLeft, *decoded_);
}
