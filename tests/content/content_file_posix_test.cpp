// SPDX-License-Identifier: GPL-3.0-or-later
// Opening and reading content files where the system is POSIX: its reasons
// are strerror's texts; descriptors and the address space are the process's.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

#include "content/content_errors.h"
#include "content/content_file.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/system_facts.h"

namespace {

// Checks ReadContentFile's exact error texts for paths that will not open, that no descriptor
// stays behind on success or failure, and that a file too big for memory raises EOutOfMemory. Each
// test first makes a ScratchDirectory and then reaches its files by relative names, so the folder
// has to exist before any set-up step runs. The tests act on state of the whole process: the
// working directory, the open descriptors and the address-space limit. What they change there has
// to be undone before the next test.
std::string MessageOf(const Exception& error) {
    return error.what();
}

struct OpenFailure {
    const char* name;
    const char* fileName;
    // Runs once the scratch folder is the working directory, so relative names in it land in that
    // folder.
    std::function<void(const ScratchDirectory&)> setUp;
    const char* pathInMessage;  // relative to the working directory
    const char* reason;
};

// The path_expanded row asks for sub/../troj.jpg and expects troj.jpg in the message, so the
// reported path has to be the cleaned one, not the text passed in.
const OpenFailure kOpenFailures[] = {
    {"missing", "uvod.txt", [](const ScratchDirectory&) {}, "uvod.txt",
     "No such file or directory"},
    {"folder", "M1.txt", [](const ScratchDirectory&) { QDir().mkdir("M1.txt"); }, "M1.txt",
     "Is a directory"},
    {"path_expanded", "sub/../troj.jpg", [](const ScratchDirectory&) { QDir().mkdir("sub"); },
     "troj.jpg", "No such file or directory"},
    {"unreadable", "M5.txt",
     [](const ScratchDirectory& folder) {
         // The file has to be written before its permissions are cut down to owner-write, which is
         // what makes the later open for reading fail.
         folder.Write("M5.txt", "secret");
         QFile::setPermissions("M5.txt", QFile::WriteOwner);
     },
     "M5.txt", "Permission denied"},
};

class OpenFailureTest : public ::testing::TestWithParam<OpenFailure> {};

TEST_P(OpenFailureTest, NamesTheFullPathAndTheSystemsReason) {
    const OpenFailure& c = GetParam();
    if (std::string_view(c.name) == "unreadable" && geteuid() == 0) {
        GTEST_SKIP() << "root reads every file, so a permission cannot make the open fail";
    }
    ScratchDirectory folder;
    c.setUp(folder);
    try {
        ReadContentFile(c.fileName);
        FAIL() << "no error";
    } catch (const EFOpenError& error) {
        // The three-argument arg fills all places in one pass, so a percent sign and digit in the
        // folder's path is not taken for a place marker.
        const QString expected = QStringLiteral("Cannot open file \"%1/%2\". %3")
                                     .arg(folder.Path(), c.pathInMessage, c.reason);
        EXPECT_EQ(MessageOf(error), expected.toStdString());
    }
}

INSTANTIATE_TEST_SUITE_P(Files, OpenFailureTest, ::testing::ValuesIn(kOpenFailures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReadContentFile, ClosesTheFileWhateverHappens) {
    ScratchDirectory folder;
    folder.Write("uvod.txt", "text");
    QDir().mkdir("M1.txt");
    // Taken after the set-up and compared as a difference, so descriptors the test runner itself
    // holds do not matter.
    const int before = OpenFileCount();
    ReadContentFile("uvod.txt");
    EXPECT_THROW(ReadContentFile("M1.txt"), EFOpenError);  // opened, then refused
    // The other failing path: there is no such file, so no descriptor is ever obtained.
    EXPECT_THROW(ReadContentFile("M2.txt"), EFOpenError);
    EXPECT_EQ(OpenFileCount(), before);
}

// Limits the address space of the process for one test.
class AddressSpaceLimit {
  public:
    explicit AddressSpaceLimit(rlim_t bytes) {
        ok_ = getrlimit(RLIMIT_AS, &previous_) == 0;
        rlimit limit = previous_;
        // Lowers only the soft limit. The hard limit stays, so the destructor can raise the soft
        // one again without privileges.
        limit.rlim_cur = bytes;
        ok_ = ok_ && setrlimit(RLIMIT_AS, &limit) == 0;
    }
    // Restores the limit only if it was really changed. The test declares the limit after its
    // scratch folder, so it is lifted before that folder is destroyed.
    ~AddressSpaceLimit() {
        if (ok_) {
            setrlimit(RLIMIT_AS, &previous_);
        }
    }
    bool ok() const { return ok_; }

  private:
    rlimit previous_{};
    bool ok_ = false;
};

TEST(ReadContentFile, ReportsOutOfMemoryForBytesItCannotHold) {
    ScratchDirectory folder;
    {
        // The inner block closes this file before descriptors are counted and before the read. The
        // qint64 in the size matters: 64 << 30 does not fit a 32-bit int.
        QFile file("uvod.txt");
        // Sparse: takes no room on the disk.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(qint64(64) << 30));
    }
    if (QFileInfo("uvod.txt").size() != qint64(64) << 30) {
        GTEST_SKIP() << "the file system reports no 64 GiB file (node's, under WebAssembly)";
    }
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer maps terabytes of shadow memory: under any address-space "
                    "limit its own next mapping fails";
#endif
    // Far below the file's size, so the allocation fails for sure and
    // nothing is ever read.
    const AddressSpaceLimit limit(rlim_t(16) << 30);
    // If the limit could not be set, the allocation might succeed and the read would go through 64
    // GiB.
    if (!limit.ok()) {
        GTEST_SKIP() << "cannot limit the address space";
    }
    const int before = OpenFileCount();
    try {
        ReadContentFile("uvod.txt");
        FAIL() << "no error";
    } catch (const EOutOfMemory& error) {
        EXPECT_STREQ(error.what(), "Out of memory");
    }
    // Running out of memory has to release the descriptor just like the other failures.
    EXPECT_EQ(OpenFileCount(), before);
}

}  // namespace
