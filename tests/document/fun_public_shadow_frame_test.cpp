// The standard frame texts and files, the shadow text and the shadow texture.
#include "document/obj.h"
#include "document/shadow_frame.h"
#include "platform/imaging/texture.h"
#include "tests/support/test_env.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>

using namespace zv;
using namespace zv::doc;

namespace {

// Colours are AARRGGBB numbers, while the frame and shadow texts spell RRGGBBAA: the text FF000080
// is 0x80FF0000, red at alpha 128.
constexpr ARGB kOpaqueBlack = 0xFF000000;
constexpr ARGB kOpaqueWhite = 0xFFFFFFFF;

// Flattens a frame into one line, so that a single comparison covers its six fields and a failure
// prints both frames whole. The arg() calls run one after another, so a shape holding a marker
// such as %2 would be filled by a later call; the shapes passed here are plain words.
std::string describe(const TStdFrame &f)
{
    return QStringLiteral("%1 w%2 A%3 B%4 g%5 %6")
        .arg(f.Shape)
        .arg(f.Width)
        .arg(f.ColorA, 8, 16)
        .arg(f.ColorB, 8, 16)
        .arg(f.GradAngle)
        .arg(f.Gradient)
        .toStdString();
}

TEST(FunPublicFrame, ParseFrameParams)
{
    // Missing and unreadable fields may fall back differently. Width is 10 either way, but colour
    // A is white when missing and black when empty or unreadable. A six-digit colour gains full
    // alpha, so 00FF00 becomes 0xFF00FF00. A non-empty colour B item turns the gradient on.
    const struct {
        const char *text;
        TStdFrame frame;
    } rows[] = {
        {"Standard:Rectangle;7;FF000080", {"Rectangle", 7, 0x80FF0000, kOpaqueBlack, 0, false}},
        {"Standard:", {"", 10, kOpaqueWhite, kOpaqueBlack, 0, false}},
        {"Standard:Ellipse;25;FFFFFFFF;;0", {"Ellipse", 25, kOpaqueWhite, kOpaqueBlack, 0, false}},
        {"Standard:Ellipse;25;FFFFFFFF;0000FF80;90", {"Ellipse", 25, kOpaqueWhite, 0x800000FF, 90, true}},
        {"Standard:Rectangle;x;GG;00FF00;y", {"Rectangle", 10, kOpaqueBlack, 0xFF00FF00, 0, true}},
        // An ending separator adds no item; an empty colour A field is an empty colour.
        {"Standard:Ellipse;5;;", {"Ellipse", 5, kOpaqueBlack, kOpaqueBlack, 0, false}},
        // The prefix is dropped unread.
        {"Xtandard:Ellipse;3", {"Ellipse", 3, kOpaqueWhite, kOpaqueBlack, 0, false}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(describe(ParseFrameParams(QString::fromLatin1(row.text))), describe(row.frame));
    }
}

TEST(FunPublicFrame, FormatFrameParams)
{
    // The writer puts out all five fields, so a short text comes back longer: without a gradient,
    // colour B becomes an empty item.
    EXPECT_EQ(FormatFrameParams(ParseFrameParams(QStringLiteral("Standard:Rectangle;7;FF000080"))),
              QStringLiteral("Standard:Rectangle;7;FF000080;;0"));
    const QString gradient = QStringLiteral("Standard:Ellipse;25;FFFFFFFF;0000FF80;90");
    EXPECT_EQ(FormatFrameParams(ParseFrameParams(gradient)), gradient);
    // A default-constructed frame differs from a parsed "Standard:": width 0 and colour 00000000
    // here, against 10 and opaque white there.
    EXPECT_EQ(FormatFrameParams(TStdFrame{}), QStringLiteral("Standard:;0;00000000;;0"));
    TStdFrame odd;
    odd.Shape = QStringLiteral("%2 %1");
    EXPECT_EQ(FormatFrameParams(odd), QStringLiteral("Standard:%2 %1;0;00000000;;0")) << "the shape is not a format";
}

TEST(FunPublicFrame, ReadFrameFile)
{
    const QString folder = test::newTempFolder(QStringLiteral("frames"));
    // The file closes when f goes out of scope, so its bytes are written before ReadFrameFile
    // opens the returned path.
    const auto write = [&](const char *name, const QByteArray &text) {
        QFile f(folder + QLatin1String(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return folder + QLatin1String(name);
    };
    const TStdFrame plain = ReadFrameFile(write("plain.frame", "Shape=Ellipse\r\nWidth=12\r\nColorA=FF0000FF\r\n"));
    EXPECT_EQ(describe(plain), describe({"Ellipse", 12, 0xFFFF0000, kOpaqueBlack, 0, false}));
    // Key names match in either letter case. An unreadable width becomes 0 here, unlike the 10 of
    // the one-line text, and ColorB switches the gradient on.
    const TStdFrame gradient = ReadFrameFile(
        write("gradient.frame", "shape=Rectangle\nWidth=abc\nColorA=FFFFFF\nColorB=00000080\nGradAngle=45\n"));
    EXPECT_EQ(describe(gradient), describe({"Rectangle", 0, kOpaqueWhite, 0x80000000, 45, true}));
    EXPECT_THROW(ReadFrameFile(folder + QStringLiteral("missing.frame")), Exception);
}

TEST(FunPublicFrame, ObjectFrameAndMaskCompanion)
{
    TObj obj;
    obj.PARAMS.setValue(QStringLiteral("Ramka"), QStringLiteral("Standard:Ellipse;4;FF0000FF;;0"));
    EXPECT_EQ(describe(ReadObjectFrame(obj)), describe({"Ellipse", 4, 0xFFFF0000, kOpaqueBlack, 0, false}));

    const QString folder = test::newTempFolder(QStringLiteral("masks"));
    // Opening for writing creates an empty file, and the temporary QFile closes it at the end of
    // the statement. The mask is thus found by name alone: the picture's full name, extension
    // included, plus .mask.
    QFile(folder + QStringLiteral("gold.png")).open(QIODevice::WriteOnly);
    QFile(folder + QStringLiteral("silver.png")).open(QIODevice::WriteOnly);
    QFile(folder + QStringLiteral("silver.png.mask")).open(QIODevice::WriteOnly);
    EXPECT_EQ(CompanionMaskPath(folder + QStringLiteral("gold.png")), QString());
    EXPECT_EQ(CompanionMaskPath(folder + QStringLiteral("silver.png")), folder + QStringLiteral("silver.png.mask"));
    EXPECT_EQ(CompanionMaskPath(QString()), QString());
}

TEST(FunPublicShadow, TextAndNoShadowMarker)
{
    EXPECT_EQ(FormatShadowParams(TShadow{0x99000000, 10, 10, 10}), QStringLiteral("00000099;10;10;10"));
    EXPECT_EQ(FormatShadowParams(TShadow{0x80FF0000, 5, -3, 4}), QStringLiteral("FF000080;5;-3;4"));
    EXPECT_EQ(ReadShadowSpec(FormatShadowParams(TShadow{0x80FF0000, 5, -3, 4})), (TShadow{0x80FF0000, 5, -3, 4}));

    // The marker is cleared on an exact match of letter case; the other texts stay as they were.
    const struct {
        const char *cien;
        const char *after;
    } rows[] = {{"NoShadow", ""}, {"noshadow", "noshadow"}, {"00000099;10;10;10", "00000099;10;10;10"}, {"", ""}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.cien);
        TObj obj;
        obj.PARAMS.setValue(QStringLiteral("Cien"), QString::fromLatin1(row.cien));
        obj.PARAMS.setValue(QStringLiteral("Kadr"), QStringLiteral("0;0;10;10"));
        ClearNoShadow(obj);
        EXPECT_EQ(obj.PARAMS.value(QStringLiteral("Cien")), QString::fromLatin1(row.after));
        EXPECT_EQ(obj.PARAMS.value(QStringLiteral("Kadr")), QStringLiteral("0;0;10;10"));
    }
}

// Returns the stored 32-bit value unconverted, so a premultiplied image yields channels already
// multiplied by alpha. The image must be 32 bits deep and x, y must lie inside it.
QRgb raw(const QImage &image, int x, int y)
{
    return reinterpret_cast<const QRgb *>(image.constScanLine(y))[x];
}

// An object texture: transparent with an opaque square in its middle half.
QImage objectTexture(QRgb colour = 0xFF3080C0)
{
    QImage image(512, 512, QImage::Format_ARGB32_Premultiplied);
    image.fill(0);
    QPainter p(&image);
    p.fillRect(128, 128, 256, 256, QColor::fromRgba(colour));
    return image;
}

// The silhouette takes the shadow colour with the object's alpha times the colour's alpha, lies
// within the 51-pixel border, and the blur softens only its edge.
TEST(FunPublicShadow, ShadowTexture)
{
    // Blur 0 keeps the edges hard. The last two numbers are 10 here, yet the expected position of
    // the silhouette holds no trace of them.
    const QImage sharp = RenderShadowTexture(objectTexture(), TShadow{0x80FF0000, 0, 10, 10});
    ASSERT_EQ(sharp.size(), QSize(512, 512));
    EXPECT_EQ(sharp.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(raw(sharp, 256, 256), qRgba(128, 0, 0, 128)) << "red at alpha 128, premultiplied";
    EXPECT_EQ(raw(sharp, 60, 60), 0u) << "outside the object";
    // The square 128..384 of the object lands on 51 + 0.8 x that: 153..358.
    EXPECT_EQ(qAlpha(raw(sharp, 156, 256)), 128);
    // The samples at 150 and 156 stand about 3 pixels either side of the left edge, clear of
    // pixels that scaling may blend.
    EXPECT_EQ(qAlpha(raw(sharp, 150, 256)), 0);

    const QImage black = RenderShadowTexture(objectTexture(0xFFFFFFFF), TShadow{0x99000000, 0, 0, 0});
    EXPECT_EQ(raw(black, 256, 256), qRgba(0, 0, 0, 0x99)) << "the object's own colour does not show";

    // With radius 10 the edge near 153 spreads over roughly 143 to 163, so 148 gains alpha, 156
    // loses some and 130 stays empty.
    const QImage soft = RenderShadowTexture(objectTexture(), TShadow{0x80FF0000, 10, 10, 10});
    EXPECT_EQ(raw(soft, 256, 256), qRgba(128, 0, 0, 128)) << "the middle stays";
    EXPECT_GT(qAlpha(raw(soft, 148, 256)), 0) << "the blur reaches out";
    EXPECT_LT(qAlpha(raw(soft, 156, 256)), 128) << "and in";
    EXPECT_EQ(raw(soft, 130, 256), 0u) << "but not beyond its radius";
    EXPECT_EQ(raw(soft, 3, 3), 0u);
    // Stored channels shrink with alpha, so the colour is divided back out before the check for
    // pure red; 250 leaves room for rounding.
    const QRgb edge = qUnpremultiply(raw(soft, 150, 256));
    EXPECT_GE(qRed(edge), 250);
    EXPECT_EQ(qGreen(edge), 0);

    // A null object picture still yields a texture of the full byte count, all zero, rather than a
    // null image.
    const QImage none = RenderShadowTexture(QImage(), TShadow{0x80FF0000, 10, 0, 0});
    EXPECT_EQ(*imaging::textureBytes(none), QByteArray(imaging::kTextureBytes, '\0'));
}

TEST(FunPublicShadow, ObjectShadowFollowsCien)
{
    TObj obj;
    EXPECT_FALSE(RenderObjectShadow(objectTexture(), obj).has_value());
    obj.PARAMS.setValue(QStringLiteral("Cien"), QStringLiteral("FF000080;0;5;5"));
    const std::optional<QImage> shadow = RenderObjectShadow(objectTexture(), obj);
    ASSERT_TRUE(shadow.has_value());
    EXPECT_EQ(*shadow, RenderShadowTexture(objectTexture(), TShadow{0x80FF0000, 0, 5, 5}));
}

} // namespace
