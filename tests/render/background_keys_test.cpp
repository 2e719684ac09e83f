/*
 * Checks the edits that rewrite a sheet's background keys, held as name=value lines where the
 * suffix 1 or 2 names the half. A table pairs the lines before an edit with the exact lines
 * expected after it, and one loop runs it. Two further tests cover what the table can't show:
 * which picture sizes and halves reach the crop callback during a refit, and that an edit which
 * throws leaves the text as it was.
 */
#include "render/background_keys.h"

#include <gtest/gtest.h>

#include <functional>

using zv::doc::ParamsText;
namespace r = zv::render;

namespace {

// Builds the text from separate lines, so a case can hold duplicate names or lines without an
// equals sign exactly as given.
ParamsText paramsOf(const QStringList &lines)
{
    ParamsText p;
    p.setLines(lines);
    return p;
}

// The lists are compared line by line, so their order is part of the expectation: a key that
// exists is changed where it stands, and a new one goes to the end.
struct KeyEditCase {
    const char *name;
    QStringList before;
    // Wraps one call with its arguments. The merge cases also check the returned flag inside the
    // lambda, which is true in the XR case, where the right page's keys move to suffix 1, and
    // false for LX and LR.
    std::function<void(ParamsText &)> edit;
    QStringList after;
};

// Differs from the crops already in the tables, so finding it in a result shows which half
// received the new crop.
const QString kCrop = QStringLiteral("10;20;300;200");

std::vector<KeyEditCase> keyEditCases()
{
    // Several rules show up across these cases. Half 0 means the whole sheet and is written under
    // suffix 1 with SZYK=CC. An empty value leaves no line, so the blank GradKat1 gives no
    // GradKat2 when half 1 is copied. Key names match regardless of case, so resetting half 2 also
    // removes kolora2 and TYP2. SkoraID has no half suffix and stays through a split or a reset.
    // In a split the argument is the half about to change, and the new crop goes to the other one:
    // splitting for 2 rewrites Kadr1, splitting for 1 writes Kadr2.
    return {
        {"default colour background on an empty text",
         {},
         [](ParamsText &p) { r::SetDefaultColorBackground(p, "F0F0F0"); },
         {"SZYK=CC", "Typ1=KOLOR", "KolorA1=F0F0F0"}},
        {"default colour background replaces a photo half in place",
         {"SZYK=LR", "Typ1=FOTKA", "Kadr1=1;2;3;4"},
         [](ParamsText &p) { r::SetDefaultColorBackground(p, "FFFFFF"); },
         {"SZYK=CC", "Typ1=KOLOR", "Kadr1=1;2;3;4", "KolorA1=FFFFFF"}},
        {"colour for half 1 of an LR sheet keeps LR and half 2",
         {"SZYK=LR", "Typ1=FOTKA", "Typ2=KOLOR", "KolorA2=112233", "KolorB2=445566"},
         [](ParamsText &p) { r::SetColorBackground(p, 1, "FFFFFF"); },
         {"SZYK=LR", "Typ1=KOLOR", "Typ2=KOLOR", "KolorA2=112233", "KolorB2=445566", "KolorA1=FFFFFF"}},
        {"colour for half 2 without SZYK makes the sheet CC",
         {"Typ1=FOTKA"},
         [](ParamsText &p) { r::SetColorBackground(p, 2, "ABCDEF"); },
         {"Typ1=FOTKA", "SZYK=CC", "Typ2=KOLOR", "KolorA2=ABCDEF"}},
        {"colour for half 0 of an LR sheet makes it CC",
         {"SZYK=LR", "Typ1=NULL"},
         [](ParamsText &p) { r::SetColorBackground(p, 0, "FFFFFF"); },
         {"SZYK=CC", "Typ1=KOLOR", "KolorA1=FFFFFF"}},
        {"photo for half 0 of an LR sheet drops half 2's photo keys, not its colour keys",
         {"SZYK=LR", "Typ1=KOLOR", "KolorA1=FF0000", "Typ2=FOTKA", "Plik2=b.jpg", "Kadr2=1;1;5;5", "FotoSzer2=800",
          "FotoWys2=600", "KolorA2=00FF00", "KolorB2=0000FF", "GradKat2=45"},
         [](ParamsText &p) { r::SetPhotoBackgroundKeys(p, "/p/a.jpg", 4000, 3000, 0, kCrop); },
         {"SZYK=CC", "Typ1=FOTKA", "KolorA1=FF0000", "KolorA2=00FF00", "KolorB2=0000FF", "GradKat2=45",
          "Plik1=/p/a.jpg", "Kadr1=10;20;300;200", "FotoSzer1=4000", "FotoWys1=3000"}},
        {"photo for half 2 leaves SZYK",
         {"SZYK=LR", "Typ2=KOLOR"},
         [](ParamsText &p) { r::SetPhotoBackgroundKeys(p, "b.jpg", 800, 600, 2, kCrop); },
         {"SZYK=LR", "Typ2=FOTKA", "Plik2=b.jpg", "Kadr2=10;20;300;200", "FotoSzer2=800", "FotoWys2=600"}},
        {"photo for an unknown half changes nothing",
         {"SZYK=LR"},
         [](ParamsText &p) { r::SetPhotoBackgroundKeys(p, "b.jpg", 800, 600, 3, kCrop); },
         {"SZYK=LR"}},
        {"pouch window photo leaves Typ",
         {"Typ1=OPouchFOTO", "Typ2=OPouchFOTO", "OPOkno2=10;10;100;100"},
         [](ParamsText &p) { r::SetPouchWindowPhotoKeys(p, "w.jpg", 640, 480, 2, kCrop); },
         {"Typ1=OPouchFOTO", "Typ2=OPouchFOTO", "OPOkno2=10;10;100;100", "Plik2=w.jpg", "Kadr2=10;20;300;200",
          "FotoSzer2=640", "FotoWys2=480"}},
        {"split for half 2 rewrites only the crop of half 1",
         {"SZYK=CC", "Typ1=FOTKA", "Plik1=a.jpg", "Kadr1=0;0;4000;3000", "FotoSzer1=4000", "FotoWys1=3000"},
         [](ParamsText &p) { r::SplitSpreadBackgroundKeys(p, 2, kCrop); },
         {"SZYK=LR", "Typ1=FOTKA", "Plik1=a.jpg", "Kadr1=10;20;300;200", "FotoSzer1=4000", "FotoWys1=3000"}},
        {"split for half 1 copies half 1 to half 2 with the kept half's crop",
         {"SZYK=CC", "Typ1=FOTKA", "Plik1=a.jpg", "Kadr1=0;0;4000;3000", "GradKat1=", "SkoraID=3"},
         [](ParamsText &p) { r::SplitSpreadBackgroundKeys(p, 1, kCrop); },
         {"SZYK=LR", "Typ1=FOTKA", "Plik1=a.jpg", "Kadr1=0;0;4000;3000", "GradKat1=", "SkoraID=3", "Typ2=FOTKA",
          "Plik2=a.jpg", "Kadr2=10;20;300;200"}},
        {"split for half 1 overwrites existing half 2 keys",
         {"SZYK=CC", "Typ1=KOLOR", "KolorA1=FF0000", "Typ2=NULL", "KolorB2=00FF00"},
         [](ParamsText &p) { r::SplitSpreadBackgroundKeys(p, 1, kCrop); },
         {"SZYK=LR", "Typ1=KOLOR", "KolorA1=FF0000", "Typ2=KOLOR", "KolorB2=00FF00", "KolorA2=FF0000"}},
        {"merge on an LX sheet only makes it CC",
         {"SZYK=LX", "Typ1=KOLOR", "Typ2=NULL"},
         [](ParamsText &p) { EXPECT_FALSE(r::MergeToWholeSpreadKeys(p)); },
         {"SZYK=CC", "Typ1=KOLOR", "Typ2=NULL"}},
        {"merge on an LR sheet only makes it CC",
         {"SZYK=LR", "Typ1=KOLOR", "Typ2=FOTKA"},
         [](ParamsText &p) { EXPECT_FALSE(r::MergeToWholeSpreadKeys(p)); },
         {"SZYK=CC", "Typ1=KOLOR", "Typ2=FOTKA"}},
        {"merge on an XR sheet moves the right page to suffix 1",
         {"SZYK=XR", "Typ1=NULL", "Typ2=FOTKA", "Plik2=b.jpg", "Kadr2=1;2;3;4", "OPOkno2=5;5;5;5"},
         [](ParamsText &p) { EXPECT_TRUE(r::MergeToWholeSpreadKeys(p)); },
         {"SZYK=CC", "Typ1=FOTKA", "Plik1=b.jpg", "Kadr1=1;2;3;4", "OPOkno1=5;5;5;5"}},
        {"fit CC to layout XR moves the background to the right page",
         {"SZYK=CC", "Typ1=KOLOR", "KolorA1=112233", "KolorB1=445566", "GradKat1=90"},
         [](ParamsText &p) { r::FitBackgroundToLayout(p, "XR"); },
         {"SZYK=XR", "Typ1=NULL", "Typ2=KOLOR", "KolorA2=112233", "KolorB2=445566", "GradKat2=90"}},
        {"fit LR to layout LX blanks the right page",
         {"SZYK=LR", "Typ1=KOLOR", "KolorA1=112233", "Typ2=FOTKA", "Kadr2=1;1;1;1"},
         [](ParamsText &p) { r::FitBackgroundToLayout(p, "LX"); },
         {"SZYK=LX", "Typ1=KOLOR", "KolorA1=112233", "Typ2=NULL"}},
        {"fit CC to layout LX keeps the whole background on the left page",
         {"SZYK=CC", "Typ1=KOLOR", "KolorA1=112233"},
         [](ParamsText &p) { r::FitBackgroundToLayout(p, "LX"); },
         {"SZYK=LX", "Typ1=KOLOR", "KolorA1=112233", "Typ2=NULL"}},
        {"fit CC to layout LR drops stray half 2 keys and keeps CC",
         {"SZYK=CC", "Typ1=KOLOR", "Typ2=FOTKA", "Kadr2=1;1;1;1"},
         [](ParamsText &p) { r::FitBackgroundToLayout(p, "LR"); },
         {"SZYK=CC", "Typ1=KOLOR"}},
        {"fit LR to layout CC changes nothing (a layout without X keeps SZYK)",
         {"SZYK=LR", "Typ1=KOLOR", "Typ2=FOTKA"},
         [](ParamsText &p) { r::FitBackgroundToLayout(p, "CC"); },
         {"SZYK=LR", "Typ1=KOLOR", "Typ2=FOTKA"}},
        {"fit XR to layout XR resets the absent page again",
         {"SZYK=XR", "Typ1=KOLOR", "KolorA1=FFFFFF", "Typ2=KOLOR"},
         [](ParamsText &p) { r::FitBackgroundToLayout(p, "XR"); },
         {"SZYK=XR", "Typ1=NULL", "Typ2=KOLOR"}},
        {"copy 1 to 2 overwrites same names and leaves other suffix-2 keys",
         {"Typ1=KOLOR", "KolorA1=FF0000", "Typ2=FOTKA", "Kadr2=1;1;1;1", "KolorA2=00FF00"},
         [](ParamsText &p) { r::CopyBackgroundHalfKeys(p, u'1', u'2'); },
         {"Typ1=KOLOR", "KolorA1=FF0000", "Typ2=KOLOR", "Kadr2=1;1;1;1", "KolorA2=FF0000"}},
        {"copy skips lines without a name",
         {"=1", "no equals sign 1", "Typ1=KOLOR"},
         [](ParamsText &p) { r::CopyBackgroundHalfKeys(p, u'1', u'2'); },
         {"=1", "no equals sign 1", "Typ1=KOLOR", "Typ2=KOLOR"}},
        {"reset 2 with an empty value removes every suffix-2 key in any order",
         {"Kadr2=1;1;1;1", "SZYK=LR", "Typ2=FOTKA", "Typ1=KOLOR", "OPOkno2=1;2;3;4", "SkoraID=7", "kolora2=FF"},
         [](ParamsText &p) { r::ResetBackgroundHalfKeys(p, 2, ""); },
         {"SZYK=LR", "Typ1=KOLOR", "SkoraID=7"}},
        {"reset 1 to NULL keeps Typ1 in place and sheet-wide keys",
         {"SZYK=XR", "OPKolor=FFFFFF", "Plik1=a.jpg", "Typ1=FOTKA", "SkoraUklad=K", "Typ2=KOLOR"},
         [](ParamsText &p) { r::ResetBackgroundHalfKeys(p, 1, "NULL"); },
         {"SZYK=XR", "OPKolor=FFFFFF", "Typ1=NULL", "SkoraUklad=K", "Typ2=KOLOR"}},
        {"reset removes a shadowed second Typ line too",
         {"Typ2=FOTKA", "TYP2=KOLOR"},
         [](ParamsText &p) { r::ResetBackgroundHalfKeys(p, 2, ""); },
         {}},
        {"reset appends Typ when there was none",
         {"SZYK=XR", "Kadr1=1;1;1;1"},
         [](ParamsText &p) { r::ResetBackgroundHalfKeys(p, 1, "NULL"); },
         {"SZYK=XR", "Typ1=NULL"}},
    };
}

} // namespace

