/*
 * Renders photo objects through PhotoRenderer and checks chosen pixels of the result. The fixture
 * holds a spread geometry, a renderer built on it, an image row in memory and a temporary folder.
 * A test puts encoded pictures into the row, builds an object with a crop, renders it and probes
 * points whose colour tells which layer won. Masks, overlays and frame pictures take another way
 * in, as file paths in the object's PARAMS. The last test needs no fixture and checks how a master
 * parameter becomes the DefFrame34 flag.
 */
#include "document/obj.h"
#include "document/shadow_frame.h"
#include "platform/imaging/bitmap.h"
#include "render/gen_arkusz.h"
#include "render/photo_object.h"
#include "render/sheet_objects.h"
#include "tests/render/fake_params.h"
#include "tests/render/sheet_render_album.h"
#include "tests/support/test_env.h"

#include <gtest/gtest.h>

#include <QDir>

using namespace zv;
using zv::doc::TObj;
using zv::test::near;
using zv::test::pixelAt;

namespace {

// A stored image row of fixed columns.
class FakeImageRow : public render::ObjectImageRow {
public:
    // Open to the tests, which swap pictures between two renderings. A column that was not set
    // reads as an empty array.
    QMap<QString, QByteArray> columns;
    QByteArray blob(const QString &column) const override { return columns.value(column); }
};

// Builds a filled photo slot. kadr is the crop as "x;y;width;height" in pixels of the stored
// photo, passed as raw text so that a test can also hand in a malformed one.
TObj photoObject(int w, int h, const QString &kadr, const QString &typ = QStringLiteral("FOTKA"))
{
    TObj obj;
    obj.ID = 7;
    obj.TYP = typ;
    obj.SZER = w;
    obj.WYS = h;
    obj.KRYCIE = 100;
    // A name here marks the slot as filled; the pixels come from the row. The placeholder test
    // clears it.
    obj.PLIK = QStringLiteral("photo.png");
    obj.Aspect = TObj::aspectOf(w, h);
    obj.PARAMS.setValue(QStringLiteral("Kadr"), kadr);
    return obj;
}

// Pages of 254 mm at 100 dpi: 999 pixels (the product is a multiple of 127), a spread of
// 1998 x 999, the standard frame's unit.
struct PhotoRendering : ::testing::Test {
    // geometry must stay declared before photos, because members are initialised in that order and
    // the renderer is built from it. SetUp fills the geometry only afterwards, and the renderer
    // has to see those values.
    render::TGenArkusz geometry{test::programDir() + QStringLiteral("Images/")};
    render::PhotoRenderer photos{geometry, test::programDir() + QStringLiteral("Images/")};
    FakeImageRow row;
    QString folder = test::newTempFolder(QStringLiteral("photo"));

    // The geometry matters to the photos through the standard frame, whose thickness depends on
    // the spread's width and height.
    void SetUp() override
    {
        test::FakeGeometryParams p;
        p.album("album", "dpi", "100").album("album", "dubel", "T");
        p.album("strona", "szer", "254").album("strona", "wys", "254");
        geometry.SetupAlbumGeometry(p);
    }
    // Returns the full path, ready to be stored in PARAMS. PNG keeps colours and alpha exactly, so
    // masks and overlays arrive as painted.
    QString pictureFile(const QString &name, const QImage &image)
    {
        const QString path = folder + name;
        image.save(path, "PNG");
        return path;
    }
};

} // namespace

