// The background editor's values without its widgets: the pages a half's kind offers, the
// defaults of the colour page, the half that half 0 of a two-page sheet edits, and the PARAMS
// text that OK stores for each kind.
#include "editors/background_editor_model.h"

#include <gtest/gtest.h>

using namespace zv;
using namespace zv::ed;

namespace {
// Writes PARAMS lines on one source line: each | becomes the CR LF between two keys, so a value
// given here can't contain a |.
doc::ParamsText params(const char *text)
{
    return doc::ParamsText(QString::fromLatin1(text).replace(QStringLiteral("|"), QStringLiteral("\r\n")));
}
} // namespace

TEST(BackgroundEditorModelTest, HalfZeroOfATwoPageSheetEditsItsLeftHalf)
{
    // In these rows half 0 becomes 1 when SZYK is LR, while CC and an empty SZYK keep it at 0; a
    // half given as 1 or 2 is kept whatever SZYK says.
    const struct {
        const char *szyk;
        int half, edited;
    } cases[] = {{"CC", 0, 0}, {"", 0, 0}, {"LR", 0, 1}, {"LR", 2, 2}, {"XR", 2, 2}, {"LX", 1, 1}, {"LR", 1, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.szyk << " " << c.half);
        EXPECT_EQ(EditedHalfForSheet(QString::fromLatin1(c.szyk), c.half), c.edited);
    }
    // The right half's keys of such a sheet stay as they were after an edit from half 0.
    BackgroundEditorModel m;
    m.Load(params("SZYK=LR|Typ1=KOLOR|KolorA1=112233|Typ2=KOLOR|KolorA2=445566"), 0, {});
    EXPECT_EQ(m.s.EditedHalf, 1);
    // The model holds colours as opaque ARGB and the text holds six digits, so 0xFFFF0000 is
    // stored as FF0000.
    m.s.ColorA = 0xFFFF0000;
    const doc::ParamsText out = m.SaveLines(params("SZYK=LR|Typ1=KOLOR|KolorA1=112233|Typ2=KOLOR|KolorA2=445566"));
    EXPECT_EQ(out.value("KolorA1"), "FF0000");
    EXPECT_EQ(out.value("KolorA2"), "445566");
    EXPECT_EQ(out.value("SZYK"), "LR");
}

TEST(BackgroundEditorModelTest, TheKindDecidesThePages)
{
    // FOTKA is the one row with two pages: the colour page is offered too, yet the photo page
    // opens first. OPouchFOTO has no colour page, and NULL has no page to open at all.
    const struct {
        const char *kind;
        bool color, photo, material;
        BackgroundPage first;
    } cases[] = {
        {"FOTKA", true, true, false, BackgroundPage::Photo},
        {"KOLOR", true, false, false, BackgroundPage::Color},
        {"OPouchFOTO", false, true, false, BackgroundPage::Photo},
        {"SKORA", false, false, true, BackgroundPage::Material},
        {"OSKORA", false, false, true, BackgroundPage::Material},
        {"NULL", false, false, false, BackgroundPage::None},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        BackgroundEditorModel m;
        m.Load(doc::ParamsText(QStringLiteral("SZYK=CC\r\nTyp1=") + QString::fromLatin1(c.kind)), 0, {});
        EXPECT_EQ(m.colorPageVisible(), c.color);
        EXPECT_EQ(m.photoPageVisible(), c.photo);
        EXPECT_EQ(m.materialPageVisible(), c.material);
        EXPECT_EQ(m.firstPage(), c.first);
        // Loading alone must not mark the sheet as changed.
        EXPECT_FALSE(m.s.Modified);
    }
}

TEST(BackgroundEditorModelTest, OneColourWithoutColourBStaysWithoutIt)
{
    BackgroundEditorModel m;
    m.Load(params("SZYK=CC|Typ1=KOLOR|KolorA1=204060"), 0, {});
    EXPECT_FALSE(m.s.Gradient);
    EXPECT_EQ(m.s.ColorA, 0xFF204060u);
    // ColorB carries a default even without a KolorB1 line, so the save has to go by Gradient;
    // going by the colour would add a KolorB1 of AAAAAA.
    EXPECT_EQ(m.s.ColorB, 0xFFAAAAAAu);
    EXPECT_EQ(m.s.Angle, 0);
    const doc::ParamsText out = m.SaveLines(params("SZYK=CC|Typ1=KOLOR|KolorA1=204060"));
    EXPECT_FALSE(out.contains("KolorB1"));
    EXPECT_FALSE(out.contains("GradKat1"));

    // Missing colours take their defaults; an unreadable angle is 0; a KolorB line means gradient.
    m.Load(params("SZYK=LR|Typ2=KOLOR|KolorB2=|GradKat2=x"), 2, {});
    EXPECT_EQ(m.s.ColorA, 0xFFFFFFFFu);
    EXPECT_TRUE(m.s.Gradient);
    EXPECT_EQ(m.s.Angle, 0);
}

TEST(BackgroundEditorModelTest, AGradientIsStoredWithItsAngle)
{
    BackgroundEditorModel m;
    m.Load(params("SZYK=CC|Typ1=KOLOR|KolorA1=FFFFFF|KolorB1=000000|GradKat1=45"), 0, {});
    EXPECT_TRUE(m.s.Gradient);
    EXPECT_EQ(m.s.Angle, 45);
    m.s.Angle = 270;
    const doc::ParamsText out = m.SaveLines(params("SZYK=CC|Typ1=KOLOR|KolorA1=FFFFFF|KolorB1=000000|GradKat1=45"));
    EXPECT_EQ(out.value("GradKat1"), "270");
    EXPECT_EQ(out.value("KolorB1"), "000000");
    // Back to one colour: the gradient's keys go.
    m.s.Gradient = false;
    // The save starts from a text that holds KolorB1 and GradKat1, so their absence afterwards
    // shows that they were removed and not just left unwritten.
    const doc::ParamsText single = m.SaveLines(out);
    EXPECT_FALSE(single.contains("KolorB1"));
    EXPECT_FALSE(single.contains("GradKat1"));
}

