// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the seed inputs of the three fuzz targets into OUT/number_text,
// OUT/lesson_text and OUT/jpeg_picture: one small file per case, each named
// after what it shows. Usage: make_seeds OUT
//
// The JPEG seeds come from libjpeg's own compressor, so every kind of file the
// decoder takes (baseline, progressive, greyscale, CMYK, YCCK, restart
// markers, arithmetic coding) is there from the start, plus files cut short.

// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

void Write(const fs::path& folder, const std::string& name, const std::string& bytes) {
    std::ofstream(folder / name, std::ios::binary) << bytes;
}

// Number texts: a mode byte (bit 0 the ',' separator, bit 1 UTF-16LE), then
// the text.

std::string Utf16Le(std::string_view ascii) {
    std::string out;
    for (char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}

void NumberSeeds(const fs::path& folder) {
    // Written with ',', one text between two '|'; the '.' seed of each swaps
    // the two separators.
    const std::string table =
        "|10|  7  |+5|-5|00012|2,5|,5|5,|,|-,|-0|2,5e-2|1e3|1E3|1e|1e+|1e-|1e0000000005|,e5|1e500|"
        "1e4932|-1e4932|1e4933|1e5000|1e-400|1e-4999|9999999999999999999|18446744073709551615|"
        "18446744073709551616|0,1|123456789,123456789e27|0,000000000000000000000000001e-27|"
        "1,79769313486231580793e308|4,94065645841247E-324|2,4703282292062327e-324|"
        "1,18973149535723E4932|3,36210314311209E-4932|999999999999999,5|1000000000000005|"
        "0,30000000000000004|1,5E-7|-2,5E-10|"
        "abc|0x10|1,2,3|\t5|- 5|1 000|++5|5-|1e5 5|1ee5|5e,5|| |+|-|e5|E|";
    std::vector<std::string> texts;
    for (std::size_t begin = 1, end; (end = table.find('|', begin)) != std::string::npos;
         begin = end + 1) {
        texts.push_back(table.substr(begin, end - begin));
    }
    // Long digit runs: every digit counts, beyond the 19 that fit exactly.
    texts.push_back("1" + std::string(308, '0'));
    texts.push_back("2" + std::string(308, '0'));
    texts.push_back(std::string(30, '9') + "," + std::string(30, '9') + "e-60");
    int n = 0;
    for (const std::string& comma : texts) {
        std::string point = comma;
        for (char& c : point) {
            c = c == ',' ? '.' : c == '.' ? ',' : c;
        }
        const std::string id = std::to_string(n++);
        Write(folder, "comma_utf8_" + id, "\x01"s + comma);
        Write(folder, "point_utf8_" + id, "\x00"s + point);
        Write(folder, "comma_utf16_" + id, "\x03"s + Utf16Le(comma));
    }
    // Characters whose low byte is a digit, separator or sign: only whole
    // 16-bit characters may compare equal.
    Write(folder, "utf16_lookalikes",
          "\x03"s +
              "1\x01"
              "2\x01"
              ",\x01"
              "5\x00"
              "\xFF\x0F"s);
    // Each caller's floating-point mode (bits 2 and 3) on a rounding case.
    for (int mode = 1; mode < 4; ++mode) {
        Write(folder, "caller_mode_" + std::to_string(mode),
              std::string(1, static_cast<char>(1 | mode << 2)) + "0,1e-4000");
    }
}

// Lesson texts: every byte-order mark with every mix of line breaks.

std::string Utf16(std::string_view ascii, bool bigEndian) {
    std::string out;
    for (char c : ascii) {
        out += bigEndian ? "\0"s + c : c + "\0"s;
    }
    return out;
}

void LessonSeeds(const fs::path& folder) {
    const std::vector<std::pair<std::string, std::string>> breaks = {
        {"crlf", "a\r\nb\r\n"}, {"lf", "a\nb\n"},        {"cr", "a\rb\r"},
        {"lfcr", "a\n\rb"},     {"crcrlf", "a\r\r\nb"},  {"mixed", "\r\na\rb\nc\n\r\r"},
        {"nul", "a\0b\r\n"s},   {"tabs", "\ta  \r\n\t"},
    };
    for (const auto& [name, text] : breaks) {
        Write(folder, "ansi_" + name, text);
        Write(folder, "utf8_" + name, "\xEF\xBB\xBF" + text);
        Write(folder, "utf16le_" + name, "\xFF\xFE" + Utf16(text, false));
        Write(folder, "utf16be_" + name, "\xFE\xFF" + Utf16(text, true));
    }
    // "Délka strany" in UTF-8 and in Windows-1250, and some code page bytes
    // Windows-1250 leaves undefined.
    Write(folder, "utf8_czech",
          "\xEF\xBB\xBF"
          "D\xC3\xA9lka \xC5\x99\r\n");
    Write(folder, "ansi_czech", "D\xE9lka \xF8\r\n\x8A\x9E\x81\x83\x88\x90\x98");
    Write(folder, "utf8_invalid",
          "\xEF\xBB\xBF"
          "abc\xFF\r\n");
    Write(folder, "utf8_cut_sequence",
          "\xEF\xBB\xBF"
          "ab\xC5");
    Write(folder, "utf8_second_mark",
          "\xEF\xBB\xBF\xEF\xBB\xBF"
          "a");
    Write(folder, "utf8_surrogate",
          "\xEF\xBB\xBF"
          "\xED\xA0\x80");
    Write(folder, "utf8_overlong",
          "\xEF\xBB\xBF"
          "\xC0\x8A");
    Write(folder, "utf16le_odd",
          "\xFF\xFE"
          "a\0\r\0\n"s);
    Write(folder, "utf16le_surrogates",
          "\xFF\xFE"
          "\x00\xD8\r\0\x00\xDC\n\0"s);
    Write(folder, "utf32le", "\xFF\xFE\0\0a\0\0\0"s);
    Write(folder, "empty", "");
    for (const std::string mark : {"\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF", "\xEF\xBB", "\xFF"}) {
        Write(folder,
              "mark_only_" + std::to_string(mark.size()) + "_" +
                  std::to_string(static_cast<unsigned char>(mark[0])),
              mark);
    }
}

// JPEG pictures.

struct Compression {
    J_COLOR_SPACE input = JCS_RGB;
    int components = 3;
    J_COLOR_SPACE stored = JCS_YCbCr;
    int width = 40, height = 24;
    bool progressive = false;
    bool fullChroma = false;  // 4:4:4 instead of libjpeg's 4:2:0
    bool arithmetic = false;
    bool optimize = false;
    int restartRows = 0;
    int quality = 75;
};

// A gradient with a sharp edge: small, but with work for every stage.
std::vector<JSAMPLE> Samples(const Compression& c) {
    std::vector<JSAMPLE> samples;
    for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) {
            for (int k = 0; k < c.components; ++k) {
                const int edge = x > c.width / 2 ? 120 : 0;
                samples.push_back(static_cast<JSAMPLE>((x * 7 + y * 5 + k * 60 + edge) & 0xFF));
            }
        }
    }
    return samples;
}

