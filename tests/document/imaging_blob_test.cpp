// Pictures and textures in blob fields of the album, the encoders, scaling and loading, the
// colour swatches, the drag objects and the stream helpers.
#include "document/drag_objects.h"
#include "document/image_blob.h"
#include "document/image_helpers.h"
#include "document/swatch.h"
#include "platform/db/database.h"
#include "platform/imaging/texture.h"
#include "tests/support/test_env.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>

using namespace zv;
using namespace zv::doc;

namespace {

// The cast needs a 32-bit format. Going through constScanLine leaves the image's shared data
// undetached, so reading a pixel makes no copy.
QRgb raw(const QImage &image, int x, int y)
{
    return reinterpret_cast<const QRgb *>(image.constScanLine(y))[x];
}

// Gives neighbouring pixels different values, so that a shifted or flipped result cannot compare
// equal. setPixel stores the number as given, hence the explicit premultiplying. With alpha on,
// pixel (5, 5) has alpha 5 x 7 + 5 = 40 and pixel (0, 0) is fully transparent.
QImage pattern(int w, int h, bool alpha)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qPremultiply(qRgba(x % 256, y % 256, 90, alpha ? (x * 7 + y) % 256 : 255)));
    return image;
}

// One image row of a fresh album, in edit state.
class ImageRow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The steps build on each other: connection, transaction, then the inserts from sheet to
        // object to blob row, each later row naming the id of the one before.
        m_db.connect({test::freshAlbumCopy(), QStringLiteral("sysdba"), QStringLiteral("pinecrawl")});
        m_tr = std::make_unique<db::Transaction>(m_db);
        for (const char *sql : {"insert into ARKUSZE (ID, KOLEJ, UKLAD) values (1, 1, 'LR')",
                                "insert into OBIEKTY (ID, ARKUSZ_ID, KOLEJ, TYP) values (1, 1, 1, 'KLIPART')",
                                "insert into OBIEKTYBIN (ID, OBIEKTID) values (1, 1)"}) {
            db::Query q(*m_tr);
            q.setSql(QString::fromLatin1(sql));
            q.exec();
        }
        // The data set works in the transaction that did the inserts, so it sees the new row
        // without a commit.
        m_rows = std::make_unique<db::DataSet>(*m_tr, QStringLiteral("OBIEKTYBIN"));
        m_rows->setSelectSql(QStringLiteral("select * from OBIEKTYBIN"));
        m_rows->open();
        m_rows->edit();
    }
    void TearDown() override
    {
        // Taken down in reverse order of use: the data set was built on the transaction and the
        // transaction on the connection, so neither may outlive what it refers to.
        m_rows.reset();
        m_tr.reset();
        m_db.disconnect();
    }
    // Posts the row and reads it back from the database.
    void reread()
    {
        // Reopening runs the select again, so later reads do not come from the edited row buffer.
        // Nothing is committed, as a transaction sees its own changes. The final edit() lets a
        // test go on writing.
        m_rows->post();
        m_rows->close();
        m_rows->open();
        m_rows->edit();
    }

    db::Database m_db;
    std::unique_ptr<db::Transaction> m_tr;
    std::unique_ptr<db::DataSet> m_rows;
};

