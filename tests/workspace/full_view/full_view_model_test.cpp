// The full view's arithmetic: fit, zoom about a point, 100 %, panning within the margin, the
// shrink after a failed paint ending at the fit zoom, and the page list.

#include "workspace/full_view/full_view_model.h"

#include <gtest/gtest.h>

using namespace zv::ws;

namespace {

FullViewModel fitted(QSize panel, float w, float h)
{
    FullViewModel m;
    m.setPanel(panel);
    m.setSheet(w, h);
    m.setUpperLimit(1.0f);
    m.ZoomToFit();
    return m;
}

} // namespace

TEST(FullViewModel, FitCentresTheSheetInsideTheMarginAndBecomesTheLowerLimit)
{
    const FullViewModel m = fitted(QSize(1008, 608), 4000, 2000);
    EXPECT_FLOAT_EQ(m.zoom(), 0.25f);          // (1008 - 8) / 4000 is below (608 - 8) / 2000
    EXPECT_FLOAT_EQ(m.lowerLimit(), 0.25f);
    EXPECT_EQ(m.image(), QRect(4, 54, 1000, 500));
    EXPECT_EQ(m.frame(), QRect(2, 52, 1004, 504));
    EXPECT_FALSE(m.canZoomOut());
    EXPECT_TRUE(m.canZoomIn());
    EXPECT_FALSE(m.moveCursor());
}

TEST(FullViewModel, ZoomKeepsTheAnchorAndCtrlDoublesTheStep)
{
    FullViewModel m = fitted(QSize(1008, 608), 4000, 2000);
    m.ZoomBy(10, QPointF(500, 250), QPointF(0.5, 0.5), false);
    EXPECT_FLOAT_EQ(m.zoom(), 0.275f);
    EXPECT_EQ(m.image().size(), QSize(1100, 550));
    EXPECT_TRUE(m.moveCursor());
    FullViewModel c = fitted(QSize(1008, 608), 4000, 2000);
    c.ZoomBy(10, QPointF(500, 250), QPointF(0.5, 0.5), true);
    EXPECT_FLOAT_EQ(c.zoom(), 0.3f);
    // Zooming out below the fit stops at the fit; in past the upper limit stops there.
    c.ZoomBy(-50, QPointF(0, 0), QPointF(0, 0), false);
    EXPECT_FLOAT_EQ(c.zoom(), 0.25f);
    for (int i = 0; i < 40; ++i)
        c.ZoomBy(10, QPointF(0, 0), QPointF(0, 0), false);
    EXPECT_FLOAT_EQ(c.zoom(), 1.0f);
    EXPECT_FALSE(c.canZoomIn());
}

TEST(FullViewModel, PanningNeverLeavesAGapWiderThanTheMargin)
{
    FullViewModel m = fitted(QSize(1008, 608), 4000, 2000);
    m.ZoomTo100(QPointF(0.5, 0.5));
    EXPECT_EQ(m.image().size(), QSize(4000, 2000));
    for (const QPoint step : {QPoint(5000, 5000), QPoint(-9000, -9000), QPoint(300, -20)}) {
        m.Pan(step);
        EXPECT_LE(m.image().left(), FullViewModel::kMargin);
        EXPECT_LE(m.image().top(), FullViewModel::kMargin);
        EXPECT_GE(m.image().right() + 1, 1008 - FullViewModel::kMargin);
        EXPECT_GE(m.image().bottom() + 1, 608 - FullViewModel::kMargin);
    }
    // A sheet narrower than the panel stays centred across while it pans down.
    FullViewModel tall = fitted(QSize(1008, 608), 1000, 4000);
    tall.ZoomTo100(QPointF(0.5, 0.0));
    tall.Pan(QPoint(300, 0));
    EXPECT_EQ(tall.image().left(), 4);
}

TEST(FullViewModel, AFailedPaintShrinksTheZoomUntilTheFit)
{
    FullViewModel m = fitted(QSize(1008, 608), 4000, 2000);
    m.ZoomTo100(QPointF(0.5, 0.5));
    int shrinks = 0;
    while (m.ReduceZoomLimit())
        ++shrinks;
    EXPECT_GT(shrinks, 20);
    EXPECT_LT(shrinks, 40);
    EXPECT_GE(m.zoom(), m.lowerLimit());
    // The last step lands within 5 % of the fit and the upper limit goes down with it.
    EXPECT_GE(m.upperLimit(), m.zoom());
    EXPECT_LT(m.upperLimit(), m.lowerLimit() / 0.95f);
}

TEST(FullViewModel, PageListHasTheCoverFirstAndCountsTheRest)
{
    EXPECT_EQ(FullViewPageList(4, true, "Cover", "Page %d of %d"),
              QStringList({"Cover", "Page 1 of 3", "Page 2 of 3", "Page 3 of 3"}));
    EXPECT_EQ(FullViewPageList(2, false, "Cover", "Page %d of %d"), QStringList({"Page 1 of 2", "Page 2 of 2"}));
    EXPECT_TRUE(FullViewPageList(0, false, "Cover", "Page %d of %d").isEmpty());
}
