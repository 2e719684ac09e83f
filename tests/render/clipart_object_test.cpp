/*
 * Checks how a clipart object gets its initial size and how it is drawn in the texture, full-size
 * and print modes. Pictures come from an in-memory row whose FULLBIN and VIEWBIN hold different
 * colours, so a pixel shows which column was used. The failure cases count log entries as well as
 * checking the returned bitmap.
 */
#include "document/obj.h"
#include "render/arkusz.h"
#include "render/clipart_object.h"
#include "render/sheet_objects.h"
#include "tests/render/sheet_render_album.h"

#include <gtest/gtest.h>

using namespace zv;
using zv::test::near;
using zv::test::pixelAt;

namespace {

class FakeImageRow : public render::ObjectImageRow {
public:
    QMap<QString, QByteArray> columns;
    // A column that was never set comes back as an empty array, which is how the tests stand for a
    // row without that picture.
    QByteArray blob(const QString &column) const override { return columns.value(column); }
};

doc::TObj clipart(int w, int h)
{
    doc::TObj obj;
    obj.ID = 3;
    obj.TYP = QStringLiteral("KLIPART");
    obj.SZER = w;
    obj.WYS = h;
    obj.KRYCIE = 100;
    return obj;
}

} // namespace

TEST(ClipartObject, NewClipartTakesAFifthOfTheSheetInThePicturesProportions)
{
    render::TArkusz g;
    g.Width = 4960;
    g.Height = 3508;
    doc::TObj obj;
    render::InitClipartObject(g, QSize(600, 400), obj);
    EXPECT_EQ(obj.TYP, "KLIPART");
    // s is (4960 + 3508) / 5 cut to 1693 and r is 600 / (600 + 400). The width is 1015.8 cut to
    // 1015, and the height is the remainder 1693 − 1015 = 678, not 0.4 × 1693 cut to 677.
    EXPECT_EQ(obj.SZER, 1015); // s = 1693, r = 0.6
    EXPECT_EQ(obj.WYS, 678);
    EXPECT_FLOAT_EQ(obj.Aspect, 0.6f);
    EXPECT_EQ(obj.OBROT, 0);
    EXPECT_EQ(obj.KRYCIE, 100);
    EXPECT_EQ(obj.PARAMS.value("PngSzer"), "600");
    EXPECT_EQ(obj.PARAMS.value("PngWys"), "400");
}

TEST(ClipartObject, TextureUsesTheViewAndFullSizeTheObjectsOwnSize)
{
    FakeImageRow row;
    QImage full = test::solidImage(60, 40, 0x00000000);
    QPainter(&full).fillRect(0, 0, 30, 40, QColor(255, 0, 0));
    row.columns["FULLBIN"] = test::pngBytes(full);
    row.columns["VIEWBIN"] = test::pngBytes(test::solidImage(18, 12, 0xFF00FF00));

    const QImage texture = render::RenderClipartObject(clipart(300, 100), render::rmTexture, nullptr, row);
    ASSERT_EQ(texture.size(), QSize(512, 512));
    EXPECT_TRUE(near(pixelAt(texture, 0, 0), 0xFF00FF00));
    EXPECT_TRUE(near(pixelAt(texture, 511, 511), 0xFF00FF00));

    // The object rectangle decides the proportions; the picture's transparency is kept.
    const QImage image = render::RenderClipartObject(clipart(300, 100), render::rmFullSize, nullptr, row);
    ASSERT_EQ(image.size(), QSize(300, 100));
    // The 60-wide picture is stretched to 300, so x = 100 samples source column 20, inside the red
    // left half, and x = 200 samples column 40, which is transparent.
    EXPECT_TRUE(near(pixelAt(image, 100, 50), 0xFFFF0000));
    EXPECT_EQ(qAlpha(pixelAt(image, 200, 50)), 0);
    EXPECT_EQ(render::RenderClipartObject(clipart(300, 100), render::rmPrint, nullptr, row).size(), QSize(300, 100));
}

TEST(ClipartObject, UndecodablePictureGivesATransparentBitmap)
{
    test::LogCapture log;
    FakeImageRow row;
    row.columns["FULLBIN"] = QByteArray("not a png");
    const QImage image = render::RenderClipartObject(clipart(40, 30), render::rmFullSize, nullptr, row);
    ASSERT_EQ(image.size(), QSize(40, 30));
    EXPECT_EQ(qAlpha(pixelAt(image, 20, 15)), 0);
    // An empty column as well; a clipart without a size gives none.
    EXPECT_EQ(render::RenderClipartObject(clipart(40, 30), render::rmTexture, nullptr, row).size(), QSize(512, 512));
    EXPECT_TRUE(render::RenderClipartObject(clipart(0, 30), render::rmFullSize, nullptr, row).isNull());
    // One entry for each of the three renders above: the undecodable bytes, the unset VIEWBIN and
    // the zero width.
    EXPECT_EQ(log.text().count("[UOK.RCO."), 3);
}
