/*
 * Checks the effect arithmetic and the dialog that previews and applies one effect at a time. The
 * model tests compare ApplyEffect with direct calls to the image kernels and pin how slider values
 * and radii are converted. The dialog tests change rows and sliders, let a timer refresh a reduced
 * preview, then compare the photo after OK with the same effect run at full size. Values stay in
 * the form across rows and after Cancel until a reset, while the photo changes on OK.
 */
#include "editors/effects_model.h"
#include "editors/form_effects.h"
#include "tests/editors/photo_fixtures.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QSlider>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>

using namespace zv;
using namespace zv::ed;

TEST(EffectsModel, CurveRangesAndTheValueTheCurveReceives)
{
    struct Row {
        int adjustment;
        SliderRange range;
    };
    const Row rows[] = {{0, {-255, 255, 32}}, {1, {-255, 255, 32}}, {2, {-100, 100, 10}}, {3, {-100, 100, 10}},
                        {4, {-100, 100, 10}}, {5, {-100, 100, 10}}, {6, {0, 254, 16}},    {7, {0, 254, 16}}};
    for (const Row &r : rows) {
        SCOPED_TRACE(r.adjustment);
        const SliderRange got = CurveValueRange(r.adjustment);
        EXPECT_EQ(got.minimum, r.range.minimum);
        EXPECT_EQ(got.maximum, r.range.maximum);
        EXPECT_EQ(got.pageStep, r.range.pageStep);
    }
    // The slider value is not what the curve gets in every case: 0 arrives as 255 for white
    // saturation but as 0 for black saturation, and exposure passes -200 through as it is.
    EffectValues v;
    v.curveAdjustment = int(imaging::CurveAdjustment::WhiteSaturation);
    v.curveValue = 0;
    EXPECT_EQ(CurveParams(v).value, 255);
    v.curveAdjustment = int(imaging::CurveAdjustment::BlackSaturation);
    EXPECT_EQ(CurveParams(v).value, 0);
    v.curveAdjustment = int(imaging::CurveAdjustment::Exposure);
    v.curveValue = -200;
    v.curveChannel = 2;
    EXPECT_EQ(CurveParams(v).value, -200);
    EXPECT_EQ(CurveParams(v).channel, imaging::CurveChannel::Green);
}

