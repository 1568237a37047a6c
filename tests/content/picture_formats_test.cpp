// SPDX-License-Identifier: GPL-3.0-or-later
#include "content/picture_formats.h"

#include <gtest/gtest.h>

#include "content/content_errors.h"
#include "content/jpeg_picture.h"
#include "qt_printers.h"

namespace {

// The JPEG names are unknown until start-up registers the JPEG kinds, and
// then make a JPEG picture.
TEST(PictureFormatTable, KnowsJpegNamesOnceRegistered) {
    // A fresh table per test, so registrations in one test cannot be seen in another.
    PictureFormatTable table;
    for (const char16_t* name : {u"obd.jpg", u"a.JPEG"}) {
        EXPECT_THROW(table.Find(name), EInvalidGraphic);
    }
    RegisterJpegPictureFormats(table);
    for (const char16_t* name : {u"obd.jpg", u"a.JPEG"}) {
        const PictureFormat& format = table.Find(name);
        EXPECT_EQ(format.description, "JPEG Image File");
        // create() returns an owning pointer to a new picture. The temporary lives until the end
        // of the statement, long enough for the type check.
        EXPECT_NE(dynamic_cast<JpegPicture*>(format.create().get()), nullptr);
    }
}

// `extension` is the expected result, and its case depends on the suite: as written in the file
// name for PictureFileExtension and for the error text, in lower case for a format that was found.
struct ExtensionCase {
    const char* fileName;
    const char* extension;
};

class PictureFileExtensionTest : public ::testing::TestWithParam<ExtensionCase> {};

TEST_P(PictureFileExtensionTest, IsThePartBehindTheLastDot) {
    EXPECT_EQ(PictureFileExtension(QString::fromUtf8(GetParam().fileName)).toString(),
              QString::fromUtf8(GetParam().extension));
}

// The dot must stand behind the last separator: in "dir.d/name" the last dot belongs to the
// folder, so the result is empty. The slash, the backslash and the colon all count as separators.
// A leading dot counts too, so ".jpg" gives "jpg", while "name." ends in an empty extension.
INSTANTIATE_TEST_SUITE_P(
    Names, PictureFileExtensionTest,
    ::testing::Values(ExtensionCase{"obd.jpg", "jpg"}, ExtensionCase{"a.b.JPEG", "JPEG"},
                      ExtensionCase{"name", ""}, ExtensionCase{"name.", ""},
                      ExtensionCase{".jpg", "jpg"}, ExtensionCase{"dir.d/name", ""},
                      ExtensionCase{"dir.d\\name", ""}, ExtensionCase{"c.d:name", ""},
                      ExtensionCase{"dir.d/name.bmp", "bmp"}));

// Registers the JPEG kinds before each test body runs, so a lookup cannot fail merely because
// start-up has not happened.
class FindPictureFormatTest : public ::testing::TestWithParam<ExtensionCase> {
  protected:
    FindPictureFormatTest() { RegisterJpegPictureFormats(table_); }
    PictureFormatTable table_;
};

TEST_P(FindPictureFormatTest, ComparesInLowerCase) {
    // Compares the table's own spelling, not the one in the file name: "OBD.JPG" must find the
    // entry "jpg".
    EXPECT_EQ(table_.Find(QString::fromUtf8(GetParam().fileName)).extension,
              QString::fromUtf8(GetParam().extension));
}

INSTANTIATE_TEST_SUITE_P(Known, FindPictureFormatTest,
                         ::testing::Values(ExtensionCase{"obd.jpg", "jpg"},
                                           ExtensionCase{"OBD.JPG", "jpg"},
                                           ExtensionCase{"a.JpEg", "jpeg"},
                                           ExtensionCase{"x.TIF", "tif"},
                                           ExtensionCase{"x.tiff", "tiff"}));

// A type of its own, so that the unknown names get their own instantiation and do not run through
// the test for known ones. The table is set up as in the base class.
class UnknownPictureFormatTest : public FindPictureFormatTest {};

TEST_P(UnknownPictureFormatTest, NamesTheExtensionAsWritten) {
    try {
        table_.Find(QString::fromUtf8(GetParam().fileName));
        FAIL() << "no error";
    } catch (const EInvalidGraphic& error) {
        // The case is kept, so "a.PNG" is reported as (.PNG), and a name without an extension
        // gives (.).
        EXPECT_EQ(std::string(error.what()),
                  std::string("Unknown picture file extension (.") + GetParam().extension + ")");
    }
}

// "obd.jpg.txt" shows that only the last extension counts. In "a.jpg:stream" the colon comes after
// the dot, so no extension is left.
INSTANTIATE_TEST_SUITE_P(
    Unknown, UnknownPictureFormatTest,
    ::testing::Values(ExtensionCase{"a.png", "png"}, ExtensionCase{"a.PNG", "PNG"},
                      ExtensionCase{"obd.jpg.txt", "txt"}, ExtensionCase{"noext", ""},
                      ExtensionCase{"dir.jpg/name", ""}, ExtensionCase{"a.jpg:stream", ""}));

TEST(PictureFormatTable, LaterRegistrationWins) {
    PictureFormatTable table;
    // The entry holds extension, description and factory. Only the description is compared, so the
    // factory may return any kind of Graphic.
    table.Register({"bmp", "Later bitmaps", [] { return std::make_unique<JpegPicture>(); }});
    EXPECT_EQ(table.Find(u"x.bmp").description, "Later bitmaps");
}

// A name of a kind this program cannot read selects that kind, whose load
// fails naming it, as the error box shows it.
struct RefusedKind {
    const char* fileName;
    const char* message;
};

class RefusedKindTest : public ::testing::TestWithParam<RefusedKind> {};

TEST_P(RefusedKindTest, LoadFailsNamingTheKind) {
    PictureFormatTable table;
    RegisterJpegPictureFormats(table);
    // The lookup and the creation must both succeed; the refusal comes from loading alone.
    const std::unique_ptr<Graphic> graphic =
        table.Find(QString::fromUtf8(GetParam().fileName)).create();
    try {
        // The same two bytes go to each kind, so the name in the message can only come from the
        // file extension and not from the contents.
        graphic->LoadFromBytes("BM");
        FAIL() << "loaded";
    } catch (const EInvalidGraphic& error) {
        EXPECT_STREQ(error.what(), GetParam().message);
    }
}

// The extensions "tiff" and "Tif" lead to one message, which shows that both spellings name the
// same kind, whatever their case.
INSTANTIATE_TEST_SUITE_P(
    Kinds, RefusedKindTest,
    ::testing::Values(RefusedKind{"x.wmf", "Unsupported picture format (Metafiles)"},
                      RefusedKind{"x.EMF", "Unsupported picture format (Enhanced Metafiles)"},
                      RefusedKind{"x.ico", "Unsupported picture format (Icons)"},
                      RefusedKind{"x.tiff", "Unsupported picture format (TIFF Images)"},
                      RefusedKind{"x.Tif", "Unsupported picture format (TIFF Images)"},
                      RefusedKind{"x.bmp", "Unsupported picture format (Bitmaps)"}));

}  // namespace
