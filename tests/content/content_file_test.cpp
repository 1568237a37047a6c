// SPDX-License-Identifier: GPL-3.0-or-later
#include "content/content_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "content/content_errors.h"
#include "tests/support/scratch_directory.h"

namespace {

// Checks that ReadContentFile returns a file byte for byte and looks a relative name up in the
// working directory at the time of the call, and that TrimReasonText cleans the end of a system's
// reason text. Constructing a ScratchDirectory makes it the working directory, so the order of
// construction decides which files a test sees.
TEST(ReadContentFile, ReadsTheWholeFile) {
    ScratchDirectory folder;
    // Larger than any buffer a reader might use, with bytes of every value.
    QByteArray bytes;
    for (int i = 0; i < 100000; ++i) {
        // 7 and 256 share no factor, so every run of 256 bytes holds each value once, zero and
        // line-end bytes included.
        bytes += char(i * 7 % 256);
    }
    folder.Write("M1.txt", bytes);
    folder.Write("M2.txt", {});
    EXPECT_EQ(ReadContentFile("M1.txt"), bytes);
    EXPECT_EQ(ReadContentFile("M2.txt"), QByteArray());
}

TEST(ReadContentFile, FindsTheNameInTheWorkingDirectoryOfTheMoment) {
    ScratchDirectory first;
    first.Write("uvod.txt", "first");
    first.Write("M1.txt", "only in the first folder");
    ScratchDirectory second;
    second.Write("uvod.txt", "second");
    EXPECT_EQ(ReadContentFile("uvod.txt"), "second");
    // The file exists in the first folder only, so finding it would mean an earlier directory was
    // remembered.
    EXPECT_THROW(ReadContentFile("M1.txt"), EFOpenError);
    ASSERT_TRUE(QDir::setCurrent(first.Path()));
    EXPECT_EQ(ReadContentFile("uvod.txt"), "first");
}

struct TrimCase {
    const char* reason;
    const char* trimmed;
};

class TrimReasonTextTest : public ::testing::TestWithParam<TrimCase> {};

TEST_P(TrimReasonTextTest, DropsTrailingFullStopsAndBlanks) {
    // Only the tail is cut: the stop inside "v1.2" stays, a control character at the end goes, and
    // " ." shrinks to an empty text.
    EXPECT_EQ(TrimReasonText(GetParam().reason).toStdString(), GetParam().trimmed);
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, TrimReasonTextTest,
    ::testing::Values(TrimCase{"No such file or directory", "No such file or directory"},
                      TrimCase{"Access is denied. \r\n", "Access is denied"},
                      TrimCase{"Bad name.\t. ..", "Bad name"},
                      TrimCase{"v1.2 failed\x01", "v1.2 failed"}, TrimCase{" .", ""}));

}  // namespace