// The crop is 4:3 and the object 2:1, so the two axes scale differently. Object pixel (150, 25)
// comes from x = 200 + 150 × 2 = 500 and y = 150 + 25 × 3 = 225, in the upper right quadrant.
TEST_F(PhotoRendering, CropOfTheSourceIsStretchedOverTheObject)
{
    row.columns["FULLBIN"] = test::pngBytes(test::quadrantImage(800, 600));
    // The middle half of the photo: each quadrant takes a quarter of the object.
    const TObj obj = photoObject(200, 100, QStringLiteral("200;150;400;300"));
    const QImage image = photos.RenderPhotoObject(obj, render::rmFullSize, nullptr, row);
    ASSERT_EQ(image.size(), QSize(200, 100));
    EXPECT_TRUE(near(pixelAt(image, 50, 25), test::kGreen));
    EXPECT_TRUE(near(pixelAt(image, 150, 25), test::kYellow));
    EXPECT_TRUE(near(pixelAt(image, 50, 75), test::kCyan));
    EXPECT_TRUE(near(pixelAt(image, 150, 75), test::kMagenta));

    // The same from a JPEG decoded at a reduced size on the way.
    row.columns["FULLBIN"] = test::jpegBytes(test::quadrantImage(3200, 2400));
    // The crop stays in pixels of the 3200 × 2400 photo. When the decoder delivers a smaller
    // picture, the crop has to be scaled with it, or the wrong quadrants would show.
    const TObj small = photoObject(100, 50, QStringLiteral("800;600;1600;1200"));
    const QImage reduced = photos.RenderPhotoObject(small, render::rmFullSize, nullptr, row);
    ASSERT_EQ(reduced.size(), QSize(100, 50));
    EXPECT_TRUE(near(pixelAt(reduced, 20, 10), test::kGreen, 8));
    EXPECT_TRUE(near(pixelAt(reduced, 80, 40), test::kMagenta, 8));
}

// The reduction follows from the crop area against the target size, not from the size of the photo
// alone.
TEST_F(PhotoRendering, DecodeForAreaReducesOnlyAsFarAsTheTargetNeeds)
{
    const QByteArray jpeg = test::jpegBytes(test::quadrantImage(1600, 1200));
    // 1600 × 1200 shown at 400 × 300 needs a quarter of the pixels on each axis.
    const render::PhotoSource quarter = render::DecodeForArea(jpeg, QRectF(0, 0, 1600, 1200), QSize(400, 300), "t");
    EXPECT_EQ(quarter.image.size(), QSize(400, 300));
    // The scale is decoded size over stored size, the factor that carries crop coordinates over to
    // the decoded picture.
    EXPECT_DOUBLE_EQ(quarter.scaleX, 0.25);
    // A crop shown larger than it is stored: the whole picture, never enlarged.
    const render::PhotoSource whole = render::DecodeForArea(jpeg, QRectF(0, 0, 100, 100), QSize(400, 300), "t");
    EXPECT_EQ(whole.image.size(), QSize(1600, 1200));
    EXPECT_DOUBLE_EQ(whole.scaleY, 1.0);
    // Here unreadable bytes throw; RenderPhotoObject turns the same failure into a log entry and a
    // null image.
    EXPECT_THROW(render::DecodeForArea(QByteArray("not a picture"), {}, QSize(10, 10), "t"), imaging::ImageError);
}

// The two columns hold different colours, so a pixel shows which was used: cyan VIEWBIN for the
// texture, red FULLBIN for the full size.
TEST_F(PhotoRendering, TextureHasATransparentBorderAndUsesTheView)
{
    row.columns["FULLBIN"] = test::pngBytes(test::solidImage(1000, 1000, 0xFFFF0000));
    row.columns["VIEWBIN"] = test::pngBytes(test::solidImage(300, 300, 0xFF00FFFF));
    // The crop is 1000 pixels wide but the view only 300. Taken as view pixels it would leave most
    // of the texture empty, so the probes at 256 and 510 also check that it is converted.
    const TObj obj = photoObject(400, 300, QStringLiteral("0;0;1000;1000"));
    const QImage texture = photos.RenderPhotoObject(obj, render::rmTexture, nullptr, row);
    ASSERT_EQ(texture.size(), QSize(512, 512));
    for (QPoint border : {QPoint(0, 0), QPoint(511, 511), QPoint(0, 300), QPoint(300, 511)})
        EXPECT_EQ(qAlpha(pixelAt(texture, border.x(), border.y())), 0) << border.x() << "," << border.y();
    // (1, 1) and (510, 510) are the first and last pixels inside, which fixes the transparent
    // border at exactly one pixel.
    for (QPoint inside : {QPoint(1, 1), QPoint(510, 510), QPoint(256, 256)})
        EXPECT_TRUE(near(pixelAt(texture, inside.x(), inside.y()), 0xFF00FFFF)) << inside.x() << "," << inside.y();
    const QImage full = photos.RenderPhotoObject(obj, render::rmFullSize, nullptr, row);
    EXPECT_EQ(full.size(), QSize(400, 300));
    EXPECT_TRUE(near(pixelAt(full, 200, 150), 0xFFFF0000));
}

