/*
 * Checks how text objects are read, measured and drawn. PARAMS keys are loaded into the renderer's
 * Param block, which is saved back to keys or used by a render that returns an image; the tests
 * then probe single pixels or the box of visible ink. The fixture sets the geometry to 254 dpi,
 * where a millimetre is 10 pixels, so expected positions can be worked out by hand. Param is state
 * kept in the renderer: a render reloads it from its object unless Editing is set, and tests that
 * call the tab functions directly fill it first.
 */
#include "document/ini_strings.h"
#include "document/lang_text.h"
#include "document/obj.h"
#include "render/arkusz.h"
#include "render/gen_arkusz.h"
#include "render/text_object.h"
#include "tests/render/fake_params.h"
#include "tests/render/sheet_render_album.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontDatabase>

using namespace zv;
using zv::doc::TObj;
using zv::render::TextRenderer;
using zv::render::TTab;
using zv::test::near;
using zv::test::pixelAt;

namespace {

TObj textObject(int w, int h, const QString &params, const QString &content = QStringLiteral("Text"))
{
    TObj obj;
    obj.ID = 5;
    obj.TYP = QStringLiteral("TEKST");
    obj.SZER = w;
    obj.WYS = h;
    obj.KRYCIE = 100;
    obj.PARAMS.setText(params);
    obj.TRESC = content.split(u'\n');
    return obj;
}

// Names come in the order the keys are stored, so a caller that cares only about which keys exist
// sorts the list first.
QStringList keyNames(const TObj &obj)
{
    QStringList names;
    for (const QString &line : obj.PARAMS.lines())
        names << line.section(u'=', 0, 0);
    return names;
}

// Texts at 254 dpi: a point is 254 / 72 pixels.
struct TextRendering : ::testing::Test {
    render::TGenArkusz geometry;
    TextRenderer texts{geometry};
    void SetUp() override
    {
        test::FakeGeometryParams p;
        p.album("album", "dpi", "254").album("strona", "szer", "100").album("strona", "wys", "100");
        geometry.SetupAlbumGeometry(p);
    }
    // Despite the name this looks at opacity, not darkness: it gives the smallest rectangle around
    // the pixels whose alpha is above the threshold. An image without such a pixel gives an empty
    // box.
    QRect darkBox(const QImage &image, int threshold = 60) const
    {
        QRect box;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(pixelAt(image, x, y)) > threshold)
                    box |= QRect(x, y, 1, 1);
        return box;
    }
};

} // namespace

TEST(TextObject, NewTextIsAFifthOfTheSheetSplitFiveToOne)
{
    render::TArkusz g;
    g.Width = 7087;
    g.Height = 3543;
    TObj obj;
    // The outline width and background colour are leftovers that setting up a new text removes;
    // the keys of other features stay in place and the new ones follow them.
    obj.PARAMS.setText("ObwSzer=3\r\nTloKolorA=FFFFFF80\r\nTabs=L48;\r\nCien=000000FF;5;1;1");
    TextRenderer::InitTextObject(g, obj);
    EXPECT_EQ(obj.TYP, "TEKST");
    // Width and height together are a fifth of the sheet's width plus height: (7087 + 3543) / 5 =
    // 2126. Five sixths of that, 1771.67 cut to 1771, is the width, and the remaining 355 is the
    // height. Aspect 0.8333 is the same five sixths.
    EXPECT_EQ(obj.SZER, 1771);
    EXPECT_EQ(obj.WYS, 355);
    EXPECT_FLOAT_EQ(obj.Aspect, 0.8333333f);
    EXPECT_EQ(obj.OBROT, 0);
    EXPECT_EQ(obj.KRYCIE, 100);
    // The text keys are exactly these three; Tabs and the shadow are not touched.
    EXPECT_EQ(keyNames(obj), (QStringList{"Tabs", "Cien", "Font", "Align", "FontKolorA"}));
    EXPECT_EQ(obj.PARAMS.value("Font"), "Tahoma;20;0");
    EXPECT_EQ(obj.PARAMS.value("Align"), "CC");
    EXPECT_EQ(obj.PARAMS.value("FontKolorA"), "000000FF");
}

