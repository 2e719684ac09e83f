#include "document/geometry.h"
#include "document/obj.h"
#include "render/arkusz.h"
#include "render/photo_crop.h"

#include <gtest/gtest.h>

using namespace zv;
using zv::doc::Rect;
using zv::doc::TObj;

namespace {

render::TArkusz sheet(int w, int h)
{
    render::TArkusz g;
    g.Width = w;
    g.Height = h;
    return g;
}

Rect crop(const TObj &obj)
{
    return doc::TextToRect(obj.PARAMS.value(QStringLiteral("Kadr")));
}

TObj photo(int w, int h, int photoW, int photoH, Rect kadr)
{
    TObj obj;
    obj.TYP = QStringLiteral("FOTKA");
    obj.SZER = w;
    obj.WYS = h;
    obj.Aspect = TObj::aspectOf(w, h);
    obj.PARAMS.setValue(QStringLiteral("FotoSzer"), QString::number(photoW));
    obj.PARAMS.setValue(QStringLiteral("FotoWys"), QString::number(photoH));
    obj.PARAMS.setValue(QStringLiteral("Kadr"), doc::RectToText(kadr.X, kadr.Y, kadr.Width, kadr.Height));
    return obj;
}

} // namespace

TEST(PhotoCrop, NewPhotoFramesFollowTheSettingOnAThreeByTwoSheet)
{
    struct Case {
        int w, h;
        bool defFrame34;
        int szer, wys;
        Rect kadr;
        float aspect;
    };
    const Case cases[] = {
        // 4:3 centred in the 2:1 photo: 2666 x 2000 (the ratio split of 6000 truncated).
        {4000, 2000, true, 1142, 858, doc::FitRectWithRatio(0, 0, 4000, 2000, render::kRatio43), render::kRatio43},
        {4000, 2000, false, 1333, 667, {0, 0, 4000, 2000}, 4000.0f / 6000.0f},
        {3000, 4000, true, 857, 1143, doc::FitRectWithRatio(0, 0, 3000, 4000, render::kRatio34), render::kRatio34},
        {3000, 4000, false, 857, 1143, {0, 0, 3000, 4000}, 3000.0f / 7000.0f},
        // A square photo gets the portrait frame.
        {1000, 1000, true, 857, 1143, doc::FitRectWithRatio(0, 0, 1000, 1000, render::kRatio34), render::kRatio34},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " defFrame34=" << c.defFrame34);
        TObj obj;
        obj.KRYCIE = 7;
        obj.OBROT = 30;
        render::InitPhotoObject(sheet(3000, 2000), QSize(c.w, c.h), obj, c.defFrame34);
        EXPECT_EQ(obj.TYP, "FOTKA");
        EXPECT_EQ(obj.SZER, c.szer);
        EXPECT_EQ(obj.WYS, c.wys);
        EXPECT_EQ(obj.SZER + obj.WYS, 2000); // 40 % of width + height
        EXPECT_EQ(obj.OBROT, 0);
        EXPECT_EQ(obj.KRYCIE, 100);
        EXPECT_FLOAT_EQ(obj.Aspect, c.aspect);
        EXPECT_EQ(crop(obj), c.kadr);
        EXPECT_EQ(obj.PARAMS.value("FotoSzer"), QString::number(c.w));
        EXPECT_EQ(obj.PARAMS.value("FotoWys"), QString::number(c.h));
    }
    // The 4:3 crop of the wide photo, worked out: f = trunc(6000 * 0.5714286) = 3428, g = 2572,
    // s = 2000 / 2572, l = trunc(3428 * s) = 2665, n = 2000.
    EXPECT_EQ(doc::FitRectWithRatio(0, 0, 4000, 2000, render::kRatio43), (Rect{667, 0, 2665, 2000}));
}