TEST_F(ImageRow, PicturesInBlobs)
{
    const QImage clipart = pattern(60, 40, true);
    // The last argument picks the encoding: true stores PNG, false stores JPEG, as the leading
    // bytes checked below show.
    ASSERT_TRUE(SaveImageToBlob(clipart, *m_rows, QStringLiteral("FULLBIN"), true));
    ASSERT_TRUE(SaveImageToBlob(pattern(60, 40, false), *m_rows, QStringLiteral("VIEWBIN"), false));
    reread();
    EXPECT_TRUE(m_rows->asBlob(QStringLiteral("FULLBIN")).startsWith("\x89PNG"));
    EXPECT_TRUE(m_rows->asBlob(QStringLiteral("VIEWBIN")).startsWith("\xFF\xD8"));
    EXPECT_EQ(BlobToBitmap(*m_rows, QStringLiteral("FULLBIN")), clipart) << "PNG keeps alpha exactly";
    // JPEG is lossy, so the size is compared and not the pixels.
    EXPECT_EQ(BlobToBitmap(*m_rows, QStringLiteral("VIEWBIN")).size(), QSize(60, 40));
    EXPECT_EQ(BlobToBitmap(*m_rows, QStringLiteral("VIEWBIN"), {QSize(30, 20)}).size(), QSize(30, 20));

    // A failed encode stores nothing: the field keeps its picture.
    const QByteArray before = m_rows->asBlob(QStringLiteral("FULLBIN"));
    EXPECT_FALSE(SaveImageToBlob(QImage(), *m_rows, QStringLiteral("FULLBIN"), true));
    EXPECT_EQ(m_rows->asBlob(QStringLiteral("FULLBIN")), before);

    // TEXTURA has not been written yet. Reading a picture throws for an empty field and for
    // undecodable bytes alike, whereas BlobToTexture answers an empty field with a transparent
    // texture.
    EXPECT_THROW(BlobToBitmap(*m_rows, QStringLiteral("TEXTURA")), imaging::ImageError) << "an empty blob";
    m_rows->setBlob(QStringLiteral("TEXTURA"), QByteArray("no picture"));
    EXPECT_THROW(BlobToBitmap(*m_rows, QStringLiteral("TEXTURA")), imaging::ImageError);
}

TEST_F(ImageRow, TexturesInBlobs)
{
    const QImage empty = BlobToTexture(*m_rows, QStringLiteral("TEXTURA"));
    EXPECT_EQ(empty.size(), QSize(512, 512));
    EXPECT_EQ(raw(empty, 0, 0), 0u);
    EXPECT_EQ(raw(empty, 511, 511), 0u);

    const QImage texture = pattern(512, 512, true);
    EXPECT_TRUE(TextureToBlob(texture, *m_rows, QStringLiteral("TEXTURA")));
    EXPECT_FALSE(TextureToBlob(QImage(256, 256, QImage::Format_ARGB32_Premultiplied), *m_rows, QStringLiteral("TEXCIEN")));
    EXPECT_FALSE(TextureToBlob(QImage(), *m_rows, QStringLiteral("TEXCIEN")));
    reread();
    // The blob is the bare pixels, 512 x 512 x 4 bytes = 1048576, with no header.
    EXPECT_EQ(m_rows->asBlob(QStringLiteral("TEXTURA")).size(), 1048576);
    EXPECT_EQ(BlobToTexture(*m_rows, QStringLiteral("TEXTURA")), texture);
    EXPECT_TRUE(m_rows->isNull(QStringLiteral("TEXCIEN"))) << "a small or missing image stores nothing";

    // A failed store is reported and logged, never thrown at the caller.
    EXPECT_FALSE(TextureToBlob(texture, *m_rows, QStringLiteral("NO_SUCH_FIELD"), QStringLiteral("T.TTB.1")));
    // Reading a field that does not exist gives the same blank texture as an empty one, so the
    // caller cannot tell the two apart by the result.
    const QImage unreadable = BlobToTexture(*m_rows, QStringLiteral("NO_SUCH_FIELD"));
    EXPECT_EQ(unreadable.size(), QSize(512, 512));
    EXPECT_EQ(raw(unreadable, 100, 100), 0u);
}