TEST_F(TextRendering, ParametersReadWithTheirDefaultsAndWriteOnlyWhatIsOn)
{
    struct Case {
        const char *font;
        const char *name;
        int size, style;
    };
    // The fields are name;size;style and each falls back by itself: in "Arial;x;1" the unreadable
    // size becomes 20 while the style 1 is still taken.
    const Case fonts[] = {{"", "Tahoma", 20, 0}, {"Arial", "Arial", 20, 0}, {"Arial;x;1", "Arial", 20, 1},
                          {"Verdana;12;6", "Verdana", 12, 6}};
    for (const Case &c : fonts) {
        SCOPED_TRACE(c.font);
        texts.LoadTextParams(textObject(10, 10, QStringLiteral("Font=") + c.font), "a");
        EXPECT_EQ(texts.Param.FontName, c.name);
        EXPECT_EQ(texts.Param.FontSize, c.size);
        EXPECT_EQ(texts.Param.FontStyle, c.style);
    }

    texts.LoadTextParams(textObject(10, 10, "Align=LB"), "a");
    const render::TTekstParam &p = texts.Param;
    // Keys store colours as RRGGBBAA, the block holds AARRGGBB: the default background 0x80FFFFFF
    // corresponds to the key value FFFFFF80.
    EXPECT_EQ(p.FontKolorA, 0xFF000000u);
    EXPECT_EQ(p.FontKolorB, 0xFF0000FFu);
    EXPECT_EQ(p.ObwKolor, 0xFFFFFFFFu);
    EXPECT_EQ(p.TloKolorA, 0x80FFFFFFu);
    EXPECT_EQ(p.TloKolorB, 0x00FFFFFFu);
    EXPECT_EQ(p.TRKolor, 0xFFFFFFFFu);
    EXPECT_EQ(p.TRSzer, 5);
    // The Has flags follow the keys in PARAMS: these colours have defaults above, yet stay off
    // because their keys are missing.
    EXPECT_FALSE(p.HasFontKolorB || p.HasTloKolorA || p.HasTloKolorB);

    // Switched-off features leave their keys out.
    TObj plain = textObject(10, 10, "Align=CC\r\nFontKolorB=FF0000FF\r\nFontGradKat=45\r\nObwKolor=00FF00FF\r\nTRSzer=3\r\nTabs=L48;");
    texts.LoadTextParams(plain, "a");
    // Clearing the flag drops the gradient angle along with the second colour. ObwKolor and TRSzer
    // go as well, as the object has neither an outline width nor a frame to use them.
    texts.Param.HasFontKolorB = false;
    texts.Param.TabList.clear();
    texts.SaveTextParams(plain);
    QStringList names = keyNames(plain);
    names.sort();
    EXPECT_EQ(names, (QStringList{"Align", "Font", "FontKolorA"}));
    EXPECT_EQ(plain.PARAMS.value("Font"), "Tahoma;20;0");

    // Everything on comes back the same.
    TObj full = textObject(10, 10, "Font=Arial;14;3\r\nAlign=RB\r\nFontKolorA=11223344\r\nFontKolorB=55667788\r\n"
                                   "FontGradKat=30\r\nObwSzer=2\r\nObwKolor=99AABBCC\r\nTloKolorA=DDEEFF00\r\n"
                                   "TloKolorB=01020304\r\nTloGradKat=90\r\nTRamka=TB\r\nTRSzer=7\r\nTRKolor=0A0B0C0D\r\n"
                                   "Tabs=L48;P200;");
    texts.LoadTextParams(full, "a\tb");
    const render::TTekstParam loaded = texts.Param;
    TObj written = textObject(10, 10, "");
    texts.SaveTextParams(written);
    EXPECT_EQ(written.PARAMS, full.PARAMS);
    texts.LoadTextParams(written, "a\tb");
    EXPECT_EQ(texts.Param, loaded);
}

