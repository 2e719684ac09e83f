// Cursor and icon files: the picture through the checked decoder, the cursor's hot spot from its
// directory entry, and damaged files refused.
#include "platform/imaging/codec.h"
#include "platform/imaging/cursor_file.h"
#include "tests/support/test_env.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QtEndian>

using namespace zv;
using namespace zv::imaging;

namespace {

// Writes a one-picture icon file into memory: a 6-byte header, a 16-byte directory entry, then the
// picture. The offsets patched below count on this layout.
QByteArray iconBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "ico");
    EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
    return bytes;
}

// The same picture as a cursor with its hot spot.
QByteArray cursorBytes(const QImage &image, QPoint hotSpot)
{
    QByteArray bytes = iconBytes(image);
    // Type 2 marks a cursor, 1 an icon. Offsets 10 and 12 lie in the first directory entry, where
    // a cursor keeps its hot spot.
    qToLittleEndian<quint16>(2, bytes.data() + 2);
    qToLittleEndian<quint16>(quint16(hotSpot.x()), bytes.data() + 10);
    qToLittleEndian<quint16>(quint16(hotSpot.y()), bytes.data() + 12);
    return bytes;
}

// A red diagonal on transparent ground. Turned upside down it would miss (5, 5), so the pixel
// checks also notice wrong row order.
QImage picture()
{
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int i = 0; i < 32; ++i)
        image.setPixel(i, i, qRgba(255, 0, 0, 255));
    return image;
}

} // namespace

TEST(CursorFile, ACursorKeepsItsPictureAndItsHotSpot)
{
    const QString dir = test::newTempFolder("cursor");
    QFile f(dir + "/rotate.cur");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(cursorBytes(picture(), {3, 29}));
    // Closing flushes the data before the loader opens the file by name.
    f.close();
    const CursorPicture c = loadCursorFile(f.fileName());
    EXPECT_EQ(c.Image.size(), QSize(32, 32));
    EXPECT_EQ(c.HotSpot, QPoint(3, 29));
    EXPECT_EQ(qRed(c.Image.pixel(5, 5)), 255);
    EXPECT_EQ(qAlpha(c.Image.pixel(5, 6)), 0);

    // An icon has no hot spot of its own: its centre.
    const CursorPicture icon = decodeCursor(iconBytes(picture()), "icon");
    EXPECT_EQ(icon.HotSpot, QPoint(16, 16));
}

TEST(CursorFile, DamagedFilesAreRefused)
{
    // Each damaged copy starts from this valid cursor and differs in one respect, so the refusal
    // can be put down to that.
    const QByteArray good = cursorBytes(picture(), {3, 3});
    QByteArray outside = good;
    qToLittleEndian<quint16>(40, outside.data() + 10); // hot spot beyond 32 x 32
    QByteArray noEntries = good;
    // The number of directory entries.
    qToLittleEndian<quint16>(0, noEntries.data() + 4);
    QByteArray pastEnd = good;
    // An offset equal to the file's length leaves not one byte for the picture.
    qToLittleEndian<quint32>(quint32(good.size()), pastEnd.data() + 18); // the picture's offset
    const struct {
        const char *name;
        QByteArray bytes;
    } rows[] = {{"empty", {}},
                {"truncated", good.left(good.size() / 2)},
                {"no entries", noEntries},
                {"picture past the end", pastEnd},
                {"hot spot outside", outside},
                {"a PNG", QByteArray("\x89PNG\r\n\x1a\n0000000000000000000000", 30)}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_THROW(decodeCursor(r.bytes, "cursor"), ImageError);
    }
    // A missing file is reported with the same exception type as a damaged one.
    EXPECT_THROW(loadCursorFile(test::newTempFolder("nocursor") + "/none.cur"), ImageError);
}
