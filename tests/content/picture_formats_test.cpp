// SPDX-License-Identifier: GPL-3.0-or-later
#include "content/picture_formats.h"

#include <gtest/gtest.h>

#include "content/content_errors.h"
#include "content/jpeg_picture.h"
#include "qt_printers.h"

namespace {

std::vector<std::pair<QString, QString>> Listing(const PictureFormatTable& table) {
    std::vector<std::pair<QString, QString>> listing;
    for (const PictureFormat& format : table.Entries()) {
        listing.emplace_back(format.extension, format.description);
    }
    return listing;
}

TEST(PictureFormatTable, HoldsSixKindsUntilJpegIsRegistered) {
    PictureFormatTable table;
    std::vector<std::pair<QString, QString>> expected = {
        {"wmf", "Metafiles"},    {"emf", "Enhanced Metafiles"}, {"ico", "Icons"},
        {"tiff", "TIFF Images"}, {"tif", "TIFF Images"},        {"bmp", "Bitmaps"}};
    EXPECT_EQ(Listing(table), expected);
    EXPECT_THROW(table.Find(u"obd.jpg"), EInvalidGraphic);

    RegisterJpegPictureFormats(table);
    expected.emplace_back("jpeg", "JPEG Image File");
    expected.emplace_back("jpg", "JPEG Image File");
    EXPECT_EQ(Listing(table), expected);
    EXPECT_NE(dynamic_cast<JpegPicture*>(table.Find(u"obd.jpg").create().get()), nullptr);
}

struct ExtensionCase {
    const char* fileName;
    const char* extension;
};

class PictureFileExtensionTest : public ::testing::TestWithParam<ExtensionCase> {};

TEST_P(PictureFileExtensionTest, IsThePartBehindTheLastDot) {
    EXPECT_EQ(PictureFileExtension(QString::fromUtf8(GetParam().fileName)).toString(),
              QString::fromUtf8(GetParam().extension));
}

INSTANTIATE_TEST_SUITE_P(
    Names, PictureFileExtensionTest,
    ::testing::Values(ExtensionCase{"obd.jpg", "jpg"}, ExtensionCase{"a.b.JPEG", "JPEG"},
                      ExtensionCase{"name", ""}, ExtensionCase{"name.", ""},
                      ExtensionCase{".jpg", "jpg"}, ExtensionCase{"dir.d/name", ""},
                      ExtensionCase{"dir.d\\name", ""}, ExtensionCase{"c.d:name", ""},
                      ExtensionCase{"dir.d/name.bmp", "bmp"}));

class FindPictureFormatTest : public ::testing::TestWithParam<ExtensionCase> {
  protected:
    FindPictureFormatTest() { RegisterJpegPictureFormats(table_); }
    PictureFormatTable table_;
};

TEST_P(FindPictureFormatTest, ComparesInLowerCase) {
    EXPECT_EQ(table_.Find(QString::fromUtf8(GetParam().fileName)).extension,
              QString::fromUtf8(GetParam().extension));
}

INSTANTIATE_TEST_SUITE_P(Known, FindPictureFormatTest,
                         ::testing::Values(ExtensionCase{"obd.jpg", "jpg"},
                                           ExtensionCase{"OBD.JPG", "jpg"},
                                           ExtensionCase{"a.JpEg", "jpeg"},
                                           ExtensionCase{"x.TIF", "tif"},
                                           ExtensionCase{"x.tiff", "tiff"}));

class UnknownPictureFormatTest : public FindPictureFormatTest {};

TEST_P(UnknownPictureFormatTest, NamesTheExtensionAsWritten) {
    try {
        table_.Find(QString::fromUtf8(GetParam().fileName));
        FAIL() << "no error";
    } catch (const EInvalidGraphic& error) {
        EXPECT_EQ(std::string(error.what()),
                  std::string("Unknown picture file extension (.") + GetParam().extension + ")");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Unknown, UnknownPictureFormatTest,
    ::testing::Values(ExtensionCase{"a.png", "png"}, ExtensionCase{"a.PNG", "PNG"},
                      ExtensionCase{"obd.jpg.txt", "txt"}, ExtensionCase{"noext", ""},
                      ExtensionCase{"dir.jpg/name", ""}, ExtensionCase{"a.jpg:stream", ""}));

TEST(PictureFormatTable, LaterRegistrationWins) {
    PictureFormatTable table;
    table.Register({"bmp", "Later bitmaps", [] { return std::make_unique<JpegPicture>(); }});
    EXPECT_EQ(table.Find(u"x.bmp").description, "Later bitmaps");
}

TEST(PictureFormatTable, KindsOtherThanJpegRefuseToLoad) {
    const PictureFormatTable table;
    for (const PictureFormat& format : table.Entries()) {
        try {
            format.create()->LoadFromBytes("BM");
            ADD_FAILURE() << format.extension.toStdString() << " loaded";
        } catch (const EInvalidGraphic& error) {
            EXPECT_EQ(QString::fromUtf8(error.what()),
                      QStringLiteral("Unsupported picture format (%1)").arg(format.description));
        }
    }
}

}  // namespace