TEST(TextObject, TabsTextAndTabMode)
{
    render::TTekstParam p;
    TextRenderer::LoadTabs(p, textObject(1, 1, "Tabs=L48;P200;"));
    // The first number is 0 for a left stop (L) and 1 for a right stop (P); the second is the
    // position in ruler pixels.
    EXPECT_EQ(p.TabList, (std::vector<TTab>{{0, 48}, {1, 200}}));
    TextRenderer::LoadTabs(p, textObject(1, 1, "Tabs=Q10"));
    // A letter other than L counts as a right stop, and the closing semicolon may be missing.
    EXPECT_EQ(p.TabList, (std::vector<TTab>{{1, 10}}));
    TextRenderer::LoadTabs(p, textObject(1, 1, "Tabs=Lx;;P7;"));
    // An unreadable position becomes 0, and the empty entry between two semicolons still yields a
    // stop, {1, 0}. Nothing is added after the last semicolon.
    EXPECT_EQ(p.TabList, (std::vector<TTab>{{0, 0}, {1, 0}, {1, 7}}));

    TObj obj = textObject(1, 1, "Tabs=L1;");
    p.TabList = {{0, 48}, {1, 200}};
    TextRenderer::SaveTabs(p, obj);
    EXPECT_EQ(obj.PARAMS.value("Tabs"), "L48;P200;");
    p.TabList.clear();
    TextRenderer::SaveTabs(p, obj);
    EXPECT_FALSE(obj.PARAMS.contains("Tabs"));

    struct Case {
        const char *align, *text, *tabs;
        int mode;
    };
    // 0 is text without a tab character, whatever the stops. 2 needs both left alignment and a
    // right stop in the list. The other tabbed texts get 1, including the one with an empty Align.
    const Case modes[] = {{"LT", "no tab", "P200;", 0}, {"LT", "a\tb", "L48;P200;", 2}, {"LT", "a\tb", "L48;", 1},
                          {"CC", "a\tb", "P200;", 1},   {"RT", "a\tb", "P200;", 1},     {"", "a\tb", "P1;", 1}};
    for (const Case &c : modes) {
        p.Align = c.align;
        EXPECT_EQ(TextRenderer::GetTabMode(p, c.text, c.tabs), c.mode) << c.align << " " << c.tabs;
    }
}

TEST(TextObject, OutlineCopiesAndTheirAlpha)
{
    for (int width = 1; width <= 10; ++width)
        EXPECT_EQ(TextRenderer::OutlineAngles(width).size(), size_t(2 * width + 4)) << width;
    EXPECT_FLOAT_EQ(TextRenderer::OutlineAngles(1).front(), 0.0f); // the first copy straight below
    const int alphas[] = {63, 51, 36, 31, 28};
    // The expected values are 255 divided by 4, 5, 7, 8 and 9 with the fraction dropped, so copies
    // get fainter as more of them overlap. Width 2 divides by 5, hence 200 / 5 = 40 below.
    for (int width = 1; width <= 5; ++width)
        EXPECT_EQ(TextRenderer::OutlineAlpha(width, 255), alphas[width - 1]) << width;
    EXPECT_EQ(TextRenderer::OutlineAlpha(2, 200), 40);
    // No outline at all for widths the editor never writes, and no endless loop.
    EXPECT_TRUE(TextRenderer::OutlineAngles(-1).empty());
    EXPECT_TRUE(TextRenderer::OutlineAngles(-3).empty());
    EXPECT_EQ(TextRenderer::OutlineAlpha(-2, 255), 0);
    EXPECT_EQ(TextRenderer::OutlineAlpha(500, 255), 0);
    // At the largest int, 2 x width + 4 would overflow, so the limit has to be applied to the
    // width before the copies are counted.
    EXPECT_EQ(TextRenderer::OutlineAlpha(2147483647, 255), 0);
}

