#include "order/print_marks.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPoint>

using namespace zv::order;

namespace {

constexpr QRgb kGrey = 0xFF808080;
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr int W = 400;
constexpr int H = 300;

QImage greyImage(int w = W, int h = H)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(kGrey);
    return image;
}

// The length of the run of one colour that starts at a point and goes along a step.
int runLength(const QImage &image, QPoint p, QPoint step, QRgb colour)
{
    int n = 0;
    while (image.rect().contains(p) && image.pixel(p) == colour) {
        ++n;
        p += step;
    }
    return n;
}

int changedPixels(const QImage &image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) != kGrey;
    return n;
}

} // namespace

TEST(PrintMarks, SwitchesThatDrawNothingLeaveTheImageUntouched)
{
    const std::pair<int, int> cases[] = {{0, 0}, {4, 0}, {-1, 0}, {0, 8}, {0, 9}, {0, -3}, {9, 15}};
    for (const auto &[spad, obwyk] : cases) {
        SCOPED_TRACE(testing::Message() << spad << "/" << obwyk);
        QImage image = greyImage();
        DrawPrintMarks(image, {spad, obwyk, 20, 30});
        EXPECT_EQ(changedPixels(image), 0);
    }
    // An offset of 4 gives triangles 0 wide: nothing to fill.
    QImage image = greyImage();
    DrawCornerTriangles(image, 4);
    EXPECT_EQ(changedPixels(image), 0);
}

TEST(PrintMarks, CornerTrianglesSitAtTheEightTrimPointsInTheirColours)
{
    // Offset 50: t = 10 wide along the border, h = 25 deep. The points of each triangle as the
    // lab's sheet gives them; each is probed near its centroid.
    const int a = 50, t = 10, h = 25;
    struct Tri {
        QRgb colour;
        QPoint p[3];
    };
    const Tri tris[] = {
        {kBlack, {{0, a + t}, {0, a}, {h, a}}},
        {kWhite, {{0, a - t}, {0, a}, {h, a}}},
        {kBlack, {{a - t, 0}, {a, 0}, {a, h}}},
        {kWhite, {{a + t, 0}, {a, 0}, {a, h}}},
        {kBlack, {{W - a - t, 0}, {W - a, 0}, {W - a, h}}},
        {kWhite, {{W - a + t, 0}, {W - a, 0}, {W - a, h}}},
        {kWhite, {{W, a - t}, {W, a}, {W - h, a}}},
        {kBlack, {{W, a + t}, {W, a}, {W - h, a}}},
        {kWhite, {{W, H - a - t}, {W, H - a}, {W - h, H - a}}},
        {kBlack, {{W, H - a + t}, {W, H - a}, {W - h, H - a}}},
        {kWhite, {{W - a + t, H}, {W - a, H}, {W - a, H - h}}},
        {kBlack, {{W - a - t, H}, {W - a, H}, {W - a, H - h}}},
        {kWhite, {{a + t, H}, {a, H}, {a, H - h}}},
        {kBlack, {{a - t, H}, {a, H}, {a, H - h}}},
        {kBlack, {{0, H - a + t}, {0, H - a}, {h, H - a}}},
        {kWhite, {{0, H - a - t}, {0, H - a}, {h, H - a}}},
    };
    QImage image = greyImage();
    DrawPrintMarks(image, {1, 0, a, 0});
    for (size_t i = 0; i < std::size(tris); ++i) {
        SCOPED_TRACE(testing::Message() << "triangle " << i + 1);
        const Tri &tri = tris[i];
        const QPoint c((tri.p[0].x() + tri.p[1].x() + tri.p[2].x()) / 3, (tri.p[0].y() + tri.p[1].y() + tri.p[2].y()) / 3);
        EXPECT_EQ(image.pixel(qBound(0, c.x(), W - 1), qBound(0, c.y(), H - 1)), tri.colour);
    }
    // Depth and width: along the border each triangle is t wide (one pixel allowed at an edge),
    // and beyond the depth h nothing is drawn.
    EXPECT_NEAR(runLength(image, {0, a}, {0, 1}, kBlack), t, 1);
    EXPECT_NEAR(runLength(image, {0, a - 1}, {0, -1}, kWhite), t, 1);
    EXPECT_NEAR(runLength(image, {0, a}, {1, 0}, kBlack), h, 1);
    EXPECT_EQ(image.pixel(h + 2, a), kGrey);
    EXPECT_EQ(image.pixel(a, h + 2), kGrey);
    EXPECT_EQ(image.pixel(W / 2, H / 2), kGrey);
    EXPECT_EQ(image.pixel(a, a), kGrey);
}

