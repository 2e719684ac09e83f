// The object dialogs' rules as plain values: the shadow dialog's clamping (the bars and Cien agree
// on every load), its offset picture and drags, the frame dialog's enabling, the ".frame" and
// ".shadow" lines, the text editor's ruler, tab stops, font size and the shadow it renders with.
#include "document/log.h"
#include "editors/object_dialog_params.h"
#include "tests/support/test_env.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace zv;
using namespace zv::ed;

TEST(ObjectDialogParams, ShadowValuesAreClampedIntoTheBars)
{
    const struct {
        const char *spec;
        ShadowParams expected;
    } rows[] = {
        {"FF000080;80;60;-60", {0x80FF0000, 50, 50, -50}},
        {"00000099;10;10;10", {0x99000000, 10, 10, 10}},
        {"000000FF;-3;-51;51", {0xFF000000, 0, -50, 50}},
        {"", {0x99000000, 10, 10, 10}}, // the default shadow
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.spec);
        const ShadowParams p = ReadShadowParams(QString::fromLatin1(r.spec));
        EXPECT_EQ(p.Blur, r.expected.Blur);
        EXPECT_EQ(p.DX, r.expected.DX);
        EXPECT_EQ(p.DY, r.expected.DY);
        EXPECT_EQ(p.Color, r.expected.Color);
    }
    // What the dialog writes back into Cien from the clamped values.
    EXPECT_EQ(doc::FormatShadowParams(ToShadow(ReadShadowParams("FF000080;80;60;-60"))), "FF000080;50;50;-50");
}

TEST(ObjectDialogParams, TheOffsetPictureFollowsTheOffsetsAndTheMouse)
{
    EXPECT_EQ(ShadowSquarePos({0, 0, 0, 0}), QPoint(32, 16));
    EXPECT_EQ(ShadowSquarePos({0, 0, 50, -50}), QPoint(42, 6));
    EXPECT_EQ(ShadowSquarePos({0, 0, -4, 9}), QPoint(32, 17)); // integer division toward zero

    const struct {
        QPoint at;
        QSize area;
        QPoint offsets;
    } presses[] = {
        {{52, 36}, kShadowPanelSize, {0, 0}},       // the panel's centre
        {{55, 38}, kShadowPanelSize, {15, 10}},
        {{0, 0}, kShadowPanelSize, {-50, -50}},     // clamped
        {{20, 20}, QSize(41, 41), {0, 0}},          // the object square's own centre
    };
    for (const auto &p : presses) {
        SCOPED_TRACE(QStringLiteral("%1,%2").arg(p.at.x()).arg(p.at.y()).toStdString());
        EXPECT_EQ(OffsetsFromPoint(p.at, p.area), p.offsets);
    }
    // Dragging the grey square by 2 pixels to the right adds 10 to the x offset.
    EXPECT_EQ(OffsetsAfterDrag({10, 10}, {2, 0}), QPoint(20, 10));
    EXPECT_EQ(OffsetsAfterDrag({45, -45}, {3, -3}), QPoint(50, -50));
}

TEST(ObjectDialogParams, ShadowAndFrameFileLines)
{
    EXPECT_EQ(ShadowFileLines({0x80FF0000, 5, -3, 7}),
              QStringList({"Color=FF000080", "Blur=5", "DX=-3", "DY=7"}));
    doc::TStdFrame f;
    f.Shape = QStringLiteral("Ellipse");
    f.Width = 12;
    f.ColorA = 0xFFFFFFFF;
    f.ColorB = 0xFF0000FF;
    f.GradAngle = 45;
    EXPECT_EQ(FrameFileLines(f), QStringList({"Shape=Ellipse", "Width=12", "ColorA=FFFFFFFF"}));
    f.Gradient = true;
    EXPECT_EQ(FrameFileLines(f),
              QStringList({"Shape=Ellipse", "Width=12", "ColorA=FFFFFFFF", "ColorB=0000FFFF", "GradAngle=45"}));
}

