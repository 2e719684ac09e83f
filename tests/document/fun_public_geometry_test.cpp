// The small geometry of the crop editors, the canvas and the object placement, and the file and
// clipboard helpers.
#include "document/file_helpers.h"
#include "document/geometry.h"
#include "tests/support/test_env.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace zv;
using namespace zv::doc;

namespace {

TEST(FunPublicGeometry, Rotation)
{
    const struct {
        int x, y, cx, cy;
        float degrees;
        int ex, ey;
    } rows[] = {
        {10, 0, 0, 0, 90, 0, 10},     // clockwise on screen, y down
        {10, 0, 0, 0, 180, -10, 0},
        {10, 0, 0, 0, -90, 0, -10},
        // cos 90 degrees is a hair below 0 in single precision, and the result is truncated.
        {15, 5, 5, 5, 90, 4, 15},
        {7, 3, 0, 0, 45, 2, 7},       // 2.83, 7.07 truncated
        {-7, -3, 0, 0, 45, -2, -7},   // truncated toward zero
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::Message() << r.x << "," << r.y << " by " << r.degrees);
        int x = r.x, y = r.y;
        // The point is overwritten in place, hence the copies above. For (15, 5) about (5, 5) the
        // x offset becomes about -0.0000004, giving 4.9999995, which truncates to 4. About (0, 0)
        // the same tiny error truncates to 0.
        RotatePoint(x, y, r.cx, r.cy, r.degrees);
        EXPECT_EQ(x, r.ex);
        EXPECT_EQ(y, r.ey);
    }
    // The floating-point version returns a new point and keeps the fraction: 7 and 3 turned by 45
    // degrees give 4 × 0.7071 and 10 × 0.7071.
    const PointF p = RotatePointF({7, 3}, {0, 0}, 45);
    EXPECT_NEAR(p.X, 2.8284271f, 1e-5f);
    EXPECT_NEAR(p.Y, 7.0710678f, 1e-5f);
}

TEST(FunPublicGeometry, SpansDistancesAndFeet)
{
    // The expected numbers are the sum of both legs of the difference after it is turned by the
    // angle. For (10, 10) at 45 degrees one leg is 14.14 and the other 0; for (10, 5) at 0 or 90
    // degrees the legs are 10 and 5.
    EXPECT_NEAR(UnrotatedSpan({0, 0}, {10, 10}, 45), 14.142136f, 1e-4f);
    EXPECT_NEAR(UnrotatedSpan({100, 50}, {110, 60}, 45), 14.142136f, 1e-4f) << "only the difference counts";
    EXPECT_NEAR(UnrotatedSpan({0, 0}, {10, 5}, 0), 15.0f, 1e-6f);
    EXPECT_NEAR(UnrotatedSpan({0, 0}, {10, 5}, 90), 15.0f, 1e-5f);
    EXPECT_FLOAT_EQ(PointDistance({1, 1}, {4, 5}), 5.0f);

    EXPECT_EQ(PerpendicularFoot({3, 9}, {0, 2}, {10, 2}), (PointF{3, 2}));
    // A vertical line has no finite slope, so it needs to work as well as the horizontal one
    // above.
    EXPECT_EQ(PerpendicularFoot({3, 9}, {4, 0}, {4, 10}), (PointF{4, 9}));
    const PointF foot = PerpendicularFoot({0, 10}, {0, 0}, {10, 10});
    EXPECT_NEAR(foot.X, 5.0f, 1e-5f);
    EXPECT_NEAR(foot.Y, 5.0f, 1e-5f);
}

// The diagonal y = x / 2 through (0, 0) and (100, 50); limits widened by half a pixel.
TEST(FunPublicGeometry, ClipPointToRect)
{
    const PointF a{0, 0}, b{100, 50};
    // The limits come as left, top, right, bottom. The left limit 0 widens to -0.5, and the
    // diagonal has y = -0.25 there.
    PointF q = ClipPointToRect({-20, -10}, a, b, 0, -100, 100, 100);
    EXPECT_FLOAT_EQ(q.X, -0.5f);
    EXPECT_FLOAT_EQ(q.Y, -0.25f);
    q = ClipPointToRect({200, 100}, a, b, 0, 0, 100, 40);
    EXPECT_FLOAT_EQ(q.X, 80.0f);
    EXPECT_FLOAT_EQ(q.Y, 40.5f);
    q = ClipPointToRect({60, 30}, a, b, 0, 0, 100, 100);
    EXPECT_NEAR(q.X, 60.0f, 1e-4f);
    EXPECT_NEAR(q.Y, 30.0f, 1e-4f);
}