TEST(BackgroundEditorModelTest, APhotoHalfTurnedIntoAColourLosesItsPhotoKeys)
{
    const doc::ParamsText before =
        params("SZYK=LR|Typ1=KOLOR|KolorA1=FFFFFF|Typ2=FOTKA|Plik2=/p/a.jpg|Kadr2=10;20;300;200|FotoSzer2=400|FotoWys2=300");
    BackgroundEditorModel m;
    m.Load(before, 2, {});
    EXPECT_EQ(m.s.PhotoPath, "/p/a.jpg");
    EXPECT_EQ(m.s.PictureWidth, 400);
    // Choosing the colour page is itself the change of kind: Typ2 goes from FOTKA to KOLOR, and
    // KolorA2, which the text lacks, comes from the default white.
    m.SelectPage(BackgroundPage::Color);
    EXPECT_TRUE(m.s.Modified);
    const doc::ParamsText out = m.SaveLines(before);
    EXPECT_EQ(out.value("Typ2"), "KOLOR");
    EXPECT_EQ(out.value("KolorA2"), "FFFFFF");
    for (const char *k : {"Plik2", "Kadr2", "FotoSzer2", "FotoWys2"})
        EXPECT_FALSE(out.contains(QString::fromLatin1(k))) << k;
    EXPECT_TRUE(m.s.PhotoPath.isEmpty());
    // The other half's keys are outside the edit.
    EXPECT_EQ(out.value("Typ1"), "KOLOR");
}

TEST(BackgroundEditorModelTest, APhotoCropGoesBackToPicturePixels)
{
    const doc::ParamsText before = params("SZYK=CC|Typ1=FOTKA|Plik1=/p/a.jpg|Kadr1=100;50;800;400|FotoSzer1=1000|"
                                          "FotoWys1=600|KolorA1=FFFFFF");
    BackgroundEditorModel m;
    m.Load(before, 0, {});
    // The picture is 1000 × 600 and the preview 500 × 300, so one preview pixel is two picture
    // pixels and the crop 100;50;800;400 becomes 50;25;400;200.
    m.SetPhotoPreview({0, 0, 1000, 600}, QSize(500, 300));
    EXPECT_FLOAT_EQ(m.s.PreviewCrop.X, 50);
    EXPECT_FLOAT_EQ(m.s.PreviewCrop.Width, 400);
    // Dragged by (25, 10) preview pixels: 50 and 20 picture pixels.
    m.MoveCrop({85, 45}, {10, 10}, QSize(500, 300));
    // The pointer at (85, 45) less the grip at (10, 10) puts the crop's corner at (75, 35) in the
    // preview, which is (150, 70) in the picture; the size stays.
    EXPECT_TRUE(m.s.Modified);
    const doc::ParamsText out = m.SaveLines(before);
    EXPECT_EQ(out.value("Kadr1"), "150;70;800;400");
    EXPECT_EQ(out.value("Typ1"), "FOTKA");
    EXPECT_FALSE(out.contains("KolorA1"));

    // A pouch window keeps its kind; only its crop is written.
    const doc::ParamsText pouch = params("SZYK=CC|Typ1=OPouchFOTO|Plik1=/p/a.jpg|Kadr1=0;0;100;100|FotoSzer1=100|FotoWys1=100");
    m.Load(pouch, 0, {});
    // Here the preview is twice as large as the picture, and the crop still has to come back as
    // 0;0;100;100.
    m.SetPhotoPreview({0, 0, 100, 100}, QSize(200, 200));
    m.SelectPage(BackgroundPage::Photo);
    EXPECT_EQ(m.s.EditedKind, "OPouchFOTO");
    const doc::ParamsText pouchOut = m.SaveLines(pouch);
    EXPECT_EQ(pouchOut.value("Typ1"), "OPouchFOTO");
    EXPECT_EQ(pouchOut.value("Kadr1"), "0;0;100;100");
}

TEST(BackgroundEditorModelTest, AMaterialKeepsItsKindAndStoresItsIdAndLayout)
{
    const doc::ParamsText before = params("SZYK=CC|Typ1=SKORA|SkoraID=1|SkoraUklad=K");
    BackgroundEditorModel m;
    // The name isn't in the PARAMS text; the caller hands it in beside the text and the model
    // passes it on.
    m.Load(before, 0, QStringLiteral("Black leather"));
    EXPECT_EQ(m.s.MaterialId, 1);
    EXPECT_EQ(m.s.MaterialLayout, "K");
    EXPECT_EQ(m.s.MaterialName, "Black leather");
    m.s.MaterialId = 2;
    m.s.MaterialLayout = QStringLiteral("R");
    const doc::ParamsText out = m.SaveLines(before);
    EXPECT_EQ(out.value("SkoraID"), "2");
    EXPECT_EQ(out.value("SkoraUklad"), "R");
    EXPECT_EQ(out.value("Typ1"), "SKORA");
    // An unreadable id is 0.
    m.Load(params("SZYK=CC|Typ1=SKORA|SkoraID=1 or 1=1"), 0, {});
    // The digit in front is not enough: the whole value must be a number.
    EXPECT_EQ(m.s.MaterialId, 0);
}
