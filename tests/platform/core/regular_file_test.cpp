/*
 * Checks that ReadRegularFile returns the bytes of a file up to a size bound, and that an
 * oversized, missing or special file raises an Exception whose message names the path.
 */
#include "platform/core/regular_file.h"

#include "platform/core/error.h"
#include "tests/support/special_files.h"
#include "tests/support/test_env.h"

#include <gtest/gtest.h>

using namespace zv;

TEST(RegularFile, OnlyARegularFileWithinTheBoundIsRead)
{
    const QString folder = test::newTempFolder(QStringLiteral("regular"));
    const QString small = folder + QStringLiteral("small.txt");
    {
        QFile f(small);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("0123456789");
    }
    ASSERT_TRUE(QFile::link(small, folder + QStringLiteral("link.txt")));
    EXPECT_EQ(ReadRegularFile(small, 10), QByteArray("0123456789"));
    EXPECT_EQ(ReadRegularFile(folder + QStringLiteral("link.txt"), 10), QByteArray("0123456789")); // a link to a file is the file
    EXPECT_EQ(OpenRegularFile(small, 10)->readAll(), QByteArray("0123456789"));

    // Turns a failed read into its error kind. General stands for a read that did not throw, and
    // none of the checks below expects it.
    const auto kindOf = [](const QString &path, qint64 max) {
        try {
            ReadRegularFile(path, max);
        } catch (const Exception &e) {
            EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
            return e.kind();
        }
        return Exception::Kind::General;
    };
    // The file has ten bytes: a bound of 10 passes above and 9 fails here, so the bound is
    // inclusive.
    EXPECT_EQ(kindOf(small, 9), Exception::Kind::IO);
    EXPECT_EQ(kindOf(folder + QStringLiteral("none.txt"), 10), Exception::Kind::NotFound);
    EXPECT_EQ(kindOf(QString(), 10), Exception::Kind::NotFound);
    const std::vector<test::SpecialFile> special = test::makeSpecialFiles(folder, QStringLiteral(".txt"));
    // An empty list would let the loop pass without testing anything.
    ASSERT_FALSE(special.empty());
    for (const test::SpecialFile &s : special) {
        SCOPED_TRACE(s.what);
        const test::FifoRelease release(s.path);
        ASSERT_EQ(kindOf(s.path, 1024), Exception::Kind::IO);
    }
}
