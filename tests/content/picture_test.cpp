// SPDX-License-Identifier: GPL-3.0-or-later
#include "content/picture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "content/content_errors.h"
#include "content/jpeg_picture.h"
#include "content/picture_formats.h"
#include "content/shape_picture.h"
#include "drawing.h"
#include "jpeg_fixtures.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/system_facts.h"

namespace {

// Tests the picture holder of the window with real files in a scratch folder: loading by name or
// from bytes, the change notice, the decoding put off until the first draw, and what stays on
// screen after a failure. The fixture counts the change notices and draws into a fresh box of the
// window's size, so a test can compare the state before and after a load. The JPEG kinds must be
// registered before the first load, which the suite's set-up does. Files are written through the
// scratch folder and then opened by bare name, so that folder has to be the current one.
constexpr QRgb kGreen = 0xFF20B040;
constexpr QRgb kRed = 0xFFE01010;
constexpr QRgb kBlue = 0xFF2040C0;

// The picture box of the window.
constexpr int kBoxWidth = 273;
constexpr int kBoxHeight = 257;

// Both split points lie at the far edges, so the first colour fills the whole picture and the
// second is never used.
QByteArray FlatJpeg(int width, int height, QRgb colour) {
    return EncodeJpeg(TwoColourImage(width, height, width, height, colour, colour));
}

class PictureTest : public ::testing::Test {
  protected:
    // Also runs for the suites derived from this one. The static local makes the registration
    // happen once per process, and the comma expression gives it a value to be initialised with.
    static void SetUpTestSuite() {
        // Start-up registers the JPEG kinds once.
        static const bool registered = (RegisterJpegPictureFormats(), true);
        (void)registered;
    }

    PictureTest() {
        // Captures `this`, so the callback is valid as long as the fixture, which also owns the
        // picture.
        picture_.SetOnChange([this] { ++changes_; });
    }

    // Each call starts from an empty box, so nothing painted by an earlier draw can hide a missing
    // one.
    QImage DrawBox() {
        QImage box = EmptyBox(kBoxWidth, kBoxHeight);
        PaintInto(box, [&](QPainter& painter) { picture_.Draw(painter, {}); });
        return box;
    }

