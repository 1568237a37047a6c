// SPDX-License-Identifier: GPL-3.0-or-later
// Opening and reading content files on Windows: read sharing, the system's
// own reason texts, backslashed full paths.
#include <gtest/gtest.h>
#include <windows.h>

#include <QDir>
#include <functional>

#include "content/content_errors.h"
#include "content/content_file.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/system_texts_win.h"

namespace {

// A handle of another user of the file, open for the life of one test.
class OtherHandle {
  public:
    OtherHandle(const QString& name, DWORD access, DWORD share)
        : handle_(CreateFileW(reinterpret_cast<const wchar_t*>(name.utf16()), access, share,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~OtherHandle() {
        if (ok()) {
            CloseHandle(handle_);
        }
    }
    bool ok() const { return handle_ != INVALID_HANDLE_VALUE; }

  private:
    HANDLE handle_;
};

struct OpenFailure {
    const char* name;
    const char* fileName;
    std::function<void(const ScratchDirectory&)> setUp;
    const char* pathInMessage;  // relative to the working directory
    DWORD error;                // whose system text is the reason
};

const OpenFailure kOpenFailures[] = {
    {"missing", "uvod.txt", [](const ScratchDirectory&) {}, "uvod.txt", ERROR_FILE_NOT_FOUND},
    {"folder", "M1.txt", [](const ScratchDirectory&) { QDir().mkdir("M1.txt"); }, "M1.txt",
     ERROR_ACCESS_DENIED},
    {"path_expanded", "sub\\..\\troj.jpg", [](const ScratchDirectory&) { QDir().mkdir("sub"); },
     "troj.jpg", ERROR_FILE_NOT_FOUND},
    {"missing_folder", "nowhere\\M2.txt", [](const ScratchDirectory&) {}, "nowhere\\M2.txt",
     ERROR_PATH_NOT_FOUND},
};

class OpenFailureTest : public ::testing::TestWithParam<OpenFailure> {};

TEST_P(OpenFailureTest, NamesTheFullPathAndTheSystemsReason) {
    const OpenFailure& c = GetParam();
    ScratchDirectory folder;
    c.setUp(folder);
    try {
        ReadContentFile(c.fileName);
        FAIL() << "no error";
    } catch (const EFOpenError& error) {
        const QString path = QDir::toNativeSeparators(folder.Path()) + u'\\' + c.pathInMessage;
        EXPECT_EQ(
            QString::fromStdU16String(error.Message()),
            QStringLiteral("Cannot open file \"%1\". %2").arg(path, SystemReasonText(c.error)))
            << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Files, OpenFailureTest, ::testing::ValuesIn(kOpenFailures),
                         [](const auto& info) { return std::string(info.param.name); });

// Another reader does not stand in the way; a writer does, with the system's
// text for the sharing violation; once it is gone the file reads again.
TEST(ReadContentFile, SharesReadingButNotWithAWriter) {
    ScratchDirectory folder;
    folder.Write("M3.txt", "lichoběžník");
    {
        const OtherHandle reader("M3.txt", GENERIC_READ, FILE_SHARE_READ);
        ASSERT_TRUE(reader.ok());
        EXPECT_EQ(ReadContentFile("M3.txt"), QByteArray("lichoběžník"));
    }
    {
        const OtherHandle writer("M3.txt", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
        ASSERT_TRUE(writer.ok());
        try {
            ReadContentFile("M3.txt");
            FAIL() << "no error";
        } catch (const EFOpenError& error) {
            const QString path = QDir::toNativeSeparators(folder.Path() + "/M3.txt");
            EXPECT_EQ(QString::fromStdU16String(error.Message()),
                      QStringLiteral("Cannot open file \"%1\". %2")
                          .arg(path, SystemReasonText(ERROR_SHARING_VIOLATION)));
        }
    }
    EXPECT_EQ(ReadContentFile("M3.txt"), QByteArray("lichoběžník"));
}

// Each load closes its handle, on success and on failure: nobody is kept
// from having the file to himself afterwards.
TEST(ReadContentFile, ClosesTheFileWhateverHappens) {
    ScratchDirectory folder;
    folder.Write("uvod.txt", "text");
    ReadContentFile("uvod.txt");
    const OtherHandle alone("uvod.txt", GENERIC_READ | GENERIC_WRITE, 0);
    EXPECT_TRUE(alone.ok());
}

}  // namespace