TEST(FunPublicGeometry, FitsAndScales)
{
    // The ratio is the width's share of width plus height, not width over height: 0.5 means a
    // square and 0.75 means 3 to 1, which fills 300 by 100 exactly. The result is centred, so a
    // 100-wide square in 200 starts at 50.
    EXPECT_EQ(FitRectWithRatio(0, 0, 100, 100, 0.5f), (Rect{0, 0, 100, 100}));
    EXPECT_EQ(FitRectWithRatio(0, 0, 200, 100, 0.5f), (Rect{50, 0, 100, 100}));
    EXPECT_EQ(FitRectWithRatio(10, 20, 100, 200, 0.5f), (Rect{10, 70, 100, 100}));
    EXPECT_EQ(FitRectWithRatio(0, 0, 300, 100, 0.75f), (Rect{0, 0, 300, 100}));

    const struct {
        float w, h, l, ew, eh;
    } longSide[] = {{400, 200, 100, 100, 50}, {200, 400, 100, 50, 100}, {300, 300, 150, 150, 150}};
    for (const auto &r : longSide) {
        float w = r.w, h = r.h;
        ScaleToLongSide(w, h, r.l);
        EXPECT_FLOAT_EQ(w, r.ew);
        EXPECT_FLOAT_EQ(h, r.eh);
    }
    float w = 400, h = 200;
    // The smaller of the two factors wins: 200/400 = 0.5 against 160/200 = 0.8, so the result is
    // 200 by 100.
    ScaleToFit(w, h, 200, 160);
    EXPECT_FLOAT_EQ(w, 200);
    EXPECT_FLOAT_EQ(h, 100);
    w = 50, h = 40;
    ScaleToFit(w, h, 200, 160);
    EXPECT_FLOAT_EQ(w, 200) << "a small picture is enlarged";
    EXPECT_FLOAT_EQ(h, 160);

    // A margin of 8 on each side leaves 200 by 100. Ratio 0.5 gives a 100 square at x = 8 + 50;
    // ratio 0.8 means 4 to 1, so 200 by 50 at y = 8 + 25.
    EXPECT_EQ(FitControlInParent({216, 116}, 0.5f, 8), QRect(58, 8, 100, 100));
    EXPECT_EQ(FitControlInParent({216, 116}, 0.8f, 8), QRect(8, 33, 200, 50));
}

// A stand-alone type with just these members is enough, since ClampObjectToPage accepts any sheet
// type that offers them.
struct Sheet {
    int Width = 2000;
    int Height = 1000;
    int OuterMargin = 50;
    int InnerMargin = 30;
    QString SZYK;
};

TEST(FunPublicGeometry, ClampObjectToPage)
{
    // Outer limits use OuterMargin: the furthest x is 2000 - 50 - 200 = 1750. An X in SZYK closes
    // that half, and the middle at 1000 then becomes a limit with InnerMargin: 1000 + 30 = 1030 on
    // the right page, 1000 - 30 - 200 = 770 on the left. When an object fits neither way, the left
    // and top limits win over the right and bottom ones.
    const struct {
        const char *name;
        const char *szyk;
        int x, y, w, h;
        int ex, ey;
    } rows[] = {
        {"inside stays", "LR", 100, 100, 200, 100, 100, 100},
        {"past the right and bottom", "LR", 1900, 950, 200, 100, 1750, 850},
        {"before the left and top", "CC", 10, 0, 200, 100, 50, 50},
        {"right page only pulls a left object over", "XR", 100, 100, 200, 100, 1030, 100},
        {"left page only pushes a right object back", "LX", 1500, 100, 200, 100, 770, 100},
        {"too large sticks to left and top", "LR", 500, 500, 3000, 2000, 50, 50},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        Sheet sheet;
        sheet.SZYK = QString::fromLatin1(r.szyk);
        TObj obj;
        obj.POZX = r.x;
        obj.POZY = r.y;
        obj.SZER = r.w;
        obj.WYS = r.h;
        ClampObjectToPage(sheet, obj);
        EXPECT_EQ(obj.POZX, r.ex);
        EXPECT_EQ(obj.POZY, r.ey);
        // Clamping may only move the object; even one larger than the sheet keeps its size.
        EXPECT_EQ(obj.SZER, r.w);
        EXPECT_EQ(obj.WYS, r.h);
    }
}

