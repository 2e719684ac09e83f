// Library thumbnails on temporary library folders: where each kind lands in the 200 x 160
// canvas (pixel probes and Rect), which kinds write a ".thmb" cache, the cache read back, forged
// and damaged caches, error pictures that are never cached, and the drag picture's part.

#include "platform/imaging/codec.h"
#include "tests/workspace/library/library_fixture.h"
#include "workspace/library/library_thumbnails.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace zv;
using namespace zv::library;

namespace {

QImage solid(QSize size, QColor c)
{
    QImage img(size, QImage::Format_ARGB32);
    img.fill(c);
    return img;
}

// Gives each source its own colour, so a probed pixel tells where it came from: magenta for the
// error picture, grey for the scenario placeholder, green for the kind background. The calendar
// and layout inputs stay at their defaults until a test sets them.
ThumbnailInputs inputsFor(const QString &kind)
{
    ThumbnailInputs in;
    in.kind = kind;
    in.errorPicture = solid(QSize(50, 40), Qt::magenta);
    in.scenarioPlaceholder = solid(QSize(100, 100), Qt::gray);
    // Other kinds keep a null background; the checks for transparent pixels around photos and
    // swatches rely on that.
    if (kind == u"RAMKA" || kind == u"EFEKT")
        in.kindBackground = solid(QSize(200, 160), QColor(0, 200, 0));
    return in;
}

// Passes "File=" plus the name as the listed metadata, the text that comes back unchanged when a
// cache holds no comment. With skipCache false an existing cache may answer in place of the source
// file.
Thumbnail make(const QString &folder, const QString &name, const ThumbnailInputs &in, bool skipCache = false)
{
    return MakeThumbnail(folder, name, QStringLiteral("File=") + name, in, skipCache);
}

void writeText(const QString &path, const QByteArray &text)
{
    test::writeBytes(path, text);
}

// The value reads x;y;width;height in canvas pixels: 0;36;192;100 covers columns 0 to 191 and rows
// 36 to 135.
QString rectOf(const Thumbnail &t)
{
    return MetadataValue(t.metadata, QStringLiteral("Rect"));
}

} // namespace

// A 400 x 200 source fitted to the 200 x 160 canvas by aspect alone would be 200 x 100 at row 30.
// The expected Rect is 8 columns narrower and 6 rows lower, and it is the same for all three
// kinds; what differs between them is the edge around it.
TEST(LibraryThumbnails, PicturesLandLowAndNarrowerWithTheSoftEdgeOnlyForPhotosAndThemes)
{
    const QString dir = test::newTempFolder(QStringLiteral("thumb_pictures"));
    test::writePicture(dir + QStringLiteral("wide.png"), QSize(400, 200), QColor(20, 40, 200), "PNG");
    for (const char *kind : {"FOTKA", "MOTYW", "KLIPART"}) {
        SCOPED_TRACE(kind);
        const Thumbnail t = make(dir, QStringLiteral("wide.png"), inputsFor(QString::fromLatin1(kind)));
        ASSERT_FALSE(t.error);
        EXPECT_EQ(t.picture.size(), QSize(200, 160));
        EXPECT_EQ(rectOf(t), QStringLiteral("0;36;192;100"));
        EXPECT_EQ(MetadataValue(t.metadata, QStringLiteral("File")), QStringLiteral("wide.png"));
        // Above the picture: the soft edge's outer line, or nothing in a clipart panel.
        const QRgb above = t.picture.pixel(150, 35);
        // Row 35 is the last one before the Rect begins at 36, so whatever is opaque here was
        // drawn around the picture and is not part of it.
        if (QByteArray(kind) == "KLIPART")
            EXPECT_EQ(qAlpha(above), 0);
        else
            EXPECT_GT(qAlpha(above), 40);
        // The bottom right quarter of the picture (its own colour) and nothing right of it.
        const QColor inside = t.picture.pixelColor(150, 110);
        // The white quarter ends at column 96 and row 86 (36 + 50), so (150, 110) is clear of it.
        // The tolerance leaves room for resampling.
        EXPECT_NEAR(inside.blue(), 200, 30);
        // The Rect ends at column 191, so column 197 has to be untouched canvas.
        EXPECT_EQ(qAlpha(t.picture.pixel(197, 100)), 0);
        EXPECT_FALSE(t.cacheWritten);
    }
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("wide.png.thmb"))) << "a user's photos get no cache";
}

