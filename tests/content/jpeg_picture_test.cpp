// SPDX-License-Identifier: GPL-3.0-or-later
#include "content/jpeg_picture.h"

#include <gtest/gtest.h>

#include "content/content_errors.h"
#include "drawing.h"
#include "jpeg_fixtures.h"

namespace {

// Four flat quadrants on 8 x 8 block borders: decoded almost exactly.
QImage Quadrants() {
    // 48 x 32 pixels are 6 x 4 blocks, and the borders at x = 24 and y = 16 are multiples of 8, so
    // no block mixes two colours.
    QImage image(48, 32, QImage::Format_RGB32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 48; ++x) {
            image.setPixel(
                x, y,
                x < 24 ? (y < 16 ? 0xFFC81E1E : 0xFF1EC81E) : (y < 16 ? 0xFF1E1EC8 : 0xFFF0F0F0));
        }
    }
    return image;
}

// An error in loading leaves through this function, so it suits only input whose header is
// expected to load.
std::unique_ptr<JpegPicture> Loaded(const QByteArray& bytes) {
    auto picture = std::make_unique<JpegPicture>();
    picture->LoadFromBytes(bytes);
    return picture;
}

// The box has the size the header declares, so picture and box can be compared pixel by pixel.
// Errors raised by Draw reach the caller.
QImage Drawn(JpegPicture& picture) {
    QImage box = EmptyBox(picture.Width(), picture.Height());
    PaintInto(box, [&](QPainter& painter) { picture.Draw(painter, {}); });
    return box;
}

// The largest channel difference over all pixels of two images of one size.
int ImageDistance(const QImage& a, const QImage& b) {
    // Walks the size of `a`, so `b` must be at least as large. 0 means equal colours; the tests
    // allow a few steps because JPEG rounds even at quality 100.
    int distance = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            distance = std::max(distance, ChannelDistance(a.pixel(x, y), b.pixel(x, y)));
        }
    }
    return distance;
}

// Catches E and types derived from it; any other exception passes through and fails the test. "no
// error" matches none of the expected messages, so a missing exception shows up in the comparison.
template <typename E>
std::string ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const E& error) {
        return error.what();
    }
    return "no error";
}

// Keeps the process-wide switch on for one scope. The destructor turns it off even when an ASSERT
// leaves the test early, so later tests see true colour again.
class LowColourDisplay {
  public:
    LowColourDisplay() { SetLowColourDisplay(true); }
    ~LowColourDisplay() { SetLowColourDisplay(false); }
};

struct ColourCase {
    const char* name;
    bool progressive;
};

class ColourPictureTest : public ::testing::TestWithParam<ColourCase> {};