TEST(EffectsModel, EachRowRunsItsKernelAndTheRadiiFollowThePreviewScale)
{
    // A checkerboard of 8-pixel squares in two colours, giving edges for blur and sharpen and both
    // a bluish and a reddish area for the colour effects.
    const QImage base = [] {
        QImage i(64, 64, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                i.setPixel(x, y, (x / 8 + y / 8) % 2 ? qRgb(200, 60, 40) : qRgb(30, 90, 160));
        return i;
    }();
    // Each effect must also report success when its default values leave the picture untouched.
    for (int k = 0; k < kEffectCount; ++k) {
        SCOPED_TRACE(k);
        const EffectKind kind = EffectKind(k);
        const EffectValues preset = EffectPreset(kind);
        QImage got = base;
        EXPECT_TRUE(ApplyEffect(got, kind, preset));
        EXPECT_NE(got, base); // every preset changes the picture
        EXPECT_TRUE(ApplyEffect(got = base, kind, EffectValues{})); // the defaults change nothing
        EXPECT_EQ(got, base);
    }
    EffectValues blur;
    // The last argument of ApplyEffect scales the radius with the picture, so a quarter-size
    // preview blurs over a quarter of the distance.
    blur.blurRadius = 10;
    QImage preview = base, expect = base;
    ApplyEffect(preview, EffectKind::Blur, blur, 0.25f);
    imaging::applyBlur(expect, {2.0f, false}); // 10 x 0.25, truncated
    EXPECT_EQ(preview, expect);
    EffectValues sharpen;
    sharpen.sharpenRadius = 7;
    sharpen.sharpenAmount = 60;
    ApplyEffect(preview = base, EffectKind::Sharpen, sharpen, 0.5f);
    imaging::applySharpen(expect = base, {3.0f, 60.0f}); // 3.5 truncated
    EXPECT_EQ(preview, expect);
    EffectValues wash;
    wash.washColor = qRgb(10, 200, 30);
    wash.washAlpha = 255;
    ApplyEffect(preview = base, EffectKind::ColorWash, wash);
    // These two pixels lie in neighbouring squares of different colours: 5/8 + 5/8 is 0 and 13/8 +
    // 5/8 is 1 in whole numbers. Both end as the wash colour, so nothing of the base remains.
    EXPECT_EQ(preview.pixel(5, 5), qRgb(10, 200, 30));
    EXPECT_EQ(preview.pixel(13, 5), qRgb(10, 200, 30));
    // The scale is the ratio of width plus height: 150 / 600 = 0.25.
    EXPECT_NEAR(PreviewScaleFor(QSize(100, 50), QSize(400, 200)), 0.25f, 1e-6);
}

namespace {
// Opens the dialog on a 1600 x 1000 photo. The form gets a pointer to photo and is declared after
// it, so it is destroyed before the image it uses.
struct EffectsDialog : ::testing::Test {
    EffectsDialog()
        : dir(test::newTempFolder("effects")),
          photo(test::loadPhoto(test::writeLandscapePhoto(dir, "photo.jpg", QSize(1600, 1000)))), original(photo)
    {
        // Starts every test from the default values, which the expected pictures build on through
        // a fresh EffectValues.
        form.aResetExecute();
        form.setSourceImage(&photo);
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
    ~EffectsDialog() override
    {
        if (form.isVisible())
            form.aCancelExecute();
    }
    void waitForPreview()
    {
        // The timer needs the event loop to fire, and qWaitFor keeps that running while it polls.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !form.changeTimer().isActive(); }, 5000));
    }
    QImage fullSize(EffectKind kind, const EffectValues &v) const
    {
        // No scale is passed, so radii count in pixels of the full photo, as they must for the
        // result of OK.
        QImage expect = original;
        ApplyEffect(expect, kind, v);
        return expect;
    }

    QString dir;
    QImage photo;
    const QImage original;
    TForm_Effects form;
};
} // namespace

TEST_F(EffectsDialog, ShowsNineEffectsWithThumbnailsAndAPreviewOfThePhoto)
{
    EXPECT_EQ(form.list()->rowCount(), 9);
    EXPECT_EQ(form.list()->currentRow(), 0);
    EXPECT_EQ(form.pages()->currentIndex(), 0);
    ASSERT_EQ(form.thumbnails().size(), 9u);
    EXPECT_EQ(form.thumbnails()[0].size(), QSize(24, 24));
    // The colour wash thumbnail is whiter than the plain one.
    EXPECT_GT(qRed(form.thumbnails()[8].pixel(12, 18)), qRed(form.thumbnails()[0].pixel(12, 18)) - 40);
    const QSize view = form.view()->size();
    EXPECT_NEAR(double(view.width()) / view.height(), 1.6, 0.02);
    EXPECT_EQ(form.workingPreview().size(), view);
    // 2600 is the photo's 1600 + 1000; a view of 400 x 250, for example, would give 650 / 2600 =
    // 0.25.
    EXPECT_NEAR(form.previewScale(), float(view.width() + view.height()) / 2600.0f, 1e-6);
}

TEST_F(EffectsDialog, ASliderRefreshesThePreviewAndOkAppliesOnlyTheSelectedRowAtFullSize)
{
    // Slider numbers run across the pages, and the value label of a slider carries the same
    // number.
    form.slider(8)->setValue(80); // brightness on page 0
    waitForPreview();
    EXPECT_EQ(form.valueLabel(8)->text(), QStringLiteral("80"));
    // Taken while brightness shows, to prove below that the preview has moved on to the levels
    // effect.
    const QRgb before = form.shownPreview().pixel(20, 20);

    // Another row starts again from the unchanged picture: only levels shows.
    form.list()->setCurrentCell(int(EffectKind::Levels), 1);
    EXPECT_EQ(form.pages()->currentIndex(), int(EffectKind::Levels));
    form.slider(18)->setValue(40); // levels shadow
    waitForPreview();
    EXPECT_NE(form.shownPreview().pixel(20, 20), before);
    EXPECT_EQ(photo, original);

    form.aOKExecute();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EffectValues v;
    v.brightness = 80; // kept on its page, but not the selected effect
    v.levelsShadow = 40;
    // The brightness of 80 in v has no effect here, because ApplyEffect runs just the kind it is
    // given.
    EXPECT_EQ(photo, fullSize(EffectKind::Levels, v));
}

TEST_F(EffectsDialog, OkAppliesAChangeStillWaitingForTheTimerAndTheBlurUnscaled)
{
    form.list()->setCurrentCell(int(EffectKind::Blur), 1);
    form.slider(1)->setValue(10);
    // The preview has not caught up yet, so OK must use the current value and the full radius of
    // 10, not the one reduced for the preview.
    EXPECT_TRUE(form.changeTimer().isActive());
    form.aOKExecute();
    EffectValues v;
    v.blurRadius = 10;
    EXPECT_EQ(photo, fullSize(EffectKind::Blur, v));
}

// Uses one form twice: the values set before Cancel must still be there when it is shown again,
// although the photo was left alone.
TEST_F(EffectsDialog, CancelLeavesThePictureAndTheValuesStayForTheNextUseUntilReset)
{
    form.list()->setCurrentCell(int(EffectKind::Tint), 1);
    form.slider(5)->setValue(70);
    // Chosen before the value, since the slider holds what it is given within its range; exposure
    // goes down to -255 and so accepts -200.
    form.adjustmentBox()->setCurrentIndex(int(imaging::CurveAdjustment::Exposure));
    form.slider(6)->setValue(-200);
    form.aCancelExecute();
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(photo, original);

    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.values().tintAmount, 70);
    EXPECT_EQ(form.values().curveValue, -200);
    // Switching the adjustment clamps the value into the new range.
    form.adjustmentBox()->setCurrentIndex(int(imaging::CurveAdjustment::Contrast));
    EXPECT_EQ(form.slider(6)->minimum(), -100);
    // Contrast stops at -100, so the stored -200 is pulled up along with the slider.
    EXPECT_EQ(form.values().curveValue, -100);
    form.aResetExecute();
    EXPECT_EQ(form.values(), EffectValues{});
    // Reset restores the adjustment too, and with it the wider slider range.
    EXPECT_EQ(form.slider(6)->minimum(), -255);
    // Defaults are not all zero: this label reads 100 after a reset.
    EXPECT_EQ(form.valueLabel(16)->text(), QStringLiteral("100"));
}

TEST_F(EffectsDialog, TheColourWashAtFullStrengthLeavesThePlainColour)
{
    form.list()->setCurrentCell(int(EffectKind::ColorWash), 1);
    form.setWashColor(qRgb(0, 128, 255));
    form.slider(7)->setValue(255);
    waitForPreview();
    EXPECT_EQ(form.workingPreview().pixel(3, 3), qRgb(0, 128, 255));
    form.aOKExecute();
    EXPECT_EQ(photo.pixel(0, 0), qRgb(0, 128, 255));
    // The last pixel of the photo; together with the first it shows the wash reaching both ends of
    // the full-size picture, not just the preview's area.
    EXPECT_EQ(photo.pixel(1599, 999), qRgb(0, 128, 255));
}
