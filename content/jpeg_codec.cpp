// SPDX-License-Identifier: GPL-3.0-or-later
#include "content/jpeg_codec.h"

// jpeglib.h needs the declarations of <cstdio> first.
// clang-format off
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include <QImage>
#include <algorithm>
#include <cstring>
#include <limits>

// The messages name libjpeg's codes as release 6b numbers them.
static_assert(JPEG_LIB_VERSION == 62);
static_assert(JERR_INPUT_EMPTY == 42 && JERR_NO_SOI == 53);

namespace {

// Colours of a quantised picture: a 256-colour palette less the 20 that the
// desktop keeps for itself.
constexpr int kQuantizedColours = 236;

struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

// Everything between setjmp and the longjmp of a libjpeg error lives in a
// Session: plain C data, nothing with a destructor.
struct Session {
    jpeg_decompress_struct cinfo;
    ErrorManager error;
    // The target image's rows once it exists, so that the rows a fatal
    // error leaves undecoded can be cleared.
    uchar* bits;
    qsizetype stride;
    int rows;
};

// Clears the rows from the first one not decoded to the end.
void ClearUndecodedRows(Session* s) {
    if (s->bits == nullptr) {
        return;
    }
    const int decoded = static_cast<int>(s->cinfo.output_scanline);
    std::memset(s->bits + s->stride * decoded, 0,
                static_cast<size_t>(s->stride) * (s->rows - decoded));
}

[[noreturn]] void ErrorExit(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

// Warnings and trace messages are dropped.
void EmitMessage(j_common_ptr, int) {}
void OutputMessage(j_common_ptr) {}

// Before setjmp: nothing here can fail.
void Prepare(Session* s) {
    s->cinfo.err = jpeg_std_error(&s->error.pub);
    s->error.pub.error_exit = ErrorExit;
    s->error.pub.emit_message = EmitMessage;
    s->error.pub.output_message = OutputMessage;
}

// After jpeg_create_decompress, and after setjmp: libjpeg's memory source
// fails with code 42 (JERR_INPUT_EMPTY) when there are no bytes at all. Bytes
// cut short read on as if an end-of-image marker followed, so libjpeg
// finishes what it has and fills in the rest. A size beyond what libjpeg's
// count holds (4 GiB on Windows) reads as cut short there.
void AttachSource(Session* s, const QByteArray& bytes) {
    const auto size = static_cast<unsigned long>(std::min<unsigned long long>(
        static_cast<unsigned long long>(bytes.size()), std::numeric_limits<unsigned long>::max()));
    jpeg_mem_src(&s->cinfo, reinterpret_cast<const unsigned char*>(bytes.constData()), size);
}

int Finish(Session* s, int status) {
    jpeg_destroy_decompress(&s->cinfo);
    return status;
}

enum class Layout { Rgb, Cmyk, Indexed };

struct Rows {
    uchar* bits;
    qsizetype stride;
};

int CmykToRgb(int c, int k) {
    return c * k / 255;
}

// Makes the target image; a function of its own so that no QImage is alive
// in the frame that libjpeg may longjmp back to.
bool AllocateImage(QImage* target, const jpeg_decompress_struct& cinfo, Layout layout,
                   Rows* rows) noexcept {
    try {
        const int width = static_cast<int>(cinfo.output_width);
        const int height = static_cast<int>(cinfo.output_height);
        const QImage::Format format =
            layout == Layout::Indexed ? QImage::Format_Indexed8 : QImage::Format_RGB32;
        QImage image(width, height, format);
        if (image.isNull()) {
            return false;
        }
        if (layout == Layout::Indexed) {
            QList<QRgb> colours;
            for (int i = 0; i < cinfo.actual_number_of_colors; ++i) {
                const auto component = [&](int c) { return int(cinfo.colormap[c][i]); };
                switch (cinfo.out_color_components) {
                    case 1:
                        colours.append(qRgb(component(0), component(0), component(0)));
                        break;
                    case 4:
                        colours.append(qRgb(CmykToRgb(component(0), component(3)),
                                            CmykToRgb(component(1), component(3)),
                                            CmykToRgb(component(2), component(3))));
                        break;
                    default:
                        colours.append(qRgb(component(0), component(1), component(2)));
                        break;
                }
            }
            image.setColorTable(colours);
        }
        *target = std::move(image);
        rows->bits = target->bits();
        rows->stride = target->bytesPerLine();
        return true;
    } catch (...) {
        return false;
    }
}

void ConvertCmykRow(const JSAMPLE* cmyk, uchar* line, JDIMENSION width) {
    auto* pixel = reinterpret_cast<QRgb*>(line);
    for (JDIMENSION x = 0; x < width; ++x, cmyk += 4) {
        pixel[x] = qRgb(CmykToRgb(cmyk[0], cmyk[3]), CmykToRgb(cmyk[1], cmyk[3]),
                        CmykToRgb(cmyk[2], cmyk[3]));
    }
}

}  // namespace

int ReadJpegHeader(const QByteArray& bytes, JpegHeader* header) noexcept {
    Session session{};
    Session* const s = &session;
    Prepare(s);
    if (setjmp(s->error.jump)) {
        return Finish(s, s->error.pub.msg_code);
    }
    jpeg_create_decompress(&s->cinfo);
    AttachSource(s, bytes);
    jpeg_read_header(&s->cinfo, TRUE);
    header->width = static_cast<int>(s->cinfo.image_width);
    header->height = static_cast<int>(s->cinfo.image_height);
    header->grayscale = s->cinfo.num_components == 1;
    header->progressive = s->cinfo.progressive_mode;
    return Finish(s, kJpegOk);
}

int DecodeJpeg(const QByteArray& bytes, bool quantizeAll, QImage* target) noexcept {
    Session session{};
    Session* const s = &session;
    Prepare(s);
    if (setjmp(s->error.jump)) {
        ClearUndecodedRows(s);
        return Finish(s, s->error.pub.msg_code);
    }
    j_decompress_ptr cinfo = &s->cinfo;
    jpeg_create_decompress(cinfo);
    AttachSource(s, bytes);
    jpeg_read_header(cinfo, TRUE);
    if (static_cast<long long>(cinfo->image_width) * cinfo->image_height > kMaxJpegPixels) {
        return Finish(s, kJpegTooLarge);
    }

    // Full scale and smoothing of block edges, set here although libjpeg's
    // defaults give them, so that the picture never depends on those
    // defaults; its transform and upsampling stay libjpeg's own.
    cinfo->scale_num = 1;
    cinfo->scale_denom = 1;
    cinfo->do_block_smoothing = TRUE;
    Layout layout = Layout::Rgb;
    switch (cinfo->out_color_space) {
        case JCS_GRAYSCALE:
            layout = Layout::Indexed;
            break;
        case JCS_RGB:
            layout = Layout::Rgb;
            break;
        case JCS_CMYK:
            layout = Layout::Cmyk;
            break;
        default:
            ERREXIT(cinfo, JERR_CONVERSION_NOTIMPL);
    }
    if (quantizeAll) {
        layout = Layout::Indexed;
    }
    if (layout == Layout::Rgb) {
        // The same 8-bit channels, as 32-bit words with an opaque fourth
        // byte: the layout the screen is drawn in, so drawing needs no
        // conversion.
        cinfo->out_color_space = JCS_EXT_BGRX;
    }
    if (layout == Layout::Indexed) {
        cinfo->quantize_colors = TRUE;
        cinfo->desired_number_of_colors = kQuantizedColours;
    }

    jpeg_start_decompress(cinfo);
    Rows rows{};
    if (!AllocateImage(target, *cinfo, layout, &rows)) {
        return Finish(s, kJpegTooLarge);
    }
    s->bits = rows.bits;
    s->stride = rows.stride;
    s->rows = static_cast<int>(cinfo->output_height);
    JSAMPARRAY cmykRow = nullptr;
    if (layout == Layout::Cmyk) {
        cmykRow = (*cinfo->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE,
                                              cinfo->output_width * 4, 1);
    }
    while (cinfo->output_scanline < cinfo->output_height) {
        uchar* line = rows.bits + rows.stride * cinfo->output_scanline;
        if (cmykRow != nullptr) {
            jpeg_read_scanlines(cinfo, cmykRow, 1);
            ConvertCmykRow(cmykRow[0], line, cinfo->output_width);
        } else {
            JSAMPROW row = line;
            jpeg_read_scanlines(cinfo, &row, 1);
        }
    }
    jpeg_finish_decompress(cinfo);
    return Finish(s, kJpegOk);
}