// Follows one frame through the cache's life: made and written, read back, replaced by a foreign
// picture, then remade. The order matters, since each call depends on the cache file the step
// before left behind.
TEST(LibraryThumbnails, FramesAndEffectsComposeOverTheKindBackgroundAndComeBackFromTheCache)
{
    const QString dir = test::newTempFolder(QStringLiteral("thumb_frames"));
    // Transparent but for a red border: the kind background shows through the middle.
    QImage frame(400, 320, QImage::Format_ARGB32);
    // A new QImage has undefined contents, so the middle must be cleared before the border is
    // drawn.
    frame.fill(Qt::transparent);
    // The border is 20 pixels wide. Scaled from 400 x 320 to 192 x 160 it is about 10 pixels, so
    // the probe at (96, 2) falls on red and (96, 80) in the open middle.
    for (int y = 0; y < 320; ++y)
        for (int x = 0; x < 400; ++x)
            if (x < 20 || y < 20 || x >= 380 || y >= 300)
                frame.setPixel(x, y, qRgba(255, 0, 0, 255));
    ASSERT_TRUE(frame.save(dir + QStringLiteral("Gold.png"), "PNG"));
    const ThumbnailInputs in = inputsFor(QStringLiteral("RAMKA"));
    const Thumbnail t = make(dir, QStringLiteral("Gold.png"), in);
    ASSERT_FALSE(t.error);
    // 400 x 320 has the canvas's own 5:4 shape, so the frame takes the full height; the width is
    // again 8 short of 200.
    EXPECT_EQ(rectOf(t), QStringLiteral("0;0;192;160"));
    EXPECT_EQ(t.picture.pixelColor(96, 80), QColor(0, 200, 0)) << "the kind background in the middle";
    EXPECT_EQ(t.picture.pixelColor(96, 2), QColor(255, 0, 0));
    ASSERT_TRUE(t.cacheWritten);
    ASSERT_TRUE(QFileInfo::exists(dir + QStringLiteral("Gold.png.thmb")));

    // A second load takes picture and metadata from the cache: a different picture in its place
    // shows that picture.
    const Thumbnail again = make(dir, QStringLiteral("Gold.png"), in);
    EXPECT_TRUE(again.fromCache);
    // The metadata has to survive the round trip through the file's comment, not just the picture.
    EXPECT_EQ(again.metadata, t.metadata);
    EXPECT_EQ(again.picture.pixelColor(96, 80), QColor(0, 200, 0));
    QImage other = solid(QSize(200, 160), Qt::blue);
    // Metadata is stored inside the cached picture as its user comment, so it must be set before
    // the save. The Rect 1;2;3;4 could not come from composing this frame, which makes its source
    // certain.
    imaging::setUserComment(other, "File=Gold.png\r\nRect=1;2;3;4");
    // The format is named because Qt cannot derive one from the .thmb suffix.
    ASSERT_TRUE(other.save(dir + QStringLiteral("Gold.png.thmb"), "PNG"));
    const Thumbnail swapped = make(dir, QStringLiteral("Gold.png"), in);
    EXPECT_EQ(swapped.picture.pixelColor(10, 10), QColor(Qt::blue));
    EXPECT_EQ(rectOf(swapped), QStringLiteral("1;2;3;4"));
    // skipCache remakes it and rewrites the cache.
    const Thumbnail remade = make(dir, QStringLiteral("Gold.png"), in, true);
    EXPECT_FALSE(remade.fromCache);
    // This call may use the cache again. Had the remake left the file alone, the blue picture
    // would come back here; green shows that it was rewritten.
    EXPECT_EQ(make(dir, QStringLiteral("Gold.png"), in).picture.pixelColor(96, 80), QColor(0, 200, 0));
    // Each write replaced the cache whole and left nothing else in the folder.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files, QDir::Name), QStringList({"Gold.png", "Gold.png.thmb"}));
}

