// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the JPEG picture: the header read at load, then the first draw,
// which decodes the kept bytes, into an image the size of the picture box.
//
// The input is the file's bytes. Its length picks the display: an odd length
// draws as on a display of at most 8 bits per pixel (every picture quantised
// to 236 colours). Trailing bytes after a JPEG's end are ignored, so the
// fuzzer can flip this freely.
// Checks for every input:
//   - no crash, and no failure but those of the program's Exception hierarchy;
//   - only the first draw may fail, a second one draws what was decoded;
//   - a decoded image has the size the header gave at load;
//   - a forged size fails before any large allocation (run with -rss_limit_mb).

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "calc/errors.h"
#include "content/jpeg_picture.h"

namespace {

// The picture box of the window.
constexpr int kBoxWidth = 273;
constexpr int kBoxHeight = 257;

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "\n*** %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Painting on a QImage needs no display, but the application object sets
    // up what the painter's text and image code expect.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "jpeg_picture_fuzzer";
    static char* argv[] = {name, nullptr};
    static QGuiApplication application(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    SetLowColourDisplay(size % 2 == 1);

    JpegPicture picture;
    try {
        picture.LoadFromBytes(bytes);
    } catch (const Exception&) {
        return 0;
    }

    QImage box(kBoxWidth, kBoxHeight, QImage::Format_RGB32);
    box.fill(Qt::magenta);
    {
        QPainter painter(&box);
        try {
            picture.Draw(painter, {});
        } catch (const Exception&) {
        }
        try {
            picture.Draw(painter, {});
        } catch (const Exception&) {
            Fail("a second draw failed again");
        }
    }

    const QImage* decoded = picture.DecodedImage();
    if (decoded == nullptr) {
        Fail("the first draw attached no decoded image");
    }
    if (!decoded->isNull() &&
        (decoded->width() != picture.Width() || decoded->height() != picture.Height())) {
        Fail("the decoded image's size differs from the header's");
    }
    return 0;
}
