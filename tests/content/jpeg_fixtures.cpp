// SPDX-License-Identifier: GPL-3.0-or-later
#include "jpeg_fixtures.h"

// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include <QRandomGenerator>
#include <algorithm>
#include <cstdlib>

namespace {

// Builds small JPEG files in memory with libjpeg, and the plain test images and pixel measure that
// go with them. Each encoder fills in the image size, input components and colour space of a
// Compressor, calls jpeg_set_defaults and hands the rows to Write. That order matters: the
// defaults are derived from the input colour space, and they would overwrite the quality, sampling
// and progression that Write sets. The Compressor owns the library state and the output buffer,
// and cinfo points back into the same object, so it is used where it was made.
struct Compressor {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr error{};
    unsigned char* buffer = nullptr;
    unsigned long size = 0;

    Compressor() {
        // A fixture that libjpeg refuses is a broken test: its default
        // error exit ends the process with a message.
        cinfo.err = jpeg_std_error(&error);
        jpeg_create_compress(&cinfo);
        // The library gets the addresses of both fields, allocates the buffer itself and stores
        // the final pointer and length there when compression finishes.
        jpeg_mem_dest(&cinfo, &buffer, &size);
    }
    ~Compressor() {
        jpeg_destroy_compress(&cinfo);
        // jpeg_mem_dest leaves its malloc'ed buffer to the caller; jpeg_destroy_compress does not
        // free it.
        std::free(buffer);
    }

    // Writes `samples` (rows of width * components bytes) with the settings
    // already made.
    QByteArray Write(const std::vector<JSAMPLE>& samples, const JpegFixtureOptions& options) {
        jpeg_set_quality(&cinfo, options.quality, TRUE);
        // For colour pictures the defaults store chroma at half resolution. Factors of 1 for each
        // component keep one sample per pixel, so neighbouring 8 x 8 blocks do not share colour.
        for (int i = 0; i < cinfo.num_components; ++i) {
            cinfo.comp_info[i].h_samp_factor = 1;
            cinfo.comp_info[i].v_samp_factor = 1;
        }
        if (options.progressive) {
            jpeg_simple_progression(&cinfo);
        }
        jpeg_start_compress(&cinfo, TRUE);
        const size_t stride = size_t(cinfo.image_width) * cinfo.input_components;
        while (cinfo.next_scanline < cinfo.image_height) {
            // The library only reads the row, but its type is not const. jpeg_write_scanlines
            // advances next_scanline, which ends the loop.
            JSAMPROW row = const_cast<JSAMPLE*>(samples.data()) + stride * cinfo.next_scanline;
            jpeg_write_scanlines(&cinfo, &row, 1);
        }
        jpeg_finish_compress(&cinfo);
        // Copies the bytes, since the destructor frees the buffer. The size is valid only after
        // jpeg_finish_compress.
        return QByteArray(reinterpret_cast<const char*>(buffer), qsizetype(size));
    }
};

}  // namespace

QByteArray EncodeJpeg(const QImage& image, const JpegFixtureOptions& options) {
    const bool grey = image.format() == QImage::Format_Grayscale8;
    const QImage source = grey ? image : image.convertToFormat(QImage::Format_RGB888);
    Compressor c;
    c.cinfo.image_width = JDIMENSION(source.width());
    c.cinfo.image_height = JDIMENSION(source.height());
    c.cinfo.input_components = grey ? 1 : 3;
    c.cinfo.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&c.cinfo);
    std::vector<JSAMPLE> samples;
    for (int y = 0; y < source.height(); ++y) {
        const uchar* line = source.constScanLine(y);
        samples.insert(samples.end(), line, line + source.width() * c.cinfo.input_components);
    }
    return c.Write(samples, options);
}

QByteArray EncodeCmykJpeg(const std::vector<std::array<uchar, 4>>& colours) {
    const int width = int(colours.size()) * 8;
    Compressor c;
    c.cinfo.image_width = JDIMENSION(width);
    c.cinfo.image_height = 8;
    c.cinfo.input_components = 4;
    c.cinfo.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&c.cinfo);
    // Stores the four components as given instead of converting them to YCCK.
    jpeg_set_colorspace(&c.cinfo, JCS_CMYK);
    std::vector<JSAMPLE> samples;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < width; ++x) {
            // Columns 0 to 7 take colours[0], columns 8 to 15 take colours[1], and so on.
            const auto& colour = colours[size_t(x / 8)];
            samples.insert(samples.end(), colour.begin(), colour.end());
        }
    }
    return c.Write(samples, {});
}

QByteArray EncodeTwoComponentJpeg(int width, int height) {
    Compressor c;
    c.cinfo.image_width = JDIMENSION(width);
    c.cinfo.image_height = JDIMENSION(height);
    c.cinfo.input_components = 2;
    c.cinfo.in_color_space = JCS_UNKNOWN;
    jpeg_set_defaults(&c.cinfo);
    return c.Write(std::vector<JSAMPLE>(size_t(width) * height * 2, 128), {});
}

qsizetype FindMarker(const QByteArray& jpeg, uchar code) {
    const char marker[2] = {char(0xFF), char(code)};
    // The search starts at 2 to skip the start-of-image marker. It compares bytes and does not
    // walk the segments.
    return jpeg.indexOf(QByteArrayView(marker, 2), 2);
}

QImage NoiseImage(int width, int height) {
    QRandomGenerator random(20240601);
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.setPixel(x, y, 0xFF000000u | (random.generate() & 0xFFFFFFu));
        }
    }
    return image;
}

// With splitX = width and splitY = height every pixel gets `left`, which makes a picture of one
// colour.
QImage TwoColourImage(int width, int height, int splitX, int splitY, QRgb left, QRgb rest) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.setPixel(x, y, x < splitX && y < splitY ? left : rest);
        }
    }
    return image;
}

// The maximum, not the sum: (200, 30, 30) against (196, 33, 30) gives 4. Alpha is ignored.
int ChannelDistance(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}