// The effect itself is fully transparent, so the result shows the kind background and the mask's
// work on it, nothing else.
TEST(LibraryThumbnails, ACompanionMaskClearsTheBackgroundWhereItIsWhite)
{
    const QString dir = test::newTempFolder(QStringLiteral("thumb_mask"));
    QImage effect(200, 160, QImage::Format_ARGB32);
    effect.fill(Qt::transparent);
    ASSERT_TRUE(effect.save(dir + QStringLiteral("fog.png"), "PNG"));
    // White (blue 255) on the left half removes the background there.
    QImage mask(200, 160, QImage::Format_RGB32);
    mask.fill(Qt::black);
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 100; ++x)
            mask.setPixel(x, y, qRgb(255, 255, 255));
    // The mask is found by name: the picture's full file name with .mask added, holding PNG data.
    ASSERT_TRUE(mask.save(dir + QStringLiteral("fog.png.mask"), "PNG"));
    const Thumbnail t = make(dir, QStringLiteral("fog.png"), inputsFor(QStringLiteral("EFEKT")));
    ASSERT_FALSE(t.error);
    // The mask changes at column 100, or at 96 if it is narrowed with the picture. Columns 30 and
    // 150 are far from both, so the probes don't depend on how the edge is scaled.
    EXPECT_EQ(qAlpha(t.picture.pixel(30, 80)), 0);
    EXPECT_EQ(t.picture.pixelColor(150, 80), QColor(0, 200, 0));
}

// One ColorA gives a solid swatch; adding ColorB gives a gradient, which at GradAngle=0 runs from
// left to right.
TEST(LibraryThumbnails, ColourSwatchesSolidAndGradient)
{
    const QString dir = test::newTempFolder(QStringLiteral("thumb_colour"));
    writeText(dir + QStringLiteral("Red.bgcolor"), "ColorA=FF0000\r\n");
    writeText(dir + QStringLiteral("Fade.bgcolor"), "ColorA=FF0000\r\nColorB=0000FF\r\nGradAngle=0\r\n");
    const Thumbnail red = make(dir, QStringLiteral("Red.bgcolor"), inputsFor(QStringLiteral("MOTYW")));
    const Thumbnail fade = make(dir, QStringLiteral("Fade.bgcolor"), inputsFor(QStringLiteral("MOTYW")));
    for (const Thumbnail *t : {&red, &fade}) {
        ASSERT_FALSE(t->error);
        // The swatch covers columns 20 to 179 and rows 0 to 157, so the probes at 40 and 160 lie
        // near its two ends and the one at 10 lies outside.
        EXPECT_EQ(rectOf(*t), QStringLiteral("20;0;160;158"));
        EXPECT_EQ(qAlpha(t->picture.pixel(10, 80)), 0) << "nothing left of the swatch";
        EXPECT_TRUE(t->cacheWritten);
    }
    // Equal colour at both ends shows that a missing ColorB does not bring in a second colour.
    EXPECT_EQ(red.picture.pixelColor(40, 80), QColor(255, 0, 0));
    EXPECT_EQ(red.picture.pixelColor(160, 80), QColor(255, 0, 0));
    // Column 40 is 20/160, or one eighth, of the way across, so a linear blend leaves red at about
    // 223; at column 160 blue is about 223 in the same way. The limit of 180 leaves room for
    // rounding and for an edge treatment.
    EXPECT_GT(fade.picture.pixelColor(40, 80).red(), 180);
    EXPECT_GT(fade.picture.pixelColor(160, 80).blue(), 180);
    EXPECT_TRUE(QFileInfo::exists(dir + QStringLiteral("Fade.bgcolor.thmb")));
}

// The kind is the same as for Gold.png, which does get a cache, so the kind alone does not decide
// about caching.
TEST(LibraryThumbnails, AnEllipticFrameIsARingWithItsShapeAndNoCache)
{
    const QString dir = test::newTempFolder(QStringLiteral("thumb_ring"));
    writeText(dir + QStringLiteral("Oval.frame"), "Shape=Ellipse\r\nWidth=100\r\nColorA=FFFF00\r\n");
    const Thumbnail t = make(dir, QStringLiteral("Oval.frame"), inputsFor(QStringLiteral("RAMKA")));
    ASSERT_FALSE(t.error);
    EXPECT_EQ(MetadataValue(t.metadata, QStringLiteral("Shape")), QStringLiteral("Ellipse"));
    // The Rect's centre is (2 + 95, 2 + 75) = (97, 77), the middle probe below. The probe at (97,
    // 10) is 8 rows under the top, within the inset of 20, and (3, 3) is inside the Rect but
    // outside the outer ellipse.
    EXPECT_EQ(rectOf(t), QStringLiteral("2;2;190;150"));
    // Inset 20: the ring between the ellipses is yellow, the middle shows the kind background,
    // the corners nothing.
    EXPECT_EQ(t.picture.pixelColor(97, 10), QColor(255, 255, 0));
    EXPECT_EQ(t.picture.pixelColor(97, 77), QColor(0, 200, 0));
    EXPECT_EQ(qAlpha(t.picture.pixel(3, 3)), 0);
    EXPECT_FALSE(t.cacheWritten);
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("Oval.frame.thmb")));
}