TEST(PrintMarks, DashedTrimLinesAlternateFifteenPixelDashes)
{
    const int a = 20;
    QImage image = greyImage();
    DrawPrintMarks(image, {2, 0, a, 0});
    struct Line {
        const char *name;
        QPoint start;
        QPoint step;
        QPoint beside;
    };
    const Line lines[] = {
        {"top", {0, a}, {1, 0}, {0, 1}},
        {"bottom", {0, H - a}, {1, 0}, {0, 1}},
        {"left", {a, 0}, {0, 1}, {1, 0}},
        {"right", {W - a, 0}, {0, 1}, {1, 0}},
    };
    for (const Line &l : lines) {
        SCOPED_TRACE(l.name);
        // First dash black from the line's start, then white, then black again.
        EXPECT_NEAR(runLength(image, l.start, l.step, kBlack), 15, 1);
        // (The horizontal lines are crossed by the vertical ones at 20.)
        for (int k : {16, 19, 21, 28, 46, 58})
            EXPECT_EQ(image.pixel(l.start + k * l.step), kWhite) << k;
        EXPECT_NEAR(runLength(image, l.start + 30 * l.step, l.step, kBlack), 15, 1);
        for (int k : {7, 37, 67, 97})
            EXPECT_EQ(image.pixel(l.start + k * l.step), kBlack) << k;
        for (int k : {22, 52, 82, 112})
            EXPECT_EQ(image.pixel(l.start + k * l.step), kWhite) << k;
        // One pixel wide.
        EXPECT_EQ(image.pixel(l.start + 7 * l.step + l.beside), kGrey);
        EXPECT_EQ(image.pixel(l.start + 7 * l.step - l.beside), kGrey);
    }
    EXPECT_EQ(image.pixel(W / 2, H / 2), kGrey);
}

TEST(PrintMarks, BleedZeroDrawsTheLinesAlongTheBorder)
{
    QImage image = greyImage();
    DrawPrintMarks(image, {3, 0, 0, 0});
    EXPECT_EQ(image.pixel(7, 0), kBlack);
    EXPECT_EQ(image.pixel(22, 0), kWhite);
    EXPECT_EQ(image.pixel(0, 37), kBlack);
    EXPECT_EQ(image.pixel(0, 52), kWhite);
    // The triangles have no area and the far lines fall outside the image.
    EXPECT_EQ(image.pixel(5, 5), kGrey);
    EXPECT_EQ(image.pixel(W - 1, H / 2), kGrey);
    EXPECT_EQ(image.pixel(W / 2, H - 1), kGrey);
}

TEST(PrintMarks, WrapSevenDrawsAtBleedPlusWrapAndDiagonalsAtTwice)
{
    QImage image = greyImage();
    DrawPrintMarks(image, {0, 7, 20, 30});
    // Triangles and lines at 50.
    EXPECT_EQ(image.pixel(3, 52), kBlack);
    EXPECT_EQ(image.pixel(3, 47), kWhite);
    EXPECT_EQ(image.pixel(210 + 7, 50), kBlack); // the fifteenth dash, black
    EXPECT_EQ(image.pixel(W - 50, 150 + 7), kBlack);
    // Nothing at the bleed alone.
    EXPECT_EQ(image.pixel(100, 20), kGrey);
    // Diagonals meet both borders 100 from each corner; the first dash is black.
    const struct {
        QPoint start, step;
    } diagonals[] = {{{0, 100}, {1, -1}}, {{W - 100, 0}, {1, 1}}, {{W, H - 100}, {-1, 1}}, {{100, H}, {-1, -1}}};
    for (const auto &d : diagonals) {
        SCOPED_TRACE(testing::Message() << d.start.x() << "," << d.start.y());
        // Along the line, 5 steps are 7 pixels, 15 steps 21, 27 steps 38.
        EXPECT_EQ(image.pixel(d.start + 5 * d.step), kBlack);
        EXPECT_EQ(image.pixel(d.start + 15 * d.step), kWhite);
        EXPECT_EQ(image.pixel(d.start + 27 * d.step), kBlack);
    }
    EXPECT_EQ(image.pixel(30, 30), kGrey);
}

TEST(PrintMarks, WrapSwitchesPickTheirMarkKinds)
{
    // Bleed 10 and wrap 20: triangles probed at (2, 32), a line dash at (97, 30), a diagonal at
    // (20, 40) on the corner cut 60 from the corner.
    struct Case {
        int obwyk;
        bool triangles, lines, diagonals;
    };
    const Case cases[] = {{1, true, false, false}, {2, false, true, false}, {3, true, true, false},
                          {4, false, false, true}, {5, true, false, true},  {6, false, true, true},
                          {7, true, true, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.obwyk);
        QImage image = greyImage();
        DrawPrintMarks(image, {0, c.obwyk, 10, 20});
        EXPECT_EQ(image.pixel(1, 33) == kBlack, c.triangles);
        EXPECT_EQ(image.pixel(90 + 7, 30) == kBlack, c.lines);
        EXPECT_NE(image.pixel(20, 40) == kGrey, c.diagonals);
    }
}
