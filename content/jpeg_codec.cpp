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

// The messages name libjpeg's codes as release 6b numbers them.
static_assert(JPEG_LIB_VERSION == 62);
static_assert(JERR_INPUT_EMPTY == 42 && JERR_NO_SOI == 53);

namespace {

// libjpeg reads the data at most this many bytes at a time.
constexpr size_t kChunkSize = 4096;
// Colours of a quantised picture: a 256-colour palette less the 20 that the
// desktop keeps for itself.
constexpr int kQuantizedColours = 236;

const JOCTET kEndOfImage[2] = {0xFF, JPEG_EOI};

struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

struct MemorySource {
    jpeg_source_mgr pub;
    const JOCTET* data;
    size_t size;
    size_t position;
    bool startOfData;
};

// Everything between setjmp and the longjmp of a libjpeg error lives in a
// Session: plain C data, nothing with a destructor.
struct Session {
    jpeg_decompress_struct cinfo;
    ErrorManager error;
    MemorySource source;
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

void InitSource(j_decompress_ptr cinfo) {
    reinterpret_cast<MemorySource*>(cinfo->src)->startOfData = true;
}

boolean FillInputBuffer(j_decompress_ptr cinfo) {
    auto* source = reinterpret_cast<MemorySource*>(cinfo->src);
    const size_t count = std::min(kChunkSize, source->size - source->position);
    if (count == 0) {
        if (source->startOfData) {
            ERREXIT(cinfo, JERR_INPUT_EMPTY);
        }
        // Data cut short: an end-of-image marker lets libjpeg finish what it
        // has, filling in the rest.
        WARNMS(cinfo, JWRN_JPEG_EOF);
        source->pub.next_input_byte = kEndOfImage;
        source->pub.bytes_in_buffer = sizeof kEndOfImage;
    } else {
        source->pub.next_input_byte = source->data + source->position;
        source->pub.bytes_in_buffer = count;
        source->position += count;
    }
    source->startOfData = false;
    return TRUE;
}

void SkipInputData(j_decompress_ptr cinfo, long count) {
    if (count <= 0) {
        return;
    }
    jpeg_source_mgr* source = cinfo->src;
    while (count > static_cast<long>(source->bytes_in_buffer)) {
        count -= static_cast<long>(source->bytes_in_buffer);
        FillInputBuffer(cinfo);
    }
    source->next_input_byte += count;
    source->bytes_in_buffer -= count;
}

void TermSource(j_decompress_ptr) {}

// Before setjmp: nothing here can fail.
void Prepare(Session* s) {
    s->cinfo.err = jpeg_std_error(&s->error.pub);
    s->error.pub.error_exit = ErrorExit;
    s->error.pub.emit_message = EmitMessage;
    s->error.pub.output_message = OutputMessage;
}

// After jpeg_create_decompress, which clears the source pointer.
void AttachSource(Session* s, const QByteArray& bytes) {
    MemorySource& source = s->source;
    source.pub.init_source = InitSource;
    source.pub.fill_input_buffer = FillInputBuffer;
    source.pub.skip_input_data = SkipInputData;
    source.pub.resync_to_restart = jpeg_resync_to_restart;
    source.pub.term_source = TermSource;
    source.pub.next_input_byte = nullptr;
    source.pub.bytes_in_buffer = 0;
    source.data = reinterpret_cast<const JOCTET*>(bytes.constData());
    source.size = static_cast<size_t>(bytes.size());
    source.position = 0;
    source.startOfData = true;
    s->cinfo.src = &source.pub;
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

    // libjpeg's defaults already give full scale, smoothing of block edges,
    // its accurate transform and fancy upsampling; they stay as they are.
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