TEST(FunPublicImages, EncodersScalingAndLoading)
{
    EXPECT_TRUE(PngEncoder().isValid());
    EXPECT_TRUE(JpegEncoder().isValid());
    imaging::Encoder found;
    // The result is an index of 0 or more, or -1 when nothing matches. The MIME name is matched by
    // letter case, so "image/PNG" finds nothing and leaves the encoder invalid.
    EXPECT_GE(FindEncoderClsid(QStringLiteral("image/jpeg"), found), 0);
    EXPECT_EQ(found, JpegEncoder());
    imaging::Encoder none;
    EXPECT_EQ(FindEncoderClsid(QStringLiteral("image/PNG"), none), -1);
    EXPECT_FALSE(none.isValid());

    QImage photo(1000, 667, QImage::Format_RGB32);
    photo.fill(0xFF336699);
    const QImage view = ScaleImage(photo, 0.3f);
    EXPECT_EQ(view.size(), QSize(300, 200)) << "200.1 truncated";
    EXPECT_EQ(view.format(), QImage::Format_RGB32) << "the source's format";
    EXPECT_EQ(ScaleImage(pattern(10, 10, true), 0.5f).format(), QImage::Format_ARGB32_Premultiplied);
    // 2 x 0.3 is 0.6, which truncates to a side of 0, and an image without pixels is refused.
    EXPECT_THROW(ScaleImage(QImage(2, 2, QImage::Format_RGB32), 0.3f), imaging::ImageError);

    // The picture is stretched to the exact size without keeping its 1000 to 667 proportion. One
    // flat colour makes the middle pixel independent of the interpolation.
    const QImage resized = ResizeImage(photo, 512, 512);
    EXPECT_EQ(resized.size(), QSize(512, 512));
    EXPECT_EQ(resized.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(raw(resized, 256, 256), 0xFF336699u);

    const QString folder = test::newTempFolder(QStringLiteral("load"));
    EXPECT_FALSE(LoadBitmapIfExists(folder + QStringLiteral("none.png")).has_value());
    QImage picture;
    // True does not mean that a picture was loaded: a missing file also returns true and leaves
    // the target null. A null target pointer is accepted too.
    EXPECT_TRUE(LoadPictureIfExists(&picture, folder + QStringLiteral("none.png")));
    EXPECT_TRUE(picture.isNull());
    const QString png = folder + QStringLiteral("a.png");
    {
        QFile f(png);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(imaging::encodeImage(pattern(8, 6, true), PngEncoder()));
    }
    ASSERT_TRUE(LoadBitmapIfExists(png).has_value());
    EXPECT_EQ(LoadBitmapIfExists(png)->size(), QSize(8, 6));
    EXPECT_TRUE(LoadPictureIfExists(&picture, png));
    EXPECT_EQ(picture.size(), QSize(8, 6));
    EXPECT_TRUE(LoadPictureIfExists(nullptr, png));

    EXPECT_TRUE(IdentityColorMatrix().isIdentity());
    EXPECT_EQ(IdentityColorMatrix().at(4, 4), 1.0f);
}

TEST(FunPublicImages, Swatches)
{
    // A disabled swatch shows nothing of the red passed in. From the edge inwards it has one pixel
    // of frame, one of white, then the face, whose last column is 13.
    const QImage disabled = ColorSwatchPicture(0xFFFF0000, false);
    ASSERT_EQ(disabled.size(), QSize(16, 16));
    EXPECT_EQ(raw(disabled, 0, 0), qRgb(100, 100, 100)) << "grey frame";
    EXPECT_EQ(raw(disabled, 1, 1), qRgb(255, 255, 255)) << "white ring";
    EXPECT_EQ(raw(disabled, 2, 2), qRgb(200, 200, 200)) << "flat grey face";
    EXPECT_EQ(raw(disabled, 13, 8), qRgb(200, 200, 200));

    // A fully transparent red: opaque on the left, the checkerboard shows through on the right.
    QImage enabled(40, 10, QImage::Format_ARGB32_Premultiplied);
    // The colour fades from opaque at the left to its own alpha, here 0, at the right. Frame width
    // 0 puts the face at the very edge, so columns 0 and 39 can be sampled.
    ColorSwatchImage(enabled, 0x00FF0000, 0, true);
    EXPECT_EQ(qRed(raw(enabled, 0, 5)), 255);
    EXPECT_LE(qGreen(raw(enabled, 0, 5)), 4);
    const QRgb right = raw(enabled, 39, 0);
    EXPECT_EQ(qGreen(right), qBlue(right)) << "grey of the checkerboard";
    // 165 lies a little below the darker checkerboard grey of 175, so the check holds whichever
    // square the pixel falls in.
    EXPECT_GE(qGreen(right), 165);
    EXPECT_LE(qRed(right) - qGreen(right), 12) << "hardly any red left";
    QImage framed(20, 20, QImage::Format_ARGB32_Premultiplied);
    ColorSwatchBitmap(framed, 0xFF00FF00, 3, true);
    // Width 3 covers pixels 0 to 2, so (2, 2) is the last of the frame and (3, 3) the white ring
    // inside it.
    EXPECT_EQ(raw(framed, 2, 2), qRgb(0, 0, 128)) << "navy frame of width 3";
    EXPECT_EQ(raw(framed, 3, 3), qRgb(255, 255, 255));
    EXPECT_EQ(raw(framed, 10, 10), qRgb(0, 255, 0));

    QImage board(8, 8, QImage::Format_ARGB32_Premultiplied);
    FillCheckerboard(board);
    EXPECT_EQ(raw(board, 0, 0), qRgb(175, 175, 175));
    EXPECT_EQ(raw(board, 4, 0), qRgb(239, 239, 239));
}

TEST(FunPublicImages, DragObjects)
{
    TDCObject bare;
    EXPECT_EQ(bare.GetDragImages(), nullptr) << "no picture, plain cursor";
    EXPECT_STREQ(TDCObject::ClassName, "TDCObject");
    EXPECT_STREQ(TDCObject2::ClassName, "TDCObject2");

    QImage picture(30, 20, QImage::Format_RGB32);
    picture.fill(0xFF112233);
    TDCObject withPicture(picture);
    withPicture.Kind = QStringLiteral("FOTKA");
    withPicture.File = QStringLiteral("/photos/a.jpg");
    // The object keeps the list and hands out the same pointer on each call here, so the test does
    // not free it.
    const QImage *images = withPicture.GetDragImages();
    ASSERT_NE(images, nullptr);
    EXPECT_EQ(images->size(), QSize(30, 20));
    EXPECT_EQ(images->depth(), 32);
    EXPECT_EQ(withPicture.GetDragImages(), images) << "the same list the second time";

    TDCObject2 files;
    files.Kind = QStringLiteral("PLIKG");
    files.Files << QStringLiteral("/a.jpg") << QStringLiteral("/b.jpg");
    EXPECT_EQ(files.Files.size(), 2);
}

TEST(FunPublicImages, StreamsAndClones)
{
    const QImage source = pattern(200, 100, true);
    const QByteArray png = SaveImageToStream(source, PngEncoder());
    QByteArray copy = png;
    QBuffer stream(&copy);
    stream.open(QIODevice::ReadOnly);
    // A read from this position would give no bytes, so the decoder has to rewind the stream
    // itself.
    stream.seek(stream.size()); // positioned at its end
    EXPECT_EQ(BitmapFromStream(stream).size(), QSize(200, 100));
    EXPECT_EQ(BitmapFromStream(SaveImageToStream(source, JpegEncoder())).size(), QSize(200, 100));
    EXPECT_TRUE(SaveImageToStream(QImage(), PngEncoder()).isEmpty()) << "a failed encoding is empty";
    EXPECT_TRUE(SaveImageToStream(source, imaging::Encoder{}).isEmpty());
    // The two directions fail differently: encoding returns an empty array, decoding throws.
    EXPECT_THROW(BitmapFromStream(QByteArray("nothing")), imaging::ImageError);

    QImage opaque(40, 30, QImage::Format_RGB32);
    opaque.fill(0xFF445566);
    const QImage clone = CloneToARGB(opaque);
    EXPECT_EQ(clone.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(clone.size(), QSize(40, 30));
    EXPECT_EQ(raw(clone, 39, 29), 0xFF445566u);
    QImage same = CloneToARGB(source);
    same.setPixel(5, 5, 0);
    EXPECT_NE(raw(source, 5, 5), 0u) << "a clone is a copy";

    QImage bitmap;
    // A null target is given the source's size. Equality with a partly transparent source also
    // shows that nothing lay beneath it to blend with.
    DrawImageToBitmap(source, bitmap);
    EXPECT_EQ(bitmap.size(), QSize(200, 100));
    EXPECT_EQ(bitmap.depth(), 32);
    EXPECT_EQ(bitmap, source);
}

} // namespace
