/*
 * Checks the colour matrix arithmetic, its text file format and the dialog that edits it. The
 * model tests take a matrix to nine whole-number sliders and back, and through text to disk,
 * pinning where precision is lost. The dialog tests drive a live form by row, slider and action: a
 * slider move starts a debounce timer that refreshes a view-size preview, while OK filters the
 * caller's photo from the slider positions. The fixture hands the form a pointer to its photo and
 * keeps an untouched copy to compare with.
 */
#include "editors/color_filter_model.h"
#include "editors/form_color_filter.h"
#include "tests/editors/photo_fixtures.h"
#include "tests/support/special_files.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QLocale>
#include <QSlider>
#include <QTableWidget>
#include <QTest>

#include <clocale>
#include <cstdio>

using namespace zv;
using namespace zv::ed;

namespace {

using Sliders = std::array<int, kColorFilterSliders>;

// A failed open is recorded without stopping the test; the read then gives an empty array, so a
// later byte comparison fails as well.
QByteArray readBytes(const QString &path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// ASSERT_TRUE needs a void function and returns from this helper alone; the calling test goes on.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Runs the body with Qt, and the C library where de_DE.UTF-8 is installed, in a comma-decimal
// locale, then restores both.
template <class F>
void underGermanLocale(F body)
{
    // Copied into a string because the returned pointer belongs to the C library and the next
    // setlocale call may overwrite what it points to.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    const QLocale qtBefore;
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        std::fprintf(stderr, "de_DE.UTF-8 is not installed: only Qt's locale is German here\n");
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ASSERT_EQ(QLocale().decimalPoint(), QStringLiteral(","));
    body();
    std::setlocale(LC_ALL, before.c_str());
    QLocale::setDefault(qtBefore);
}

} // namespace

// A slider is the entry times 100, cut and not rounded. The float nearest 0.35 lies slightly below
// it, so the product falls just short of 35 and gives 34.
TEST(ColorFilterModel, SlidersTruncateTheSinglePrecisionEntries)
{
    struct Row {
        int preset;
        Sliders sliders;
    };
    // Slider order: rr, gg, bb, gr, br, bg, rg, rb, gb.
    const Row rows[] = {
        {0, {100, 100, 100, 0, 0, 0, 0, 0, 0}},
        {1, {34, 34, 34, 34, 34, 34, 34, 34, 34}},
        {2, {38, 68, 12, 76, 18, 17, 34, 27, 52}},
        {4, {30, 28, 10, 58, 10, 3, 40, 30, 58}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.preset);
        EXPECT_EQ(SlidersFromMatrix(PresetMatrix(r.preset)), r.sliders);
    }
    // Entries outside 0..1 reach the sliders held in the slider's range; no number gives 0.
    ColorMatrix m = ColorMatrix::identity();
    // Uncut, 1.7 would be 170 and -0.4 would be -40, so they stop at 100 and 0. By the slider
    // order, entry (1,0) is gr at index 3 and entry (2,2) is bb at index 2.
    m.at(0, 0) = 1.7f;
    m.at(1, 0) = -0.4f;
    m.at(2, 2) = std::numeric_limits<float>::quiet_NaN();
    const Sliders s = SlidersFromMatrix(m);
    EXPECT_EQ(s[0], 100);
    EXPECT_EQ(s[3], 0);
    EXPECT_EQ(s[2], 0);

    // The way back divides by 100, so a preset entry of 0.35 returns as 0.34. Entries without a
    // slider come from the identity: 1 at (3,3) and 0 at (4,0).
    const ColorMatrix back = MatrixFromSliders({34, 100, 100, 0, 0, 0, 0, 0, 0});
    EXPECT_FLOAT_EQ(back.at(0, 0), 0.34f);
    EXPECT_FLOAT_EQ(back.at(3, 3), 1.0f);
    EXPECT_FLOAT_EQ(back.at(4, 0), 0.0f);
}

TEST(ColorFilterModel, CmxFilesUseAPointInEveryLocale)
{
    const QString dir = test::newTempFolder("cmx");
    const QByteArray identity = "1.00,0.00,0.00,0.00,0.00,\r\n0.00,1.00,0.00,0.00,0.00,\r\n"
                                "0.00,0.00,1.00,0.00,0.00,\r\n0.00,0.00,0.00,1.00,0.00,\r\n"
                                "0.00,0.00,0.00,0.00,1.00,\r\n";
    // Going through the sliders first leaves whole hundredths, which the two decimals of the file
    // can hold.
    ColorMatrix sepia = MatrixFromSliders(SlidersFromMatrix(PresetMatrix(2)));
    // A negative entry outside the slider block, to show that the file carries the whole 5 x 5
    // matrix and the sign.
    sepia.at(4, 0) = -0.25f;

    // The comma also separates values in the file, so a number written as 0,38 would read back as
    // two entries.
    underGermanLocale([&] {
        WriteCmxFile(ColorMatrix::identity(), dir + "/identity.cmx");
        WriteCmxFile(sepia, dir + "/sepia.cmx");
        EXPECT_EQ(readBytes(dir + "/identity.cmx"), identity);
        // The file runs row by row, unlike the sliders: the first line holds rr, rg and rb (38,
        // 34, 27), and the second starts with gr (76).
        EXPECT_TRUE(readBytes(dir + "/sepia.cmx").startsWith("0.38,0.34,0.27,0.00,0.00,\r\n0.76,"));
        // Read back under the same locale.
        EXPECT_EQ(ReadCmxFile(dir + "/sepia.cmx"), ParseCmxText(CmxText(sepia)));
    });
    // Written under the comma locale, read under the C locale: the same values.
    const ColorMatrix read = ReadCmxFile(dir + "/sepia.cmx");
    // Half of the last written decimal is the largest error that rounding to two places can cause.
    for (int i = 0; i < 25; ++i)
        EXPECT_NEAR(read.m[size_t(i)], sepia.m[size_t(i)], 0.005f) << i;
    EXPECT_FLOAT_EQ(read.at(4, 0), -0.25f);
    EXPECT_EQ(ReadCmxFile(dir + "/identity.cmx"), ColorMatrix::identity());
}

// A piece that is present but unreadable becomes 0, while a position the text doesn't reach keeps
// its identity value. The comma ending a line starts no further piece: after "0.3," on the second
// line, (1,1) is still 1.
TEST(ColorFilterModel, ReadingTakesFiveLinesOfFiveAndZeroForWhatIsUnreadable)
{
    struct Row {
        const char *name;
        QByteArray text;
        std::vector<std::tuple<int, int, float>> expect;
    };
    const Row rows[] = {
        {"short file keeps the identity", "0.50,0.25,\n", {{0, 0, 0.5f}, {0, 1, 0.25f}, {0, 2, 0}, {1, 1, 1}, {4, 4, 1}}},
        {"unreadable and empty pieces", "x,,0.5,nan,inf,\r\n", {{0, 0, 0}, {0, 1, 0}, {0, 2, 0.5f}, {0, 3, 0}, {0, 4, 0}}},
        {"more than five values", "0.1,0.2,0.3,0.4,0.5,0.6,0.7,\r\n", {{0, 4, 0.5f}, {1, 0, 0}, {1, 1, 1}}},
        {"more than five lines", "1,\r\n2,\r\n3,\r\n4,\r\n5,\r\n6,\r\n", {{0, 0, 1}, {4, 0, 5}, {4, 4, 1}}},
        {"an empty line is a row left alone", "\r\n0.3,\r\n", {{0, 0, 1}, {1, 0, 0.3f}, {1, 1, 1}}},
        {"blanks around a number", " 0.75 ,\n", {{0, 0, 0.75f}}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        const ColorMatrix m = ParseCmxText(r.text);
        // Each tuple is row, column and value; entries not listed are not checked.
        for (const auto &[i, j, v] : r.expect)
            EXPECT_FLOAT_EQ(m.at(i, j), v) << i << "," << j;
    }
    // A missing file must raise an error and not pass for a short one, which would give the
    // identity.
    EXPECT_THROW(ReadCmxFile(test::newTempFolder("cmx-missing") + "/none.cmx"), Exception);
}

TEST(ColorFilterModel, OnlyARegularMatrixFileOfSaneSizeIsRead)
{
    const QString dir = test::newTempFolder("cmx-special");
    const std::vector<test::SpecialFile> special = test::makeSpecialFiles(dir, QStringLiteral(".cmx"));
    // Without this, an empty list would skip the loop and the test would pass having checked
    // nothing.
    ASSERT_FALSE(special.empty());
    for (const test::SpecialFile &s : special) {
        SCOPED_TRACE(s.what);
        const test::FifoRelease release(s.path);
        ASSERT_THROW(ReadCmxFile(s.path), Exception);
    }
    // 20000 pieces of five bytes make 100000 bytes. The numbers are readable and surplus values on
    // a line are ignored, so size is what gets this file refused.
    writeBytes(dir + "big.cmx", QByteArray("0.50,").repeated(20000));
    EXPECT_THROW(ReadCmxFile(dir + "big.cmx"), Exception);
}

namespace {

// Opens the dialog on a 1200 x 800 photo for each test. The members are built in declaration
// order: the photo is written into dir, and original is taken from photo before the form can
// change it.
struct ColorFilterDialog : ::testing::Test {
    ColorFilterDialog()
        : dir(test::newTempFolder("filter")),
          photo(test::loadPhoto(test::writeLandscapePhoto(dir, "photo.jpg", QSize(1200, 800)))), original(photo)
    {
        form.setMatrixDir(dir);
        form.setFileDialogs({[this](const QString &, const QString &folder, const QString &) {
                                 openedIn = folder;
                                 return openAnswer;
                             },
                             [this](const QString &, const QString &, const QString &) { return saveAnswer; }});
        // The form works on this very image: OK writes its result into photo, which the tests then
        // compare with original.
        form.setImage(&photo);
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
    ~ColorFilterDialog() override
    {
        // Tests that end with OK or Cancel have already closed the form; the others are closed
        // here.
        if (form.isVisible())
            form.aCancelExecute();
    }

    // The picture filtered as the kernel filters it.
    QImage filtered(const ColorMatrix &m) const
    {
        // QImage shares its pixels until one copy is written to, so filtering this copy leaves
        // original as it was.
        QImage expect = original;
        imaging::applyColorMatrix(expect, m);
        return expect;
    }
    void waitForPreview()
    {
        // Waiting runs the event loop, without which the timer could not fire; it gives up after
        // five seconds.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !form.debounceTimer().isActive(); }, 5000));
    }

    QString dir;
    QImage photo;
    const QImage original;
    QString openAnswer, saveAnswer, openedIn;
    // Declared last so that it is destroyed first, while the photo it points to still exists.
    TForm_ColorFilter form;
};

} // namespace

TEST_F(ColorFilterDialog, ShowsTheIdentityWithOkDisabledAndThumbnailsOfEachPreset)
{
    EXPECT_EQ(form.sliderPositions(), (Sliders{100, 100, 100, 0, 0, 0, 0, 0, 0}));
    EXPECT_FALSE(form.okButton()->isEnabled());
    EXPECT_FALSE(form.reloadAction()->isEnabled());
    EXPECT_EQ(form.list()->rowCount(), 8);
    EXPECT_EQ(form.list()->currentRow(), 0);
    // The view keeps the photo's proportions; the preview is the photo at the view's size.
    const QSize view = form.view()->size();
    // 1200 / 800 is 1.5; the tolerance covers a view size in whole pixels.
    EXPECT_NEAR(double(view.width()) / view.height(), 1.5, 0.02);
    EXPECT_EQ(form.preview().working().size(), view);
    // Thumbnails: 24 x 24, each preset applied; black and white (1) is grey inside its frames.
    ASSERT_EQ(form.thumbnails().size(), 8u);
    const QImage bw = form.thumbnails()[1];
    EXPECT_EQ(bw.size(), QSize(24, 24));
    const QRgb c = bw.pixel(12, 4);
    EXPECT_EQ(qRed(c), qGreen(c));
    EXPECT_EQ(qGreen(c), qBlue(c));
    EXPECT_NE(form.thumbnails()[2].pixel(12, 4), form.thumbnails()[0].pixel(12, 4));
}

// Preview and result differ on purpose here: the preview uses the preset's own 0.35, while OK
// rebuilds the matrix from sliders at 34 and so filters with 0.34.
TEST_F(ColorFilterDialog, PresetPreviewIsExactWhileOkFiltersTheFullPhotoWithTheSliders)
{
    form.list()->setCurrentCell(1, 1);
    EXPECT_EQ(form.sliderPositions(), (Sliders{34, 34, 34, 34, 34, 34, 34, 34, 34}));
    EXPECT_TRUE(form.okButton()->isEnabled());
    // The preview shows the preset itself (0.35) on the view-size copy.
    QImage expectPreview = form.preview().unfiltered().copy();
    imaging::applyColorMatrix(expectPreview, PresetMatrix(1));
    EXPECT_EQ(form.preview().working(), expectPreview);
    EXPECT_EQ(photo, original); // previews never touch the caller's picture

    form.aOKExecute();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(photo, filtered(MatrixFromSliders(Sliders{34, 34, 34, 34, 34, 34, 34, 34, 34})));
    // With nine equal sliders every colour channel gets the same weighted sum, hence grey.
    const QRgb p = photo.pixel(100, 100);
    EXPECT_EQ(qRed(p), qGreen(p));
}

TEST_F(ColorFilterDialog, OkAppliesASliderMoveStillWaitingForTheTimer)
{
    // Sliders are numbered from 1 here, while sliderPositions() counts from 0.
    form.slider(1)->setValue(50); // red into red
    // A running timer shows that the move has not reached the preview yet, so OK has to take the
    // value from the slider itself.
    EXPECT_TRUE(form.debounceTimer().isActive());
    form.aOKExecute();
    ColorMatrix m = ColorMatrix::identity();
    m.at(0, 0) = 0.5f;
    EXPECT_EQ(photo, filtered(m));
    EXPECT_NEAR(qRed(photo.pixel(600, 50)), qRed(original.pixel(600, 50)) / 2, 1);
}

TEST_F(ColorFilterDialog, SliderMovesRefreshThePreviewThroughTheTimerAndCancelLeavesThePhoto)
{
    // This is bb, and the identity feeds no red or green into blue, so blue drops to exactly 0.
    form.slider(3)->setValue(0); // no blue
    waitForPreview();
    EXPECT_TRUE(form.okButton()->isEnabled());
    EXPECT_TRUE(form.reloadAction()->isEnabled());
    EXPECT_EQ(qBlue(form.preview().working().pixel(10, 10)), 0);
    // What the view shows is the preview over the checkerboard.
    EXPECT_EQ(form.shownPreview().pixel(10, 10), form.preview().working().pixel(10, 10));

    form.aCancelExecute();
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(photo, original);
}

TEST_F(ColorFilterDialog, ReloadUndoesSliderChangesOfTheChosenRow)
{
    form.list()->setCurrentCell(2, 1);
    form.slider(1)->setValue(90);
    waitForPreview();
    form.aReloadExecute();
    EXPECT_EQ(form.sliderPositions(), SlidersFromMatrix(PresetMatrix(2)));
    EXPECT_FALSE(form.reloadAction()->isEnabled());
    // Reload puts the sliders back without leaving a refresh pending.
    EXPECT_FALSE(form.debounceTimer().isActive());
}

TEST_F(ColorFilterDialog, RowsCannotChangeWhileBusy)
{
    form.setBusy(true);
    form.list()->setCurrentCell(3, 1);
    // The selection is back on the first row and the sliders still hold the identity, so the
    // refused row left no trace.
    EXPECT_EQ(form.list()->currentRow(), 0);
    EXPECT_EQ(form.sliderPositions()[0], 100);
    form.setBusy(false);
}

TEST_F(ColorFilterDialog, SavesTheSlidersAndOpensAFileUnderBothLocales)
{
    form.list()->setCurrentCell(2, 1); // sepia: 0.39 is saved as 0.38, 0.35 as 0.34
    saveAnswer = dir + "/mine"; // the default extension is added
    underGermanLocale([&] { form.aSaveExecute(); });
    const QByteArray saved = readBytes(dir + "/mine.cmx");
    EXPECT_TRUE(saved.startsWith("0.38,0.34,0.27,0.00,0.00,\r\n")) << saved.constData();
    EXPECT_TRUE(saved.endsWith("0.00,0.00,0.00,1.00,0.00,\r\n0.00,0.00,0.00,0.00,1.00,\r\n"));

    // A file with an offset outside the 3 x 3 block: the preview shows all of it, the sliders
    // and OK only the block.
    writeBytes(dir + "/warm.cmx", "0.75,0,0,0,0,\r\n0,0.5,0,0,0,\r\n0,0,0.25,0,0,\r\n0,0,0,1,0,\r\n0.2,0,0,0,1,\r\n");
    // Back to the first row, so that the later check can show that opening a file leaves the
    // selection alone.
    form.list()->setCurrentCell(0, 1);
    openAnswer = dir + "/warm.cmx";
    underGermanLocale([&] { form.aOpenExecute(); });
    EXPECT_EQ(openedIn, dir);
    EXPECT_EQ(form.sliderPositions(), (Sliders{75, 50, 25, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(form.list()->currentRow(), 0);
    QImage expectPreview = form.preview().unfiltered().copy();
    // The expected preview uses the full file, including the 0.2 at (4,0); the result of OK below
    // is built from the nine sliders and lacks it.
    imaging::applyColorMatrix(expectPreview, ReadCmxFile(dir + "/warm.cmx"));
    EXPECT_EQ(form.preview().working(), expectPreview);
    EXPECT_TRUE(form.okButton()->isEnabled());

    form.aOKExecute();
    EXPECT_EQ(photo, filtered(MatrixFromSliders(Sliders{75, 50, 25, 0, 0, 0, 0, 0, 0})));
}

TEST_F(ColorFilterDialog, AFileThatCannotBeReadThrowsAndTheDialogStaysOpen)
{
    openAnswer = dir + "/missing.cmx";
    EXPECT_THROW(form.aOpenExecute(), Exception);
    EXPECT_TRUE(form.isVisible());
    // The parent folders don't exist, so the file cannot be created.
    saveAnswer = dir + "/no/such/folder/x.cmx";
    EXPECT_THROW(form.aSaveExecute(), Exception);
    EXPECT_TRUE(form.isVisible());
}

TEST(ColorFilterModel, TheEditionsMatricesReadAndWriteBackByteForByte)
{
    const QDir dir(QStringLiteral(ZV_SOURCE_DIR "/data/edition/ColorMatrix"));
    const QStringList files = dir.entryList({QStringLiteral("*.cmx")}, QDir::Files);
    // A wrong path also gives an empty list, which would let the loop pass unnoticed.
    ASSERT_FALSE(files.isEmpty());
    for (const QString &name : files) {
        SCOPED_TRACE(name.toStdString());
        const ColorMatrix m = ReadCmxFile(dir.filePath(name));
        // Text without readable lines would parse as the identity, so this shows that values were
        // really taken from the file.
        EXPECT_FALSE(m.isIdentity());
        // Equal bytes need the same two decimals, trailing commas and CR LF line ends as the
        // writer produces.
        EXPECT_EQ(CmxText(m), readBytes(dir.filePath(name)));
    }
}