[[noreturn]] void CompressorError(j_common_ptr cinfo) {
    char message[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, message);
    std::cerr << "make_seeds: libjpeg: " << message << '\n';
    std::exit(1);
}

std::string Compress(const Compression& c) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr error{};
    cinfo.err = jpeg_std_error(&error);
    error.error_exit = CompressorError;
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(c.width);
    cinfo.image_height = static_cast<JDIMENSION>(c.height);
    cinfo.input_components = c.components;
    cinfo.in_color_space = c.input;
    jpeg_set_defaults(&cinfo);
    jpeg_set_colorspace(&cinfo, c.stored);
    jpeg_set_quality(&cinfo, c.quality, TRUE);
    if (c.fullChroma) {
        for (int i = 0; i < cinfo.num_components; ++i) {
            cinfo.comp_info[i].h_samp_factor = 1;
            cinfo.comp_info[i].v_samp_factor = 1;
        }
    }
    cinfo.arith_code = c.arithmetic ? TRUE : FALSE;
    cinfo.optimize_coding = c.optimize ? TRUE : FALSE;
    cinfo.restart_in_rows = c.restartRows;
    if (c.progressive) {
        jpeg_simple_progression(&cinfo);
    }
    jpeg_start_compress(&cinfo, TRUE);
    const std::vector<JSAMPLE> samples = Samples(c);
    const std::size_t stride = static_cast<std::size_t>(c.width) * c.components;
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPLE*>(samples.data()) + stride * cinfo.next_scanline;
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    std::string bytes(reinterpret_cast<const char*>(buffer), size);
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return bytes;
}