TEST_F(TextRendering, TabPlacesScaleWithTheFontOnAPinnedRuler)
{
    EXPECT_EQ(texts.ScreenPpi(), render::kPinnedScreenPpi);
    texts.Param.FontSize = 8;
    // 96 ruler pixels are 25 whole millimetres; at 8 points that is 25 mm on the page: 250 pixels.
    EXPECT_EQ(texts.TabPixel(96), 250);
    texts.Param.FontSize = 16;
    EXPECT_EQ(texts.TabPixel(96), 500);

    // Mode 1: the list's stops, then the next multiples of 48 ruler pixels.
    texts.Param.FontSize = 8;
    // Positions are cut to whole millimetres before they become pixels: 100 x 25.4 / 96 = 26.46
    // gives 26 mm, so 260. The default stops go on from the last listed one, so the first of them
    // is 144, not 48.
    texts.Param.TabList = {{0, 96}, {1, 100}};
    const std::array<float, 10> places = texts.TabStopPlaces();
    EXPECT_FLOAT_EQ(places[0], 250.0f);
    EXPECT_FLOAT_EQ(places[1], 260.0f);  // 100 -> 26 mm
    EXPECT_FLOAT_EQ(places[2], 380.0f);  // 144 -> 38 mm
    EXPECT_FLOAT_EQ(places[3], 500.0f);  // 192 -> 50 mm
}

TEST_F(TextRendering, CellsMoveToTheNextStopOrTheNextDefaultSpacing)
{
    texts.Param.FontSize = 8;
    texts.Param.TabList = {{0, 96}, {1, 192}}; // 250 and 500 pixels
    QFont font(render::ResolveFontFamily("Tahoma"));
    font.setPixelSize(20);
    const QFontMetricsF fm(font);
    const QStringList cells{"ab", "cd", "efgh"};
    // The arguments are the cell just placed, where it starts, all cells, the font and the default
    // spacing; the result is where the following cell starts.
    EXPECT_EQ(texts.NextCellPosition(0, 0, cells, font, 100), 250);
    // A right stop: the following cell ends at the stop.
    EXPECT_EQ(texts.NextCellPosition(1, 250, cells, font, 100), int(500 - fm.horizontalAdvance("efgh") + 1));
    // Past every stop: the next multiple of the default spacing after the cell's end.
    const double w = fm.horizontalAdvance("efgh");
    // If the cell were 40 pixels wide it would end at 560, and 560 / 100 rounded up gives 6, so
    // the next cell would start at 600.
    EXPECT_EQ(texts.NextCellPosition(2, 520, cells, font, 100), int(std::ceil((520 + w) / 100) * 100));
    // The search starts at the cell's own stop: cell 1 never goes back to stop 0.
    EXPECT_EQ(texts.NextCellPosition(1, 10, cells, font, 100), int(500 - fm.horizontalAdvance("efgh") + 1));
}

TEST_F(TextRendering, SizesByModeAndTheBackgroundBoxWithItsFrame)
{
    TObj obj = textObject(300, 120, "Font=Tahoma;10;0\r\nAlign=CC\r\nFontKolorA=000000FF\r\nTloKolorA=00FF00FF\r\n"
                                    "TRamka=TBLR\r\nTRSzer=4\r\nTRKolor=FF0000FF");
    const QImage full = texts.RenderTextObject(obj, render::rmFullSize);
    ASSERT_EQ(full.size(), QSize(300, 120));
    EXPECT_EQ(texts.RenderTextObject(obj, render::rmPrint).size(), QSize(300, 120));
    EXPECT_EQ(texts.RenderTextObject(obj, render::rmTexture).size(), QSize(512, 512));
    // The 4 pixel frame takes columns 0 to 3, so x = 3 is its last red column and x = 5 is already
    // background.
    EXPECT_TRUE(near(pixelAt(full, 1, 60), 0xFFFF0000));
    EXPECT_TRUE(near(pixelAt(full, 3, 60), 0xFFFF0000));
    EXPECT_TRUE(near(pixelAt(full, 5, 60), 0xFF00FF00));
    EXPECT_TRUE(near(pixelAt(full, 150, 118), 0xFFFF0000));

    // The same letters in another order: separate sides; here only top and bottom.
    obj.PARAMS.setValue("TRamka", "BT");
    const QImage lines = texts.RenderTextObject(obj, render::rmFullSize);
    EXPECT_TRUE(near(pixelAt(lines, 150, 1), 0xFFFF0000));
    EXPECT_TRUE(near(pixelAt(lines, 1, 60), 0xFF00FF00));

    // Without the background box the frame neither draws nor insets.
    obj.PARAMS.setValue("TloKolorA", "");
    const QImage bare = texts.RenderTextObject(obj, render::rmFullSize);
    EXPECT_EQ(qAlpha(pixelAt(bare, 1, 1)), 0);
    EXPECT_EQ(qAlpha(pixelAt(bare, 150, 1)), 0);
}