// Three kinds that are drawn rather than decoded from a picture file. Calendar and layout drawing
// is supplied through callbacks, so the test can check both what they are given and where their
// output lands.
TEST(LibraryThumbnails, ShadowsCalendarsAndLayoutsAreCachedWithTheirRects)
{
    const QString dir = test::newTempFolder(QStringLiteral("thumb_rendered"));
    writeText(dir + QStringLiteral("Soft.shadow"), "Color=000000FF\r\nBlur=4\r\nDX=20\r\nDY=10\r\n");
    const Thumbnail shadow = make(dir, QStringLiteral("Soft.shadow"), inputsFor(QStringLiteral("EFEKT")));
    ASSERT_FALSE(shadow.error);
    EXPECT_EQ(rectOf(shadow), QStringLiteral("20;0;160;160"));
    EXPECT_EQ(shadow.picture.pixelColor(100, 80), QColor(0, 200, 0)) << "the sample picture over its shadow";
    // Columns 154 and 45 mirror each other on the 200 wide canvas. A shadow without an offset
    // would look alike at both, so the difference comes from DX=20.
    EXPECT_GT(qAlpha(shadow.picture.pixel(154, 100)), 0) << "the shadow, moved right";
    EXPECT_EQ(qAlpha(shadow.picture.pixel(45, 100)), 0) << "nothing left of it";
    EXPECT_TRUE(shadow.cacheWritten);

    ThumbnailInputs in = inputsFor(QStringLiteral("KALENDARZ"));
    QStringList given;
    // The lambda keeps what it was given, and its cyan picture has a known size, so the placing
    // can be checked without a real calendar.
    in.renderCalendar = [&](const QStringList &lines) {
        given = lines;
        return solid(QSize(160, 100), Qt::cyan);
    };
    writeText(dir + QStringLiteral("Year.calendar"), "<Calendar>\r\n</Calendar>");
    const Thumbnail cal = make(dir, QStringLiteral("Year.calendar"), in);
    ASSERT_FALSE(cal.error);
    // The file reaches the callback split into lines, with the CRLF endings removed.
    EXPECT_EQ(given, QStringList({"<Calendar>", "</Calendar>"}));
    // A 160 x 100 picture is centred without scaling: (200 - 160) / 2 = 20 and (160 - 100) / 2 =
    // 30.
    EXPECT_EQ(rectOf(cal), QStringLiteral("20;30;160;100"));
    EXPECT_EQ(cal.picture.pixelColor(100, 80), QColor(Qt::cyan));
    EXPECT_TRUE(cal.cacheWritten);

    // A one-sided sheet of 2000 x 1000: half its width, enlarged to 160 x 160.
    ThumbnailInputs lay = inputsFor(QStringLiteral("UKLAD"));
    lay.sheetSize = QSize(2000, 1000);
    lay.sheetUklad = QStringLiteral("X1");
    QSize drawn;
    // The target arrives already sized and the callback just fills it; its size is recorded to
    // check the sheet calculation. The path it gets is the full one, not the bare file name.
    lay.drawLayoutPreview = [&](QImage &target, const QString &path) {
        drawn = target.size();
        EXPECT_EQ(path, dir + QStringLiteral("Two.SI01.layout"));
        target.fill(Qt::red);
    };
    writeText(dir + QStringLiteral("Two.SI01.layout"), "[Info]\r\n");
    const Thumbnail layout = make(dir, QStringLiteral("Two.SI01.layout"), lay);
    ASSERT_FALSE(layout.error);
    EXPECT_EQ(drawn, QSize(160, 160));
    // Half the sheet is 1000 x 1000, drawn at 160 x 160. On the canvas it starts at (200 - 160) /
    // 2 = 20 and is 8 columns narrower, 152, which puts its centre at column 96.
    EXPECT_EQ(rectOf(layout), QStringLiteral("20;0;152;160"));
    EXPECT_EQ(layout.picture.pixelColor(96, 80), QColor(Qt::red));
    EXPECT_TRUE(QFileInfo::exists(dir + QStringLiteral("Two.SI01.layout.thmb")));
    // Without a sheet the layout gives the error picture, not cached.
    QFile::remove(dir + QStringLiteral("Two.SI01.layout.thmb"));
    // The cache is removed before this call, as the picture stored above could otherwise answer
    // it. The draw callback is still set, so the empty sheet size is the one thing that changed.
    lay.sheetSize = QSize();
    const Thumbnail none = make(dir, QStringLiteral("Two.SI01.layout"), lay);
    EXPECT_TRUE(none.error);
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("Two.SI01.layout.thmb")));
}