void JpegSeeds(const fs::path& folder) {
    const Compression grey{.input = JCS_GRAYSCALE, .components = 1, .stored = JCS_GRAYSCALE};
    const Compression cmyk{.input = JCS_CMYK, .components = 4, .stored = JCS_CMYK};
    const std::vector<std::pair<std::string, Compression>> kinds = {
        {"baseline", {}},
        {"baseline_444", {.fullChroma = true}},
        {"progressive", {.progressive = true}},
        {"optimized", {.optimize = true}},
        {"restart_markers", {.restartRows = 1}},
        {"arithmetic", {.arithmetic = true}},
        {"arithmetic_progressive", {.progressive = true, .arithmetic = true}},
        {"odd_size", {.width = 17, .height = 9}},
        {"one_pixel", {.width = 1, .height = 1}},
        {"stored_rgb", {.stored = JCS_RGB}},
        {"greyscale", grey},
        {"greyscale_progressive",
         [&] {
             Compression c = grey;
             c.progressive = true;
             return c;
         }()},
        {"cmyk", cmyk},
        {"ycck",
         [&] {
             Compression c = cmyk;
             c.stored = JCS_YCCK;
             return c;
         }()},
        {"two_components", {.input = JCS_UNKNOWN, .components = 2, .stored = JCS_UNKNOWN}},
    };
    for (const auto& [name, compression] : kinds) {
        const std::string jpeg = Compress(compression);
        // An even length draws as on a colour display, an odd one quantised;
        // bytes after the end of the image are ignored.
        const std::string even = jpeg.size() % 2 == 0 ? jpeg : jpeg + '\0';
        Write(folder, name, even);
        Write(folder, name + "_low_colour", even + '\0');
        Write(folder, name + "_cut_in_data", jpeg.substr(0, jpeg.size() * 2 / 3));
    }
    const std::string baseline = Compress({});
    // A forged size of 65535 x 65535: the decoder must refuse it before it
    // allocates anything of that size.
    std::string forged = baseline;
    const std::size_t frame = forged.find("\xFF\xC0");
    forged.replace(frame + 5, 4, "\xFF\xFF\xFF\xFF");
    Write(folder, "forged_size", forged);
    Write(folder, "cut_in_header", baseline.substr(0, baseline.find("\xFF\xDA") + 4));
    Write(folder, "cut_after_soi", baseline.substr(0, 2));
    Write(folder, "no_jpeg", "GIF89a");
    Write(folder, "empty", "");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_seeds OUT\n";
        return 2;
    }
    const fs::path out = argv[1];
    const std::pair<const char*, void (*)(const fs::path&)> targets[] = {
        {"number_text", NumberSeeds}, {"lesson_text", LessonSeeds}, {"jpeg_picture", JpegSeeds}};
    for (const auto& [name, make] : targets) {
        fs::create_directories(out / name);
        make(out / name);
    }
    return 0;
}