TEST(ObjectDialogParams, TheFrameDialogEnablesByShapeAndGradient)
{
    const struct {
        const char *ramka;
        FrameControlState state;
    } rows[] = {
        {"Standard:Rectangle;10;FFFFFFFF;;0", {true, false, true, false}},
        {"Standard:Ellipse;10;FFFFFFFF;0000FFFF;30", {false, true, true, true}},
        {"/frames/wood.png", {false, false, false, false}}, // a picture frame
        {"", {false, false, false, false}},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.ramka);
        EXPECT_EQ(FrameControls(doc::ParseFrameParams(QString::fromLatin1(r.ramka))), r.state);
    }
    doc::TStdFrame wide;
    wide.Width = 140;
    wide.GradAngle = -5;
    EXPECT_EQ(ClampFrame(wide).Width, 100);
    EXPECT_EQ(ClampFrame(wide).GradAngle, 0);
    EXPECT_EQ(ClampOpacity({130}).Krycie, 100);
    EXPECT_EQ(ClampOpacity({-1}).Krycie, 0);
}

TEST(ObjectDialogParams, RulerMarkersAndTabStops)
{
    // A new marker clicked at x = 50 (put at x + 3) lands at 48.
    EXPECT_EQ(MarkerLeft(50 + 3), 48);
    EXPECT_EQ(MarkerLeft(-5), 0);
    EXPECT_EQ(DraggedMarkerLeft(48, 13, 600), 56);
    EXPECT_EQ(DraggedMarkerLeft(48, -100, 600), 0);
    EXPECT_EQ(DraggedMarkerLeft(48, 1000, 600), 592); // ends inside the ruler
    EXPECT_EQ(TabStopPoints(48), 36);
    EXPECT_EQ(TabStopPoints(50), 37);
    // At the pinned 96 dpi a stop sits where its marker is.
    EXPECT_DOUBLE_EQ(TabStopPixels(48, 96), 48.0);
    EXPECT_DOUBLE_EQ(TabStopPixels(48, 192), 96.0);

    const std::vector<RulerTick> ticks = RulerTicks(100, 18);
    ASSERT_EQ(ticks.size(), 17u);
    EXPECT_EQ(ticks[0], (RulerTick{0, 7, 3}));
    EXPECT_EQ(ticks[1], (RulerTick{6, 8, 1}));
    EXPECT_EQ(ticks[8], (RulerTick{48, 7, 3}));
    EXPECT_EQ(ticks[16], (RulerTick{96, 7, 3}));

    EXPECT_EQ(ParseFontSize(" 14 "), 14);
    EXPECT_EQ(ParseFontSize("12pt"), std::nullopt);
    EXPECT_EQ(ParseFontSize(""), std::nullopt);
    EXPECT_EQ(TextAlignments().size(), 9);
    EXPECT_EQ(TextFrameSides().value(0), QString());
}

TEST(ObjectDialogParams, TheTextEditorRendersNoShadowForNoShadowOrAMissingFile)
{
    const QString dir = test::newTempFolder("textshadow");
    doc::ErrorLog::open(dir + "/log.txt");
    EXPECT_FALSE(TextObjectShadow(QString()).has_value());
    EXPECT_FALSE(TextObjectShadow(QStringLiteral("NoShadow")).has_value());
    EXPECT_FALSE(TextObjectShadow(dir + "/gone.shadow").has_value());
    QFile shadowFile(dir + "/soft.shadow");
    ASSERT_TRUE(shadowFile.open(QIODevice::WriteOnly));
    shadowFile.write("Color=00000080\r\nBlur=3\r\nDX=4\r\nDY=5\r\n");
    shadowFile.close();
    const std::optional<doc::TShadow> fromFile = TextObjectShadow(shadowFile.fileName());
    ASSERT_TRUE(fromFile.has_value());
    EXPECT_EQ(fromFile->Blur, 3);
    const std::optional<doc::TShadow> fromText = TextObjectShadow(QStringLiteral("00000080;2;3;4"));
    ASSERT_TRUE(fromText.has_value());
    EXPECT_EQ(fromText->DY, 4);
    doc::ErrorLog::close();
    QFile log(dir + "/log.txt");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray text = log.readAll();
    EXPECT_TRUE(text.contains("[UOT.LS.1]")) << text.constData();
    EXPECT_TRUE(text.contains("gone.shadow"));
}