TEST(LibraryThumbnails, ScenariosShowTheirPreviewOrThePlaceholder)
{
    const QString dir = test::newTempFolder(QStringLiteral("thumb_scenario"));
    writeText(dir + QStringLiteral("Trip.A4.scenar"), "x");
    writeText(dir + QStringLiteral("Bare.A4.scenar"), "x");
    test::writePicture(dir + QStringLiteral("Trip.A4.scenar.png"), QSize(400, 200), QColor(200, 0, 0), "PNG");
    const ThumbnailInputs in = inputsFor(QStringLiteral("SCENAR"));
    const Thumbnail trip = make(dir, QStringLiteral("Trip.A4.scenar"), in);
    ASSERT_FALSE(trip.error);
    // The same place as for a 400 x 200 photo, but without the photo's soft edge.
    EXPECT_EQ(rectOf(trip), QStringLiteral("0;36;192;100"));
    // The metadata names the scenario, not the preview picture it was made from.
    EXPECT_EQ(MetadataValue(trip.metadata, QStringLiteral("File")), QStringLiteral("Trip.A4.scenar"));
    EXPECT_EQ(qAlpha(trip.picture.pixel(150, 35)), 0) << "no soft edge";
    EXPECT_TRUE(QFileInfo::exists(dir + QStringLiteral("Trip.A4.scenar.thmb")));
    const Thumbnail bare = make(dir, QStringLiteral("Bare.A4.scenar"), in);
    ASSERT_FALSE(bare.error);
    EXPECT_EQ(bare.picture.pixelColor(96, 80), QColor(Qt::gray));
    // With no placeholder stored, a preview added later is not hidden behind an old cache.
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("Bare.A4.scenar.thmb")));
}

// Covers three ways to fail: a picture that cannot be decoded, a file that does not exist and a
// description file without usable content. Each yields a picture to show, and leaves no cache that
// would outlive the cause.
TEST(LibraryThumbnails, ErrorPicturesAreNeverCachedAndAVanishedFileGetsOne)
{
    const QString dir = test::newTempFolder(QStringLiteral("thumb_errors"));
    test::writeBytes(dir + QStringLiteral("broken.png"), "\x89PNG not really");
    const ThumbnailInputs in = inputsFor(QStringLiteral("RAMKA"));
    const Thumbnail broken = make(dir, QStringLiteral("broken.png"), in);
    EXPECT_TRUE(broken.error);
    EXPECT_EQ(broken.picture.pixelColor(1, 1), QColor(Qt::magenta));
    // The Rect names the whole canvas, although the error picture passed in is 50 x 40.
    EXPECT_EQ(rectOf(broken), QStringLiteral("0;0;200;160"));
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("broken.png.thmb")));
    const Thumbnail gone = make(dir, QStringLiteral("gone.png"), in);
    EXPECT_TRUE(gone.error);
    EXPECT_FALSE(gone.picture.isNull());
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("gone.png.thmb")));
    // 70000 bytes without a line break or a Key=value pair.
    writeText(dir + QStringLiteral("bad.bgcolor"), QByteArray(70000, 'x'));
    const Thumbnail bad = make(dir, QStringLiteral("bad.bgcolor"), in);
    EXPECT_TRUE(bad.error);
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("bad.bgcolor.thmb")));
}