TEST(BackgroundKeys, EditTable)
{
    for (const KeyEditCase &c : keyEditCases()) {
        // Names the case in a failure message, including one raised by a check inside the edit
        // lambda.
        SCOPED_TRACE(c.name);
        ParamsText p = paramsOf(c.before);
        c.edit(p);
        EXPECT_EQ(p.lines(), c.after);
    }
}

TEST(BackgroundKeys, RefitUsesStoredSizesAndHalves)
{
    QList<std::tuple<int, int, int>> calls;
    // Stands in for the real crop calculation: it records its arguments and also writes them into
    // the crop text, so the stored value shows which call produced it. For 800 × 0 on half 1 it
    // returns "800;0;1;0".
    const r::CropFunction crop = [&](int w, int h, int half) {
        calls.append({w, h, half});
        return QStringLiteral("%1;%2;%3;0").arg(w).arg(h).arg(half);
    };

    ParamsText cc = paramsOf({"SZYK=CC", "Typ1=FOTKA", "FotoSzer1=4000", "FotoWys1=3000", "Kadr1=0;0;1;1"});
    r::RefitPhotoBackgrounds(cc, crop);
    // A CC sheet asks for its crop with half 0, the whole sheet, yet stores the result under
    // suffix 1. The third number is that half, and the old 0;0;1;1 is replaced.
    EXPECT_EQ(cc.value("Kadr1"), "4000;3000;0;0");

    // Drops the call made for the CC sheet, so the list compared below holds the LR calls alone.
    calls.clear();
    // Half 1 has a width but no height, and half 2 has no width and a height that isn't a number.
    // Both are still refitted, in the order 1 then 2, and both get a Kadr key they didn't have
    // before.
    ParamsText lr = paramsOf({"SZYK=LR", "Typ1=FOTKA", "FotoSzer1=800", "Typ2=FOTKA", "FotoWys2=abc"});
    r::RefitPhotoBackgrounds(lr, crop);
    // A missing or unreadable size counts 0.
    EXPECT_EQ(calls, (QList<std::tuple<int, int, int>>{{800, 0, 1}, {0, 0, 2}}));
    EXPECT_EQ(lr.value("Kadr1"), "800;0;1;0");
    EXPECT_EQ(lr.value("Kadr2"), "0;0;2;0");

    calls.clear();
    // Neither half counts as a photo here: one is a colour and the other is spelt in lower case.
    // Unlike key names, the value must match in case too, so the crop already stored stays.
    ParamsText colour = paramsOf({"SZYK=LR", "Typ1=KOLOR", "Typ2=fotka", "Kadr2=1;1;1;1"});
    r::RefitPhotoBackgrounds(colour, crop);
    EXPECT_TRUE(calls.isEmpty()); // the kind is compared exactly
    EXPECT_EQ(colour.value("Kadr2"), "1;1;1;1");
}

// The starting text is about 620 characters and fits. Copying half 1 adds Typ2 and then another
// 606 for Plik2, which makes over 1200. The limit is passed partway through, after smaller changes
// such as SZYK=LR or Typ2 could already have been made, so the comparison with the saved copy
// checks that none of them remain.
TEST(BackgroundKeys, AnEditThatWouldOverflowTheColumnChangesNothing)
{
    // Copying a long half-1 value to half 2 would pass 1024 characters.
    const QString longPath = QString(600, u'a');
    ParamsText p = paramsOf({"SZYK=CC", "Typ1=FOTKA", "Plik1=" + longPath});
    const ParamsText before = p;
    EXPECT_THROW(r::SplitSpreadBackgroundKeys(p, 1, kCrop), zv::doc::ParamsTextError);
    EXPECT_EQ(p, before);
    // The plain copy must give the same guarantee when called directly, not just as part of a
    // split. It starts from the same text because the failed split left it unchanged.
    EXPECT_THROW(r::CopyBackgroundHalfKeys(p, u'1', u'2'), zv::doc::ParamsTextError);
    EXPECT_EQ(p, before);
}