// Leaves an empty file. A failed ASSERT returns from this helper only, so the calling test carries
// on.
void touch(const QString &path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

TEST(FunPublicFiles, NumberedNames)
{
    const QString folder = test::newTempFolder(QStringLiteral("names"));
    // Numbering starts at 1 even though photo.jpg itself does not exist yet: the plain name is
    // never offered.
    EXPECT_EQ(UniqueCopyName(folder + QStringLiteral("photo.jpg")), folder + QStringLiteral("photo1.jpg"));
    touch(folder + QStringLiteral("photo.jpg"));
    touch(folder + QStringLiteral("photo1.jpg"));
    EXPECT_EQ(UniqueCopyName(folder + QStringLiteral("photo.jpg")), folder + QStringLiteral("photo2.jpg"));
    QDir().mkpath(folder + QStringLiteral("photo2.jpg"));
    EXPECT_EQ(UniqueCopyName(folder + QStringLiteral("photo.jpg")), folder + QStringLiteral("photo3.jpg"))
        << "a folder of that name is taken too";
    // The number goes before the last dot, or at the end when there is none.
    EXPECT_EQ(UniqueCopyName(folder + QStringLiteral("archive.tar.gz")), folder + QStringLiteral("archive.tar1.gz"));
    EXPECT_EQ(UniqueCopyName(folder + QStringLiteral("README")), folder + QStringLiteral("README1"));
    EXPECT_EQ(NextFreeNumberedName(folder, QStringLiteral("photo"), QStringLiteral(".jpg")), folder + QStringLiteral("photo3.jpg"));

    EXPECT_EQ(EnsureTrailingBackslash(QStringLiteral("/tmp/a")), QStringLiteral("/tmp/a/"));
    EXPECT_EQ(EnsureTrailingBackslash(QStringLiteral("/tmp/a/")), QStringLiteral("/tmp/a/"));
    // An empty path stays empty; adding a slash would turn it into the root folder.
    EXPECT_EQ(EnsureTrailingBackslash(QString()), QString());
}

TEST(FunPublicFiles, DeleteFileOrFolderDeletesOnlyTheFolderNamed)
{
    const QString root = test::newTempFolder(QStringLiteral("delete"));
    const QString outside = root + QStringLiteral("keep.txt");
    touch(outside);
    const QString target = root + QStringLiteral("temp/");
    QDir().mkpath(target + QStringLiteral("sub/deeper"));
    touch(target + QStringLiteral("sub/deeper/a.png"));
    touch(target + QStringLiteral("b.tex"));
    ASSERT_TRUE(QFile::link(outside, target + QStringLiteral("link.txt")));
    // This link points back up to the folder holding the target. Following it would reach keep.txt
    // and the target itself again.
    ASSERT_TRUE(QFile::link(root, target + QStringLiteral("sub/up")));

    // The refusals come first, while the target is still full, so the checks that follow can show
    // nothing was touched.
    EXPECT_FALSE(DeleteFileOrFolder(root + QStringLiteral("temp"))) << "no trailing slash: nothing";
    EXPECT_TRUE(QFileInfo::exists(target));
    EXPECT_FALSE(DeleteFileOrFolder(outside + u'/')) << "a file is no folder";
    EXPECT_TRUE(QFileInfo::exists(outside));
    EXPECT_FALSE(DeleteFileOrFolder(QStringLiteral("/")));
    EXPECT_FALSE(DeleteFileOrFolder(QString()));

    EXPECT_TRUE(DeleteFileOrFolder(target));
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_TRUE(QFileInfo::exists(outside)) << "links are removed, never followed";
    EXPECT_TRUE(QFileInfo::exists(root));
    EXPECT_FALSE(DeleteFileOrFolder(target)) << "nothing left to delete";
}

TEST(FunPublicFiles, ClipboardObjectKind)
{
    const QString temp = test::newTempFolder(QStringLiteral("clip"));
    const QString text = QStringLiteral("Schowek=ZorvintelleObject\r\nTYP=FOTKA\r\n");
    const char *files[] = {"Clipboard_ObjectParams.txt", "Clipboard_ObjectFullBin.png", "Clipboard_ObjectViewBin.png",
                           "Clipboard_ObjectTextura.tex", "Clipboard_ObjectTexcien.tex"};
    for (const char *f : files) {
        // Asked before each file is created, so every shorter run of the list is tried: even with
        // four of the five files present the answer is empty.
        EXPECT_EQ(ClipboardObjectKind(text, temp), QString()) << "before " << f;
        touch(temp + QLatin1String(f));
    }
    EXPECT_EQ(ClipboardObjectKind(text, temp), QStringLiteral("Object"));
    // The key may stand on any line and in any letter case, and the last line needs no line end.
    // The value must match in case, as the next check shows.
    EXPECT_EQ(ClipboardObjectKind(QStringLiteral("TYP=FOTKA\r\nschowek=ZorvintelleObject"), temp), QStringLiteral("Object"));
    EXPECT_EQ(ClipboardObjectKind(QStringLiteral("Schowek=zorvintelleobject"), temp), QString());
    EXPECT_EQ(ClipboardObjectKind(QStringLiteral("some text"), temp), QString());
}

} // namespace