TEST(PhotoCrop, FitCropToFrameTakesTheLargestCentredCrop)
{
    // A wide photo in a square frame: s = 500 / 2000, the crop 2000 x 2000 centred.
    TObj obj = photo(500, 500, 4000, 2000, {});
    render::FitCropToFrame(obj);
    EXPECT_EQ(crop(obj), (Rect{1000, 0, 2000, 2000}));

    // A tall photo in a wide frame: s = 857 / 3000 in single precision.
    obj = photo(857, 400, 3000, 4000, {});
    render::FitCropToFrame(obj);
    const float s = 857.0f / 3000.0f;
    const Rect expected{0, int((4000 - int(400.0f / s)) * 0.5), int(857.0f / s), int(400.0f / s)};
    EXPECT_EQ(crop(obj), expected);
    EXPECT_LE(expected.Width, 3000);

    // No photo size: the crop stays as it was, nothing divides by zero.
    obj = photo(500, 500, 0, 0, {1, 2, 3, 4});
    render::FitCropToFrame(obj);
    EXPECT_EQ(crop(obj), (Rect{1, 2, 3, 4}));
}

TEST(PhotoCrop, ZoomStepsAreEightPercentAndDoNotReturnExactly)
{
    TObj obj = photo(400, 300, 4000, 3000, {1000, 750, 2000, 1500});
    render::ZoomCrop(obj, true);
    // S = 3500 - 280 = 3220; nw = trunc(3220 * 4/7) = 1840, nh = 1380; x = 1000 + 80, y = 750 + 60.
    EXPECT_EQ(crop(obj), (Rect{1080, 810, 1840, 1380}));
    render::ZoomCrop(obj, false);
    const Rect back = crop(obj);
    EXPECT_NE(back, (Rect{1000, 750, 2000, 1500}));
    // S = 3220 * 1.08 = 3477.6: 1987 x 1490.
    EXPECT_EQ(back.Width, 1987);
    EXPECT_EQ(back.Height, 1490);

    // Ctrl doubles the step.
    obj = photo(400, 300, 4000, 3000, {1000, 750, 2000, 1500});
    render::ZoomCrop(obj, true, true);
    EXPECT_EQ(crop(obj).Width, int(float(3500 - 560) * (400.0f / 700.0f)));
}

TEST(PhotoCrop, CropZoomedBeyondThePhotoIsClampedInside)
{
    TObj obj = photo(400, 300, 4000, 3000, {100, 100, 3900, 2925});
    render::ZoomCrop(obj, false);
    const Rect r = crop(obj);
    // Wider than the photo: its width with the object's proportions, moved back inside.
    EXPECT_EQ(r.Width, 4000);
    EXPECT_EQ(r.Height, int(4000 / (400.0f / 700.0f) - 4000));
    EXPECT_EQ(r.X, 0);
    EXPECT_GE(r.Y, 0);
    EXPECT_LE(r.Y + r.Height, 3000);

    Rect outside{-50, 2900, 800, 600};
    render::ClampCrop(obj, outside);
    EXPECT_EQ(outside, (Rect{0, 2400, 800, 600}));
}

TEST(PhotoCrop, RescaleOnASideResizeKeepsThePhotoScale)
{
    // The frame was 400 x 300 and is dragged to 600 x 300.
    TObj obj = photo(600, 300, 4000, 3000, {1000, 750, 800, 600});
    render::RescaleCropOnResize(obj, 400, 300);
    // S = trunc(800 * 1.5 + 600) = 1800; nw = trunc(1800 * 2/3) = 1200, nh = 600.
    EXPECT_EQ(crop(obj), (Rect{800, 750, 1200, 600}));

    // Nothing changed: nothing happens.
    TObj same = photo(400, 300, 4000, 3000, {1, 2, 800, 600});
    render::RescaleCropOnResize(same, 400, 300);
    EXPECT_EQ(crop(same), (Rect{1, 2, 800, 600}));
}

TEST(PhotoCrop, FrameToCropKeepsCentreAndSize)
{
    TObj obj = photo(400, 400, 4000, 3000, {0, 0, 4000, 2000});
    obj.POZX = 100;
    obj.POZY = 200;
    render::FitFrameToCrop(obj);
    // r = 2/3, S = 800: 533 x 267 about the centre (300, 400).
    EXPECT_EQ(obj.SZER, 533);
    EXPECT_EQ(obj.WYS, 267);
    EXPECT_EQ(obj.POZX, 34);  // floor(300 - 266.5 + 0.5)
    EXPECT_EQ(obj.POZY, 267); // floor(400 - 133.5 + 0.5)
}