    ScratchDirectory folder_;
    Picture picture_;
    int changes_ = 0;
};

struct ShapeCase {
    const char* name;
    ShapeKind shape;
    const char* fileName;
    int width;  // of the fixture written under that name
};

// Each file has its own width, so the width of the loaded picture tells which file was read.
const ShapeCase kShapes[] = {{"rectangle", ShapeKind::Rectangle, "obd.jpg", 8},
                             {"triangle", ShapeKind::Triangle, "troj.jpg", 16},
                             {"trapezoid", ShapeKind::Trapezoid, "lich.jpg", 24},
                             {"circle", ShapeKind::Circle, "kruz.jpg", 32}};

// Adds the parameter through WithParamInterface, because PictureTest already derives from
// ::testing::Test and TestWithParam would bring in a second copy of that base.
class LoadShapePictureTest : public PictureTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(LoadShapePictureTest, ReadsTheShapesFile) {
    // All four files exist, so a mixed-up name loads a picture of the wrong width instead of
    // failing to open.
    for (const ShapeCase& c : kShapes) {
        folder_.Write(c.fileName, FlatJpeg(c.width, 8, kBlue));
    }
    EXPECT_EQ(ShapePictureFileName(GetParam().shape), GetParam().fileName);
    LoadShapePicture(GetParam().shape, picture_);
    EXPECT_EQ(picture_.Width(), GetParam().width);
    EXPECT_EQ(changes_, 1);
}

INSTANTIATE_TEST_SUITE_P(Shapes, LoadShapePictureTest, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PictureTest, LoadReadsTheHeaderOnly) {
    folder_.Write("obd.jpg", FlatJpeg(40, 30, kGreen));
    // Counted around the load: the file must be closed again when LoadFromFile returns, although
    // the picture is still undecoded.
    const int descriptors = OpenFileCount();
    picture_.LoadFromFile("obd.jpg");
    EXPECT_EQ(OpenFileCount(), descriptors);
    auto* jpeg = dynamic_cast<JpegPicture*>(picture_.GetGraphic());
    ASSERT_NE(jpeg, nullptr);
    EXPECT_EQ(QSize(jpeg->Width(), jpeg->Height()), QSize(40, 30));
    EXPECT_EQ(jpeg->DecodedImage(), nullptr);
    EXPECT_EQ(changes_, 1);
}

TEST_F(PictureTest, DecodesTheBytesOfTheLoadNotTheFileOfTheMoment) {
    folder_.Write("obd.jpg", FlatJpeg(40, 30, kGreen));
    picture_.LoadFromFile("obd.jpg");
    // Overwritten before the first draw, which is when decoding takes place. Red here would mean
    // that the file was read again.
    folder_.Write("obd.jpg", FlatJpeg(40, 30, kRed));
    EXPECT_LE(ChannelDistance(DrawBox().pixel(10, 10), kGreen), 4);
    // With the file gone, the second draw must still succeed.
    ASSERT_TRUE(QFile::remove("obd.jpg"));
    EXPECT_LE(ChannelDistance(DrawBox().pixel(10, 10), kGreen), 4);
}

// `setUp` prepares the failing file after a good picture has been loaded and drawn. `message` is
// compared as a prefix because some messages go on, for example with a file name.
struct FailedLoad {
    const char* name;
    const char* fileName;
    std::function<void(const ScratchDirectory&)> setUp;
    const char* message;  // its beginning
};

// "header_cut" keeps 20 bytes: the start-of-image marker (2) and the whole JFIF segment (18), so
// the data end on a segment border. "unknown_extension" holds a valid JPEG under .png, which shows
// that the name decides and not the contents.
const FailedLoad kFailedLoads[] = {
    {"missing", "troj.jpg", [](const ScratchDirectory&) {}, "Cannot open file \""},
    {"folder", "troj.jpg", [](const ScratchDirectory&) { QDir().mkdir("troj.jpg"); },
     "Cannot open file \""},
    {"no_jpeg", "troj.jpg", [](const ScratchDirectory& f) { f.Write("troj.jpg", "GIF89a"); },
     "JPEG error #53"},
    {"header_cut", "troj.jpg",
     [](const ScratchDirectory& f) { f.Write("troj.jpg", FlatJpeg(8, 8, kRed).left(20)); },
     "JPEG error #51"},
    {"unknown_extension", "troj.png",
     [](const ScratchDirectory& f) { f.Write("troj.png", FlatJpeg(8, 8, kRed)); },
     "Unknown picture file extension (.png)"},
    {"unsupported_kind", "troj.bmp", [](const ScratchDirectory& f) { f.Write("troj.bmp", "BM"); },
     "Unsupported picture format (Bitmaps)"},
};

class FailedLoadTest : public PictureTest, public ::testing::WithParamInterface<FailedLoad> {};

TEST_P(FailedLoadTest, KeepsThePreviousPicture) {
    folder_.Write("obd.jpg", FlatJpeg(40, 30, kGreen));
    picture_.LoadFromFile("obd.jpg");
    // Kept only to compare identity later; the holder owns the graphic.
    const Graphic* previous = picture_.GetGraphic();
    const QImage shownBefore = DrawBox();
    GetParam().setUp(folder_);

    // Taken after the set-up, so only the failing load can change the count.
    const int descriptors = OpenFileCount();
    try {
        picture_.LoadFromFile(GetParam().fileName);
        FAIL() << "no error";
    } catch (const Exception& error) {
        EXPECT_EQ(std::string(error.what()).rfind(GetParam().message, 0), 0u) << error.what();
    }
    EXPECT_EQ(OpenFileCount(), descriptors);
    // The same object, not an equal one loaded anew. The change count of 1 comes from the good
    // load, so a failed one must not send a notice.
    EXPECT_EQ(picture_.GetGraphic(), previous);
    EXPECT_EQ(changes_, 1);
    EXPECT_EQ(DrawBox(), shownBefore);
}

INSTANTIATE_TEST_SUITE_P(Failures, FailedLoadTest, ::testing::ValuesIn(kFailedLoads),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PictureTest, EmptyFileLoadsAndFailsAtItsFirstDrawOnly) {
    folder_.Write("obd.jpg", FlatJpeg(40, 30, kGreen));
    picture_.LoadFromFile("obd.jpg");
    folder_.Write("troj.jpg", {});
    picture_.LoadFromFile("troj.jpg");
    // The empty file counts as a successful load: it replaces the green picture and sends its own
    // notice.
    EXPECT_EQ(changes_, 2);
    EXPECT_EQ(picture_.Width(), 0);

    try {
        DrawBox();
        FAIL() << "no error";
    } catch (const EJPEG& error) {
        EXPECT_STREQ(error.what(), "JPEG error #42");
    }
    // The box shows the background from now on, without further messages.
    EXPECT_EQ(DrawBox(), EmptyBox(kBoxWidth, kBoxHeight));
}

TEST_F(PictureTest, LargerPictureIsCutAtTheBoxsRightAndBottom) {
    // Red only in the 11 columns and 3 rows that lie beyond the box.
    folder_.Write("obd.jpg",
                  EncodeJpeg(TwoColourImage(284, 260, kBoxWidth, kBoxHeight, kGreen, kRed)));
    picture_.LoadFromFile("obd.jpg");
    const QImage box = DrawBox();
    const auto* jpeg = dynamic_cast<JpegPicture*>(picture_.GetGraphic());
    // Equality with the unscaled top left part rules out shrinking and centring. The conversion is
    // needed because QImage also compares formats.
    EXPECT_EQ(
        box, jpeg->DecodedImage()->copy(0, 0, kBoxWidth, kBoxHeight).convertToFormat(box.format()));
    for (const QPoint corner : {QPoint(0, 0), QPoint(kBoxWidth - 1, 0), QPoint(0, kBoxHeight - 1),
                                QPoint(kBoxWidth - 1, kBoxHeight - 1)}) {
        // 273 and 257 are each one more than a multiple of 8, so the last visible column and row
        // share their blocks with red. Compression may disturb the green there, hence 8 instead of
        // the 4 used for flat pictures.
        EXPECT_LE(ChannelDistance(box.pixel(corner), kGreen), 8) << corner.x() << "," << corner.y();
    }
}

TEST_F(PictureTest, SmallerPictureSitsInTheTopLeftCorner) {
    // 100 x 50 is no multiple of 8, so the file's blocks cover 104 x 56. The exact background test
    // from x = 100 and y = 50 on proves that this padding is not drawn.
    folder_.Write("obd.jpg", FlatJpeg(100, 50, kBlue));
    picture_.LoadFromFile("obd.jpg");
    const QImage box = DrawBox();
    for (int y = 0; y < kBoxHeight; ++y) {
        for (int x = 0; x < kBoxWidth; ++x) {
            if (x < 100 && y < 50) {
                // ASSERT stops at the first wrong pixel; otherwise a fault could print up to 70161
                // messages.
                ASSERT_LE(ChannelDistance(box.pixel(x, y), kBlue), 4) << x << "," << y;
            } else {
                ASSERT_EQ(box.pixel(x, y), kBackground) << x << "," << y;
            }
        }
    }
}

TEST_F(PictureTest, LoadsBytesAtHandByExtension) {
    // The extension is passed without its dot.
    picture_.LoadFromBytes(FlatJpeg(284, 260, kGreen), u"jpg");
    EXPECT_EQ(changes_, 1);
    EXPECT_EQ(picture_.Width(), 284);
    // Two ways to fail: an unknown extension with good data, then a known one with bad data.
    // Neither may touch the picture or send a notice, as the last two checks show.
    EXPECT_THROW(picture_.LoadFromBytes(FlatJpeg(8, 8, kRed), u"png"), EInvalidGraphic);
    EXPECT_THROW(picture_.LoadFromBytes("GIF89a", u"jpg"), EJPEG);
    EXPECT_EQ(picture_.Width(), 284);
    EXPECT_EQ(changes_, 1);
}

TEST_F(PictureTest, EmptyHolderDrawsNothing) {
    EXPECT_EQ(picture_.GetGraphic(), nullptr);
    EXPECT_EQ(DrawBox(), EmptyBox(kBoxWidth, kBoxHeight));
}

}  // namespace
