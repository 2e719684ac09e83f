/*
 * Tests the .bgcolor reader and writer through real temporary files, then the step that copies a
 * parsed colour record into a background's key list. Reading is checked against literal bytes,
 * writing against the exact output and a read back, and refusal against a missing path, a FIFO, a
 * folder and an oversized file. The last test needs no file: it passes records straight to
 * ApplyBgColorFile and inspects the keys of the half it names.
 */
#include "render/bgcolor_file.h"

#include "document/params_text.h"
#include "platform/core/error.h"
#include "tests/support/test_env.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

using zv::doc::ParamsText;
using zv::render::BgColorFile;

namespace {

// Each call makes its own folder, so cases can reuse one file name. The local QFile flushes and
// closes when the function returns, so the caller reads complete contents.
QString writeBytes(const QString &name, const QByteArray &bytes)
{
    const QString path = zv::test::newTempFolder("bgcolor") + name;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

} // namespace

TEST(BgColorFile, Read)
{
    struct Case {
        const char *name;
        QByteArray bytes;
        BgColorFile expected;
    };
    // An absent ColorB must read as nullopt, while a bare "ColorB=" reads as an empty string; an
    // absent angle is simply empty. The byte-order mark literal is split before "colora" because c
    // is a hex digit and would otherwise be taken into the \xBF escape.
    const Case cases[] = {
        {"gradient", "ColorA=FF0000\r\nColorB=0000FF80\r\nGradAngle=45\r\n", {"FF0000", QString("0000FF80"), "45"}},
        {"solid, LF lines, no angle", "ColorA=00FF00\n", {"00FF00", std::nullopt, ""}},
        {"byte-order mark and names in any case", "\xEF\xBB\xBF" "colora=112233\r\nGRADANGLE=90", {"112233", std::nullopt, "90"}},
        {"first line of a name wins", "ColorA=111111\r\nColorA=222222\r\nColorB=\r\n", {"111111", QString(""), ""}},
        {"8-bit text", "ColorA=ABCDEF\r\nName=Gr\xFC" "n\r\n", {"ABCDEF", std::nullopt, ""}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(zv::render::ReadBgColorFile(writeBytes("a.bgcolor", c.bytes)), c.expected);
    }
}

TEST(BgColorFile, WriteReadsBack)
{
    const QString folder = zv::test::newTempFolder("bgcolor-write");
    const BgColorFile gradient{"FF0000", QString("00FF00"), "270"};
    zv::render::WriteBgColorFile(folder + "ThemeColor.bgcolor", gradient);
    QFile f(folder + "ThemeColor.bgcolor");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("ColorA=FF0000\r\nColorB=00FF00\r\nGradAngle=270\r\n"));
    EXPECT_EQ(zv::render::ReadBgColorFile(folder + "ThemeColor.bgcolor"), gradient);

    const BgColorFile solid{"FFFFFF", std::nullopt, "0"};
    zv::render::WriteBgColorFile(folder + "PageLayout.bgcolor", solid);
    EXPECT_EQ(zv::render::ReadBgColorFile(folder + "PageLayout.bgcolor"), solid);
}

TEST(BgColorFile, RefusesWhatIsNoColourFile)
{
    const QString folder = zv::test::newTempFolder("bgcolor-bad");
    try {
        zv::render::ReadBgColorFile(folder + "missing.bgcolor");
        FAIL() << "no exception";
    } catch (const zv::Exception &e) {
        EXPECT_EQ(e.kind(), zv::Exception::Kind::NotFound);
    }
    // A FIFO would block the reader; a folder or a huge file is no colour file either.
    const QString fifo = folder + "fifo.bgcolor";
    // Has to be an ASSERT: without the FIFO the read below would throw for a missing file and the
    // test would pass for the wrong reason.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_THROW(zv::render::ReadBgColorFile(fifo), zv::Exception);
    EXPECT_THROW(zv::render::ReadBgColorFile(folder), zv::Exception);
    EXPECT_THROW(zv::render::ReadBgColorFile(writeBytes("big.bgcolor", QByteArray(100 * 1024, 'a'))), zv::Exception);
}

TEST(BgColorFile, AppliedToAHalf)
{
    ParamsText p;
    p.setLines({"SZYK=LR", "Typ2=FOTKA", "Plik2=a.jpg", "Kadr2=1;1;1;1", "FotoSzer2=10", "FotoWys2=10", "KolorB2=000000",
                "Typ1=KOLOR"});
    // Without ColorB the half turns solid: an earlier KolorB goes.
    zv::render::ApplyBgColorFile(p, 2, {"FF0000", std::nullopt, "30"});
    // Typ2 changes in place, the photo keys of half 2 vanish, and the new KolorA2 and GradKat2
    // land at the end, after Typ1.
    EXPECT_EQ(p.lines(), (QStringList{"SZYK=LR", "Typ2=KOLOR", "Typ1=KOLOR", "KolorA2=FF0000", "GradKat2=30"}));

    zv::render::ApplyBgColorFile(p, 1, {"00FF00", QString("0000FF"), "90"});
    EXPECT_EQ(p.value("Typ1"), "KOLOR");
    EXPECT_EQ(p.value("KolorA1"), "00FF00");
    EXPECT_EQ(p.value("KolorB1"), "0000FF");
    EXPECT_EQ(p.value("GradKat1"), "90");
    // Applying to half 1 must leave the keys with suffix 2 as they were.
    EXPECT_EQ(p.value("KolorA2"), "FF0000");
}