TEST_F(PhotoRendering, EmptySlotShowsThePlaceholderWholeWhateverTheCrop)
{
    TObj obj = photoObject(300, 200, QStringLiteral("5000;5000;10;10"));
    // Without a file name the slot is empty. The crop lies far outside the picture, so using it
    // would draw nothing of the placeholder.
    obj.PLIK.clear();
    const QImage image = photos.RenderPhotoObject(obj, render::rmFullSize, nullptr, row);
    ASSERT_EQ(image.size(), QSize(300, 200));
    const QImage placeholder = QImage(test::programDir() + "Images/InsertPhoto.png")
                                   .scaled(300, 200, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                   .convertToFormat(QImage::Format_ARGB32);
    // The two scalings need not agree on every pixel. Of the 20 × 30 = 600 points compared, fewer
    // than 12 may differ by more than the tolerance.
    int differing = 0;
    for (int y = 0; y < 200; y += 10)
        for (int x = 0; x < 300; x += 10)
            differing += near(pixelAt(image, x, y), placeholder.pixel(x, y), 24) ? 0 : 1;
    EXPECT_LT(differing, 12);
}

// The crop spans x 50 to 150 of a photo that ends at 100, so only the left half of the object is
// covered. FOTKA leaves the remainder transparent, XFOTKA fills it with white.
TEST_F(PhotoRendering, FixedWindowIsWhiteWhereThePhotoLeavesItAndTheMaskCutsBoth)
{
    row.columns["FULLBIN"] = test::pngBytes(test::solidImage(100, 100, 0xFF000080));
    // The crop reaches past the photo's right half: that half of the object stays uncovered.
    const QString kadr = QStringLiteral("50;0;100;100");
    const QImage plain = photos.RenderPhotoObject(photoObject(200, 100, kadr), render::rmFullSize, nullptr, row);
    const QImage fixed = photos.RenderPhotoObject(photoObject(200, 100, kadr, "XFOTKA"), render::rmFullSize, nullptr, row);
    EXPECT_TRUE(near(pixelAt(plain, 50, 50), 0xFF000080));
    EXPECT_EQ(qAlpha(pixelAt(plain, 150, 50)), 0);
    EXPECT_TRUE(near(pixelAt(fixed, 50, 50), 0xFF000080));
    EXPECT_EQ(pixelAt(fixed, 150, 50), 0xFFFFFFFFu);

    // A mask white at the bottom cuts the photo and the white alike.
    QImage mask = test::solidImage(20, 20, 0xFF000000);
    // The unnamed painter is destroyed at the end of the statement, so painting has finished
    // before the mask is saved.
    QPainter(&mask).fillRect(0, 10, 20, 10, Qt::white);
    TObj masked = photoObject(200, 100, kadr, "XFOTKA");
    masked.PARAMS.setValue("Maska", pictureFile("mask.png", mask));
    const QImage cut = photos.RenderPhotoObject(masked, render::rmFullSize, nullptr, row);
    // The 20 × 20 mask is stretched over the object, so its white half starts at y = 50. Above it
    // the white fill must survive; below it both the photo and the fill must go.
    EXPECT_EQ(pixelAt(cut, 150, 20), 0xFFFFFFFFu);
    EXPECT_EQ(qAlpha(pixelAt(cut, 50, 80)), 0);
    EXPECT_EQ(qAlpha(pixelAt(cut, 150, 80)), 0);
}

// The new alpha is photo alpha & (255 - mask blue). For alpha 0x7F and blue 1 that is 0x7F & 0xFE
// = 0x7E; for 0xC0 and blue 0xF0 it is 0xC0 & 0x0F = 0, where multiplying the two would leave
// about 11.
TEST_F(PhotoRendering, MaskAlphaIsTheAndOfAlphaAndTheInverseBlue)
{
    struct Case {
        QRgb photo;
        QRgb mask;
        int alpha;
    };
    const Case cases[] = {
        {0xFF204060, 0xFF000080, 127}, // blue 128 on an opaque photo
        {0xFF204060, 0xFF000000, 255}, // black keeps
        {0xFF204060, 0xFFFFFFFF, 0},   // white cuts
        {0xC0204060, 0xFF0000F0, 0x0F & 0xC0}, // bitwise, not 255 - blue
        {0x7F204060, 0xFF000001, 0x7E},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.photo << " / " << c.mask);
        // The bitmap is changed in place and must still be premultiplied afterwards.
        QImage bitmap = imaging::toPremultiplied(test::solidImage(4, 4, c.photo));
        const QImage mask = test::solidImage(4, 4, c.mask);
        render::PhotoRenderer::CombineMaskAlpha(bitmap, mask);
        EXPECT_EQ(bitmap.format(), QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(qAlpha(pixelAt(bitmap, 1, 1)), c.alpha);
    }

    // Sizes that differ: logged, the photo unchanged.
    test::LogCapture log;
    QImage bitmap = imaging::toPremultiplied(test::solidImage(4, 4, 0xFF204060));
    // The mask is all white and would clear every pixel if it were applied, so an alpha of 255
    // shows that it was skipped.
    render::PhotoRenderer::CombineMaskAlpha(bitmap, test::solidImage(3, 3, 0xFFFFFFFF));
    EXPECT_EQ(qAlpha(pixelAt(bitmap, 1, 1)), 255);
    EXPECT_TRUE(log.text().contains("[UOP.DM.963]"));
}

TEST_F(PhotoRendering, EllipseFrameClearsTheCornersAndPaintsARing)
{
    row.columns["FULLBIN"] = test::pngBytes(test::solidImage(400, 400, 0xFF00FF00));
    // The ring thickness below is worked out from 1998 + 999 = 2997; if the fixture's geometry
    // changes, this stops the test before the pixel checks mislead.
    ASSERT_EQ(geometry.Spread()->Width + geometry.Spread()->Height, 2997);
    TObj obj = photoObject(400, 400, QStringLiteral("0;0;400;400"));
    // The colour is written red, green, blue, alpha: FF0000FF is opaque red here, while reading
    // alpha first would make it blue.
    obj.PARAMS.setValue("Ramka", "Standard:Ellipse;8;FF0000FF;;0");
    const QImage image = photos.RenderPhotoObject(obj, render::rmFullSize, nullptr, row);
    EXPECT_EQ(qAlpha(pixelAt(image, 2, 2)), 0);
    EXPECT_EQ(qAlpha(pixelAt(image, 397, 397)), 0);
    EXPECT_TRUE(near(pixelAt(image, 200, 200), 0xFF00FF00));
    // The ring: 2997 * 8 * 0.00025 = 5.994, truncated to 5 pixels inside the outer ellipse,
    // which runs one pixel outside the bitmap.
    EXPECT_TRUE(near(pixelAt(image, 200, 1), 0xFFFF0000, 40));
    EXPECT_TRUE(near(pixelAt(image, 200, 2), 0xFFFF0000, 8));
    EXPECT_TRUE(near(pixelAt(image, 200, 6), 0xFF00FF00, 8));

    // A rectangle frame keeps the corners and paints them.
    obj.PARAMS.setValue("Ramka", "Standard:Rectangle;8;0000FFFF;;0");
    const QImage rect = photos.RenderPhotoObject(obj, render::rmFullSize, nullptr, row);
    EXPECT_TRUE(near(pixelAt(rect, 1, 1), 0xFF0000FF));
    EXPECT_TRUE(near(pixelAt(rect, 200, 3), 0xFF0000FF));
    EXPECT_TRUE(near(pixelAt(rect, 200, 6), 0xFF00FF00));
}

// Pins the layer order: the photo, the overlay on it, the mask cutting both, then the frame
// picture. Each picture is 10 × 10 and stretched ten times, so the frame's single blue column
// covers about x 0 to 9.
TEST_F(PhotoRendering, OverlayIsCutByTheMaskAndTheFramePictureLiesOverBoth)
{
    row.columns["FULLBIN"] = test::pngBytes(test::solidImage(100, 100, 0xFF00FF00));
    // The overlay is red in its upper half and transparent below, so y = 20 and y = 80 tell
    // overlay and photo apart.
    QImage effect = test::solidImage(10, 10, 0x00000000);
    QPainter(&effect).fillRect(0, 0, 10, 5, QColor(255, 0, 0));
    QImage frame = test::solidImage(10, 10, 0x00000000);
    QPainter(&frame).fillRect(0, 0, 1, 10, QColor(0, 0, 255));
    QImage mask = test::solidImage(10, 10, 0xFF000000);
    QPainter(&mask).fillRect(5, 0, 5, 10, Qt::white);
    TObj obj = photoObject(100, 100, QStringLiteral("0;0;100;100"));
    obj.PARAMS.setValue("Efekt", pictureFile("effect.png", effect));
    obj.PARAMS.setValue("Maska", pictureFile("mask2.png", mask));
    // A file path in Ramka means a frame picture; the texts starting with "Standard:" in the
    // ellipse test describe a drawn frame instead.
    obj.PARAMS.setValue("Ramka", pictureFile("frame.png", frame));
    const QImage image = photos.RenderPhotoObject(obj, render::rmFullSize, nullptr, row);
    EXPECT_TRUE(near(pixelAt(image, 30, 20), 0xFFFF0000));   // overlay over the photo
    EXPECT_TRUE(near(pixelAt(image, 30, 80), 0xFF00FF00));   // photo
    EXPECT_EQ(qAlpha(pixelAt(image, 80, 20)), 0);            // overlay cut by the mask
    EXPECT_TRUE(near(pixelAt(image, 3, 20), 0xFF0000FF));    // frame over everything

    // Missing pictures are skipped without a word.
    test::LogCapture log;
    obj.PARAMS.setValue("Efekt", folder + "none.png");
    obj.PARAMS.setValue("Maska", folder + "none.png");
    obj.PARAMS.setValue("Ramka", folder + "none.png");
    const QImage plain = photos.RenderPhotoObject(obj, render::rmFullSize, nullptr, row);
    // This point was cut by the mask a moment ago. Seeing the photo here shows that a missing mask
    // cuts nothing and a missing overlay paints nothing.
    EXPECT_TRUE(near(pixelAt(plain, 80, 20), 0xFF00FF00));
    EXPECT_TRUE(log.text().isEmpty());
}

// One bad object must not stop the drawing of a sheet, so each failure ends in a null image or a
// blank one, not in an exception.
TEST_F(PhotoRendering, ObjectsThatCannotBeDrawnAreLoggedNotFatal)
{
    test::LogCapture log;
    row.columns["FULLBIN"] = QByteArray("garbage");
    EXPECT_TRUE(photos.RenderPhotoObject(photoObject(100, 100, "0;0;10;10"), render::rmFullSize, nullptr, row).isNull());
    // The row gets a readable picture again, so the next two null images can only come from the
    // zero width and the negative height.
    row.columns["FULLBIN"] = test::pngBytes(test::solidImage(10, 10, 0xFF00FF00));
    EXPECT_TRUE(photos.RenderPhotoObject(photoObject(0, 100, "0;0;10;10"), render::rmFullSize, nullptr, row).isNull());
    EXPECT_TRUE(photos.RenderPhotoObject(photoObject(100, -5, "0;0;10;10"), render::rmFullSize, nullptr, row).isNull());
    // A malformed crop draws nothing of the photo.
    const QImage blank = photos.RenderPhotoObject(photoObject(50, 50, "1;2;x"), render::rmFullSize, nullptr, row);
    ASSERT_EQ(blank.size(), QSize(50, 50));
    EXPECT_EQ(qAlpha(pixelAt(blank, 25, 25)), 0);
    // Four objects are drawn but three entries expected, as many as there were null images.
    EXPECT_EQ(log.text().count("[UOP.RPO."), 3);
}

// The text has to be exactly 1, without trimming: " 1" and T both give false. When the parameter
// is absent the flag is true.
TEST(PhotoSettings, DefFrame34IsOnlyTheExactTextOne)
{
    struct Master : doc::MasterParamSource {
        // A null value stands for an absent parameter, in which case the caller's own default is
        // handed back. An empty but non-null text would count as set.
        QString value;
        QString MasterParam(const QString &s, const QString &n, const QString &def) const override
        {
            return s == "inne_newfoto" && n == "def_frame_34" && !value.isNull() ? value : def;
        }
    } master;
    // The geometry is never set up, since loading the setting does not depend on it.
    render::TGenArkusz geometry;
    render::PhotoRenderer photos(geometry);
    // One element has to keep its spelled-out pair type; the list's type is deduced from it, as
    // bare braces give the compiler nothing to go by. The same renderer loads every value, so each
    // load must replace the flag left by the one before.
    for (const auto &[value, expected] : {std::pair<QString, bool>{QString(), true}, {"1", true}, {"0", false}, {"T", false}, {" 1", false}}) {
        master.value = value;
        photos.LoadNewPhotoSettings(&master);
        EXPECT_EQ(photos.DefFrame34, expected) << value.toStdString();
    }
}