TEST_P(ColourPictureTest, ReadsTheHeaderAtLoadAndDecodesAtTheFirstDraw) {
    const QImage source = Quadrants();
    auto picture = Loaded(EncodeJpeg(source, {.progressive = GetParam().progressive}));
    EXPECT_EQ(picture->Width(), 48);
    EXPECT_EQ(picture->Height(), 32);
    EXPECT_FALSE(picture->Grayscale());
    EXPECT_EQ(picture->Progressive(), GetParam().progressive);
    EXPECT_EQ(picture->DecodedImage(), nullptr);

    const QImage box = Drawn(*picture);
    // ASSERT, because the next check dereferences the pointer.
    ASSERT_NE(picture->DecodedImage(), nullptr);
    // True colour: 8-bit channels in the screen's 32-bit layout, no palette.
    EXPECT_EQ(picture->DecodedImage()->format(), QImage::Format_RGB32);
    // A progressive picture is complete too, not a coarse first pass.
    EXPECT_LE(ImageDistance(box, source), 4);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ColourPictureTest,
                         ::testing::Values(ColourCase{"baseline", false},
                                           ColourCase{"progressive", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(JpegPicture, GreyscaleHasAtMost236Levels) {
    // Each column holds one of the 256 grey values, so all of them are in the input.
    QImage ramp(256, 16, QImage::Format_Grayscale8);
    for (int y = 0; y < ramp.height(); ++y) {
        for (int x = 0; x < ramp.width(); ++x) {
            ramp.scanLine(y)[x] = uchar(x);
        }
    }
    // Format_Grayscale8 makes EncodeJpeg write one component, which is what Grayscale() is
    // expected to report.
    auto picture = Loaded(EncodeJpeg(ramp));
    EXPECT_TRUE(picture->Grayscale());

    const QImage box = Drawn(*picture);
    const QImage& decoded = *picture->DecodedImage();
    EXPECT_EQ(decoded.format(), QImage::Format_Indexed8);
    EXPECT_LE(decoded.colorCount(), 236);
    for (const QRgb colour : decoded.colorTable()) {
        EXPECT_TRUE(qRed(colour) == qGreen(colour) && qGreen(colour) == qBlue(colour));
    }
    EXPECT_LE(DistinctColours(box).size(), 236u);
    // 256 greys cannot fit into 236 entries unchanged, so some neighbours must share one. Evenly
    // spread entries would lie 255 / 235, about 1.09, apart, well within the limit of 3.
    EXPECT_LE(ImageDistance(box, ramp.convertToFormat(QImage::Format_RGB32)), 3);
}

struct CmykCase {
    std::array<uchar, 4> cmyk;
    QRgb rgb;
};

TEST(JpegPicture, CmykBecomesRgbByDroppingRemainders) {
    const std::vector<CmykCase> cases = {
        {{200, 100, 50, 128}, qRgb(100, 50, 25)},
        // 200 * 200 / 255 = 156.9: the remainder is dropped, not rounded.
        {{200, 200, 200, 200}, qRgb(156, 156, 156)},
        {{255, 0, 128, 255}, qRgb(255, 0, 128)},
        {{255, 255, 255, 0}, qRgb(0, 0, 0)},
    };
    std::vector<std::array<uchar, 4>> colours;
    for (const CmykCase& c : cases) {
        colours.push_back(c.cmyk);
    }
    auto picture = Loaded(EncodeCmykJpeg(colours));
    const QImage box = Drawn(*picture);
    EXPECT_EQ(picture->DecodedImage()->format(), QImage::Format_RGB32);
    for (size_t i = 0; i < cases.size(); ++i) {
        // Reads one pixel inside each block; block 2 is read at x = 19. Exact equality can be
        // asked for because a flat block at quality 100 is stored as a single average with a
        // quantiser step of 1, so its samples come back unchanged.
        EXPECT_EQ(box.pixel(int(i) * 8 + 3, 4), cases[i].rgb) << "block " << i;
    }
}

TEST(JpegPicture, LowColourDisplayGetsEveryPictureIn236Colours) {
    // Has to live until after the draws, because the first draw is what decodes the picture.
    const LowColourDisplay display;
    auto quadrants = Loaded(EncodeJpeg(Quadrants()));
    EXPECT_LE(ImageDistance(Drawn(*quadrants), Quadrants()), 8);
    EXPECT_EQ(quadrants->DecodedImage()->format(), QImage::Format_Indexed8);

    // 4096 random pixels hold far more than 236 colours, so here the limit is really needed; the
    // quadrants have only four.
    auto noise = Loaded(EncodeJpeg(NoiseImage(64, 64)));
    const QImage box = Drawn(*noise);
    EXPECT_LE(noise->DecodedImage()->colorCount(), 236);
    EXPECT_LE(DistinctColours(box).size(), 236u);
}

TEST(JpegPicture, DataCutShortIsShownWithoutError) {
    const QByteArray whole = EncodeJpeg(NoiseImage(64, 64));
    auto complete = Loaded(whole);
    const QImage expected = Drawn(*complete);

    // Half of the file still holds the whole header, so loading succeeds and only picture data are
    // lost.
    auto cut = Loaded(whole.left(whole.size() / 2));
    QImage box;
    EXPECT_NO_THROW(box = Drawn(*cut));
    ASSERT_EQ(box.size(), QSize(64, 64));
    // The first row of blocks has all its data; the last one has none and
    // is filled in by libjpeg.
    EXPECT_EQ(box.copy(0, 0, 64, 8), expected.copy(0, 0, 64, 8));
    // The last block row must differ, or the cut would not have reached the picture data and the
    // test would prove nothing.
    EXPECT_NE(box.copy(0, 56, 64, 8), expected.copy(0, 56, 64, 8));
}

TEST(JpegPicture, HeaderCutShortFailsAtLoad) {
    const QByteArray whole = EncodeJpeg(Quadrants());
    const qsizetype startOfScan = FindMarker(whole, 0xDA);
    ASSERT_GT(startOfScan, 0);
    // Starts at 1 because an empty input loads without error. The longest cut ends just before the
    // start-of-scan marker, and each round uses a new JpegPicture, so nothing carries over.
    for (qsizetype length = 1; length <= startOfScan; ++length) {
        const std::string error =
            ErrorOf<EJPEG>([&] { JpegPicture().LoadFromBytes(whole.left(length)); });
        // rfind with position 0 tests for a prefix: the error number depends on where the cut
        // falls, the wording before it does not.
        EXPECT_EQ(error.rfind("JPEG error #", 0), 0u) << "cut after " << length << ": " << error;
    }
    // Every marker complete, but no image follows: without a frame
    // (JERR_NO_IMAGE), or with a frame and no scan (JERR_SOF_NO_SOS).
    const qsizetype startOfFrame = FindMarker(whole, 0xC0);
    EXPECT_EQ(ErrorOf<EJPEG>([&] { JpegPicture().LoadFromBytes(whole.left(startOfFrame)); }),
              "JPEG error #51");
    EXPECT_EQ(ErrorOf<EJPEG>([&] { JpegPicture().LoadFromBytes(whole.left(startOfScan)); }),
              "JPEG error #59");
}

TEST(JpegPicture, DataThatAreNoJpegFailAtLoad) {
    EXPECT_EQ(ErrorOf<EJPEG>([] { JpegPicture().LoadFromBytes("GIF89a\x01\0\x01\0"); }),
              "JPEG error #53");
    // A lone FF is the first half of a start-of-image marker, yet it is reported like foreign
    // data.
    EXPECT_EQ(ErrorOf<EJPEG>([] { JpegPicture().LoadFromBytes("\xFF"); }), "JPEG error #53");
}

TEST(JpegPicture, EmptyFileFailsAtTheFirstDrawOnly) {
    auto picture = Loaded(QByteArray());
    EXPECT_EQ(picture->Width(), 0);
    EXPECT_EQ(picture->Height(), 0);

    // A fixed box, since one made from the picture's size of 0 x 0 would have no pixels to check.
    QImage box = EmptyBox(20, 20);
    EXPECT_EQ(ErrorOf<EJPEG>([&] { PaintInto(box, [&](QPainter& p) { picture->Draw(p, {}); }); }),
              "JPEG error #42");
    // The second draw is silent and leaves the background, so a window that repaints does not
    // report the same error again.
    EXPECT_NO_THROW(PaintInto(box, [&](QPainter& p) { picture->Draw(p, {}); }));
    EXPECT_EQ(box, EmptyBox(20, 20));
}

TEST(JpegPicture, ErrorBehindTheRowsKeepsThemAndIsRaisedOnce) {
    // A second start-of-frame where the end-of-image marker was: libjpeg
    // stops at it after the last row.
    QByteArray bytes = EncodeJpeg(Quadrants());
    const qsizetype frame = FindMarker(bytes, 0xC0);
    // The length field is big-endian and counts itself but not the two marker bytes, hence the 2.
    // With three components it reads 17, so 19 bytes are copied.
    const int frameLength = 2 + (uchar(bytes[frame + 2]) << 8 | uchar(bytes[frame + 3]));
    // Drops the end-of-image marker, the last two bytes, so that the copied frame header follows
    // the picture data directly.
    bytes.chop(2);
    bytes += bytes.mid(frame, frameLength);
    auto picture = Loaded(bytes);

    QImage box = EmptyBox(48, 32);
    EXPECT_EQ(ErrorOf<EJPEG>([&] { PaintInto(box, [&](QPainter& p) { picture->Draw(p, {}); }); }),
              "JPEG error #58");
    ASSERT_NE(picture->DecodedImage(), nullptr);
    EXPECT_LE(ImageDistance(*picture->DecodedImage(), Quadrants()), 4);
    // The second draw paints the rows kept from the first one and raises nothing.
    EXPECT_NO_THROW(box = Drawn(*picture));
    EXPECT_LE(ImageDistance(box, Quadrants()), 4);
}

TEST(JpegPicture, HugeDeclaredSizeFailsAtTheFirstDrawWithoutAllocating) {
    QByteArray bytes = EncodeJpeg(Quadrants());
    const qsizetype frame = FindMarker(bytes, 0xC0);
    // Behind the marker (2 bytes), the length (2) and the precision (1), the height stands at
    // offset 5 and the width at 7, high byte first: 60000 is written as EA 60.
    for (const int offset : {5, 7}) {  // height, width: 60000 each
        bytes[frame + offset] = char(60000 >> 8);
        bytes[frame + offset + 1] = char(60000 & 0xFF);
    }
    // Loading reads just the header, so the size is accepted here. At 4 bytes per pixel the
    // picture would take 14.4 GB, which is refused when drawing asks for it.
    auto picture = Loaded(bytes);
    EXPECT_EQ(picture->Width(), 60000);

    QImage box = EmptyBox(20, 20);
    EXPECT_EQ(
        ErrorOf<EOutOfMemory>([&] { PaintInto(box, [&](QPainter& p) { picture->Draw(p, {}); }); }),
        "Out of memory");
    EXPECT_NO_THROW(PaintInto(box, [&](QPainter& p) { picture->Draw(p, {}); }));
    EXPECT_EQ(box, EmptyBox(20, 20));
}

TEST(JpegPicture, ComponentsWithoutColourMeaningFailAtTheFirstDraw) {
    // The header is valid and loads; only turning two components into screen colours fails.
    auto picture = Loaded(EncodeTwoComponentJpeg(16, 16));
    EXPECT_EQ(ErrorOf<EJPEG>([&] { Drawn(*picture); }), "JPEG error #27");
}

}  // namespace