TEST_F(TextRendering, VerticalAlignmentAndTheGlyphGradient)
{
    const QString base = QStringLiteral("Font=Tahoma;20;0\r\nFontKolorA=000000FF\r\nAlign=");
    const QImage top = texts.RenderTextObject(textObject(400, 300, base + "LT", "Hi"), render::rmFullSize);
    const QImage middle = texts.RenderTextObject(textObject(400, 300, base + "CC", "Hi"), render::rmFullSize);
    const QImage bottom = texts.RenderTextObject(textObject(400, 300, base + "RB", "Hi"), render::rmFullSize);
    const QRect t = darkBox(top), m = darkBox(middle), b = darkBox(bottom);
    ASSERT_FALSE(t.isEmpty() || m.isEmpty() || b.isEmpty());
    EXPECT_LT(t.top(), 30);
    EXPECT_LT(t.left(), 20);
    EXPECT_NEAR(m.center().x(), 200, 6);
    EXPECT_NEAR(m.center().y(), 150, 20);
    EXPECT_GT(b.bottom(), 250);
    EXPECT_GT(b.right(), 370);
    EXPECT_EQ(t.size(), b.size());

    // Text taller than its box, centred: it overflows both edges alike (halving toward zero).
    const QImage over = texts.RenderTextObject(textObject(400, 30, base + "CC", "Hi"), render::rmFullSize);
    const QRect o = darkBox(over);
    // At 254 dpi, 20 points make an em of about 70 pixels and capitals about 50 pixels tall, so in
    // a 30 pixel box the ink must reach both the first and the last row.
    EXPECT_EQ(o.top(), 0);
    EXPECT_EQ(o.bottom(), 29);

    // A gradient from red to blue across the object (angle 0): the left glyph red, the right blue.
    const QImage grad = texts.RenderTextObject(
        textObject(400, 300, "Font=Tahoma;20;0\r\nAlign=CC\r\nFontKolorA=FF0000FF\r\nFontKolorB=0000FFFF\r\nFontGradKat=0",
                   "IIIIIIIIII"),
        render::rmFullSize);
    const QRect g = darkBox(grad, 200);
    ASSERT_FALSE(g.isEmpty());
    QRgb leftmost = 0, rightmost = 0;
    // Partly transparent edge pixels are passed over. 0 means nothing found yet, which is
    // unambiguous since a fully opaque pixel is never 0.
    for (int x = g.left(); x <= g.right() && !leftmost; ++x)
        if (qAlpha(pixelAt(grad, x, g.center().y())) == 255)
            leftmost = pixelAt(grad, x, g.center().y());
    for (int x = g.right(); x >= g.left() && !rightmost; --x)
        if (qAlpha(pixelAt(grad, x, g.center().y())) == 255)
            rightmost = pixelAt(grad, x, g.center().y());
    EXPECT_GT(qRed(leftmost), qBlue(leftmost));
    EXPECT_GT(qBlue(rightmost), qRed(rightmost));
}