// The File line in a cache counts only if it is the source's own name, upper and lower case aside.
// Otherwise the listed name replaces it, while the cached picture is still used.
TEST(LibraryThumbnails, AForgedCacheNeverPointsTheCellOutsideItsFolder)
{
    const QString dir = test::newTempFolder(QStringLiteral("thumb_forged"));
    writeText(dir + QStringLiteral("Red.bgcolor"), "ColorA=FF0000\r\n");
    // The rejected names climb out of the folder, are absolute, name a neighbour or go into a
    // sub-folder. The last row differs from the real name in case alone and is kept as the cache
    // spells it.
    const struct {
        QByteArray file;
        QString expected;
    } cases[] = {
        {"../../etc/passwd", QStringLiteral("Red.bgcolor")},
        {"/etc/passwd", QStringLiteral("Red.bgcolor")},
        {"Other.bgcolor", QStringLiteral("Red.bgcolor")},
        {"sub/Red.bgcolor", QStringLiteral("Red.bgcolor")},
        {"RED.BGCOLOR", QStringLiteral("RED.BGCOLOR")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file.constData());
        QImage forged = solid(QSize(200, 160), Qt::yellow);
        imaging::setUserComment(forged, "File=" + c.file + "\r\nRect=20;0;160;158");
        ASSERT_TRUE(forged.save(dir + QStringLiteral("Red.bgcolor.thmb"), "PNG"));
        const Thumbnail t = make(dir, QStringLiteral("Red.bgcolor"), inputsFor(QStringLiteral("MOTYW")));
        // A replaced File line does not discard the cache: the picture still comes from it.
        EXPECT_TRUE(t.fromCache);
        EXPECT_EQ(MetadataValue(t.metadata, QStringLiteral("File")), c.expected);
    }
    // A damaged cache is ignored and rewritten.
    test::writeBytes(dir + QStringLiteral("Red.bgcolor.thmb"), "\x89PNG\r\n\x1a\n broken");
    const Thumbnail t = make(dir, QStringLiteral("Red.bgcolor"), inputsFor(QStringLiteral("MOTYW")));
    EXPECT_FALSE(t.fromCache);
    EXPECT_TRUE(t.cacheWritten);
    // A third call proves that the rewritten file can be read, not merely that a write was
    // reported.
    EXPECT_TRUE(make(dir, QStringLiteral("Red.bgcolor"), inputsFor(QStringLiteral("MOTYW"))).fromCache);
    // A cache without comment keeps the listed lines.
    ASSERT_TRUE(solid(QSize(20, 20), Qt::yellow).save(dir + QStringLiteral("Red.bgcolor.thmb"), "PNG"));
    const Thumbnail plain = make(dir, QStringLiteral("Red.bgcolor"), inputsFor(QStringLiteral("MOTYW")));
    // The cached picture carries no Rect, and none is made up for it.
    EXPECT_EQ(plain.metadata, QStringLiteral("File=Red.bgcolor"));
}

// The Rect is intersected with the picture; when nothing is left of it, the whole picture is used.
TEST(LibraryThumbnails, TheDragPictureIsTheRectClampedToThePicture)
{
    const QImage picture = solid(QSize(200, 160), Qt::red);
    EXPECT_EQ(MakeDragImage(picture, QRect(0, 36, 192, 100)).size(), QSize(192, 100));
    // From (150, 100) there are 200 - 150 = 50 columns and 160 - 100 = 60 rows left.
    EXPECT_EQ(MakeDragImage(picture, QRect(150, 100, 100, 100)).size(), QSize(50, 60));
    // Columns and rows -50 to -1 are cut off, which leaves 0 to 49.
    EXPECT_EQ(MakeDragImage(picture, QRect(-50, -50, 100, 100)).size(), QSize(50, 50));
    EXPECT_EQ(MakeDragImage(picture, QRect()).size(), QSize(200, 160));
    EXPECT_EQ(MakeDragImage(picture, QRect(500, 500, 10, 10)).size(), QSize(200, 160));
    EXPECT_TRUE(MakeDragImage(QImage(), QRect(0, 0, 10, 10)).isNull());
    EXPECT_EQ(MetadataRect(QStringLiteral("File=a\nRect=1;2;3;4")), QRect(1, 2, 3, 4));
    // One part that is not a number voids the whole Rect; it is not filled up with a zero.
    EXPECT_FALSE(MetadataRect(QStringLiteral("Rect=1;2;x;4")));
}