TEST_F(TextRendering, OutlineShowsOnlyOutsideTranslucentGlyphs)
{
    const QString params = QStringLiteral("Font=DejaVu Sans;60;1\r\nAlign=CC\r\nObwSzer=4\r\nObwKolor=FF0000FF\r\nFontKolorA=");
    const QImage translucent = texts.RenderTextObject(textObject(600, 400, params + "0000FF80", "I"), render::rmFullSize);
    // The opaque render serves as a mask: the glyph has the same shape and place in both images,
    // so its pure blue pixels tell where the inside is.
    const QImage opaque = texts.RenderTextObject(textObject(600, 400, params + "0000FFFF", "I"), render::rmFullSize);
    // Inside the glyph: the translucent colour alone, without outline under it.
    const QRect glyph = darkBox(opaque, 254);
    ASSERT_FALSE(glyph.isEmpty());
    int inside = 0, redInside = 0, redAround = 0;
    // The top and bottom 8 rows are left out so that the sampled rows cross the upright sides of
    // the letter, away from the outline at its ends.
    for (int y = glyph.top() + 8; y < glyph.bottom() - 8; y += 4)
        for (int x = glyph.left(); x <= glyph.right(); ++x)
            if (pixelAt(opaque, x, y) == 0xFF0000FF) {
                ++inside;
                if (qRed(pixelAt(translucent, x, y)) > 10)
                    ++redInside;
            }
    for (int y = glyph.top() + 8; y < glyph.bottom() - 8; y += 4)
        if (qRed(pixelAt(translucent, glyph.left() - 2, y)) > 40)
            ++redAround;
    // Without this lower bound, redInside could be 0 merely because no pixel was compared.
    EXPECT_GT(inside, 100);
    EXPECT_EQ(redInside, 0);
    EXPECT_GT(redAround, 5);
}

TEST_F(TextRendering, GuardsLogAndGoOn)
{
    test::LogCapture log;
    EXPECT_TRUE(texts.RenderTextObject(textObject(0, 10, ""), render::rmFullSize).isNull());
    EXPECT_TRUE(texts.RenderTextObject(textObject(10, -1, ""), render::rmTexture).isNull());

    // A negative outline draws the text without one.
    const QImage negative = texts.RenderTextObject(
        textObject(200, 100, "Font=Tahoma;20;0\r\nAlign=CC\r\nObwSzer=-2\r\nObwKolor=FF0000FF"), render::rmFullSize);
    EXPECT_FALSE(darkBox(negative).isEmpty());
    EXPECT_TRUE(log.text().contains("Outline width -2"));

    // A text whose default tab spacing comes out 0 pixels: 1 pixel is used, the render ends.
    const QImage tiny = texts.RenderTextObject(textObject(50, 20, "Font=Tahoma;1;0\r\nAlign=LT\r\nTabs=P400;",
                                                          "a\tb\tc\td\te\tf\tg\th\ti\tj\tk"),
                                               render::rmFullSize);
    // The eleven cells share a single stop, so the later ones are placed by the default spacing,
    // and rounding up to a multiple of 0 would have no result.
    EXPECT_EQ(tiny.size(), QSize(50, 20));

    // A font that is not installed: the default family, and one log entry however often it is drawn.
    for (int i = 0; i < 3; ++i)
        texts.RenderTextObject(textObject(200, 100, "Font=No Such Family Zv;20;0\r\nAlign=CC"), render::rmFullSize);
    EXPECT_EQ(log.text().count("'No Such Family Zv' is not installed"), 1);
    EXPECT_EQ(render::ResolveFontFamily("No Such Family Zv"), render::kDefaultFontFamily);
    EXPECT_TRUE(QFontDatabase::hasFamily(render::kDefaultFontFamily));
    EXPECT_EQ(render::ResolveFontFamily("Tahoma"), "DejaVu Sans");
    EXPECT_EQ(render::ResolveFontFamily("arial"), "Liberation Sans");
}

TEST_F(TextRendering, ContentAndTheEditorsBlock)
{
    TObj obj = textObject(200, 100, "Font=Tahoma;20;0\r\nAlign=CC", "Line one\nLine two  \n \n");
    // Trailing spaces and blank lines are cut from the end, and the remaining lines are joined
    // with CR LF.
    EXPECT_EQ(TextRenderer::ContentText(obj), "Line one\r\nLine two");
    doc::TIniStrings table;
    table.setText("[Texts]\r\n15001=Click to add text");
    doc::setLanguageTable(table);
    obj.TRESC = QStringList{"  ", ""};
    EXPECT_EQ(TextRenderer::ContentText(obj), "Click to add text");
    // The language table is shared by the whole program, so it is emptied again for the tests that
    // follow.
    doc::setLanguageTable(doc::TIniStrings());

    // While the editor is open the block is drawn as it stands, whatever the object says.
    texts.LoadTextParams(textObject(1, 1, "Font=Tahoma;20;0\r\nAlign=CC\r\nFontKolorA=FF0000FF"), "x");
    texts.Editing = true;
    const QImage edited = texts.RenderTextObject(textObject(200, 100, "FontKolorA=00FF00FF", "III"), render::rmFullSize);
    texts.Editing = false;
    const QRect box = darkBox(edited, 254);
    ASSERT_FALSE(box.isEmpty());
    EXPECT_TRUE(near(pixelAt(edited, box.center().x(), box.center().y()), 0xFFFF0000, 2)
                || qRed(pixelAt(edited, box.center().x(), box.center().y())) > 200);
}

TEST_F(TextRendering, TabbedLinesPlaceCellsAtTheirStops)
{
    // Left-aligned with a right stop: laid out cell by cell. 96 ruler pixels at 8 points: 250.
    const QString params = QStringLiteral("Font=DejaVu Sans;8;0\r\nAlign=LT\r\nTabs=L96;P192;");
    const QImage image = texts.RenderTextObject(textObject(700, 100, params, "a\tbbb\tc"), render::rmFullSize);
    // The render sets the mode from the object it drew; if it were not 2, the checks below would
    // test another layout.
    ASSERT_EQ(texts.Param.TabMode, 2);
    auto columnHasInk = [&](int from, int to) {
        for (int x = from; x < to; ++x)
            for (int y = 0; y < 100; ++y)
                if (qAlpha(pixelAt(image, x, y)) > 100)
                    return true;
        return false;
    };
    EXPECT_TRUE(columnHasInk(0, 20));     // the first cell at the line's left edge
    EXPECT_FALSE(columnHasInk(40, 248));
    EXPECT_TRUE(columnHasInk(250, 262));  // the second at the left stop
    // The third cell ends at the right stop (500): nothing past it, ink just before it.
    EXPECT_TRUE(columnHasInk(480, 500));
    EXPECT_FALSE(columnHasInk(503, 700));
}

TEST(TextObject, FontSizesFollowTheAlbumResolutionNotTheScreen)
{
    // Geometry and renderer are built anew on each call, so nothing carries over from one
    // resolution to the next. An image without ink gives height 0.
    auto glyphHeight = [](const char *dpi) {
        render::TGenArkusz geometry;
        test::FakeGeometryParams p;
        p.album("album", "dpi", dpi).album("strona", "szer", "100").album("strona", "wys", "100");
        geometry.SetupAlbumGeometry(p);
        TextRenderer texts(geometry);
        const QImage image = texts.RenderTextObject(
            textObject(600, 400, "Font=DejaVu Sans;20;0\r\nAlign=LT\r\nFontKolorA=000000FF", "H"), render::rmFullSize);
        QRect box;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(pixelAt(image, x, y)) > 128)
                    box |= QRect(x, y, 1, 1);
        return box.height();
    };
    // 20 points: a cap height of about 0.73 em, 20 x dpi / 72 pixels to the em.
    const int at150 = glyphHeight("150");
    const int at300 = glyphHeight("300");
    // 0.73 x 20 x 150 / 72 is about 30 pixels, and twice that at 300 dpi. A size tied to the
    // screen would give the same height both times.
    EXPECT_NEAR(at150, 0.73 * 20 * 150 / 72, 3);
    EXPECT_NEAR(at300, 2 * at150, 2);
}
