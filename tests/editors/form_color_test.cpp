/*
 * Drives the colour picker with mouse, key and window events and checks what comes out of it: the
 * callback, the palette file and the settings file. The fixture gives each test a fresh folder and
 * its own picker, and its show() passes a callback that appends to calls, so the length of that
 * list tells how often a colour was confirmed. Tests that click or type on a page select it first,
 * because the widgets of other pages are hidden.
 */
#include "editors/form_color.h"

#include "document/settings_file.h"
#include "tests/support/test_env.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

using namespace zv;
using namespace zv::ed;

namespace {
// The arguments of one callback, copied so that they can be checked after the picker has closed.
struct Call {
    QVariant userData;
    ARGB color;
    QString key;
};

// Skipping empty parts drops the piece after a final line break, so the size is the number of
// entries. A file that cannot be opened gives an empty list, which the size checks then report.
QStringList fileLines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

// The folder is set before any show, because the first show writes the default palette into it.
struct PickerTest : ::testing::Test {
    PickerTest() : dir(test::newTempFolder("picker")) { picker.setPalettesDir(dir); }

    // A failed ASSERT in here ends only this helper; the calling test carries on with its next
    // line.
    void show(ARGB color, bool alpha, const QString &key = QStringLiteral("kolorA"))
    {
        picker.ShowColorPicker(QRect(100, 100, 20, 20), color, alpha, nullptr,
                               [this](const QVariant &u, ARGB c, const QString &k) { calls.push_back({u, c, k}); },
                               QVariant(42), key);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
        // Focus moves only inside the active window; the virtual display has no window manager
        // to activate it, and activation arrives later than the exposure.
        for (int i = 0; i < 500 && QApplication::activeWindow() != &picker; ++i) {
            QApplication::setActiveWindow(&picker);
            // Waiting runs the event loop, which is what lets the activation arrive. The loop
            // gives up after 500 rounds of 10 ms, about five seconds, and the assertion below then
            // fails.
            QTest::qWait(10);
        }
        ASSERT_EQ(QApplication::activeWindow(), &picker);
    }
    // Looks for the page by its property and not by its position, since the settings can move
    // another tab to the front. If no tab matches, the current page stays.
    void selectPage(PickerPage page)
    {
        for (int i = 0; i < picker.pages()->count(); ++i) {
            if (picker.pages()->widget(i)->property("zvPickerPage").toInt() == int(page))
                picker.pages()->setCurrentIndex(i);
        }
    }
    // The point is relative to the grid's viewport, so clicks have to be sent to viewport() and
    // not to the grid itself.
    QPoint cellCentre(int row, int column)
    {
        QTableWidget *g = picker.paletteGrid();
        return g->visualRect(g->model()->index(row, column)).center();
    }
    // Delivers only the event, and at once; the real active window does not change. That makes it
    // usable from inside a dialog callback.
    void deactivate()
    {
        QEvent e(QEvent::WindowDeactivate);
        QApplication::sendEvent(&picker, &e);
    }

    QString dir;
    TForm_Color picker;
    std::vector<Call> calls;
};
} // namespace

TEST_F(PickerTest, OpensBelowTheButtonOrAboveAndLeftNearTheEdges)
{
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    show(0xFF000000, false);
    const QSize size = picker.size();
    EXPECT_EQ(size.width(), 288);
    // The button's left edge, and its top plus its height: 100 + 20 = 120.
    EXPECT_EQ(picker.pos(), QPoint(100, 120));
    picker.aCancelExecute();

    // Starts 10 pixels from the right and bottom edges, so a picker 288 wide fits neither beside
    // nor below it. It then ends 2 pixels short of the work area's right side and sits on top of
    // the button. QRect::right() is x + width - 1, which is why the expected position is built
    // from x() and width().
    const QRect corner(work.right() - 10, work.bottom() - 10, 20, 8);
    picker.ShowColorPicker(corner, 0xFF000000, true, nullptr, {}, {}, {});
    EXPECT_EQ(picker.pos(), QPoint(work.x() + work.width() - picker.width() - 2, corner.top() - picker.height()));
    picker.aCancelExecute();
}

TEST_F(PickerTest, OkCallsBackOnceWithKeyAndUserData_CancelAndDeactivationNever)
{
    // Without alpha mode the 80 is shown nowhere, yet it has to survive an OK.
    show(0x80123456, false);
    EXPECT_FALSE(picker.channelRow('A')->isVisibleTo(&picker));
    EXPECT_EQ(picker.colorEditLabel()->text(), "RGB:");
    EXPECT_EQ(picker.colorEdit()->text(), "123456");
    QTest::mouseClick(picker.findChild<QWidget *>("BtnOK"), Qt::LeftButton);
    EXPECT_FALSE(picker.isVisible());
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].color, 0x80123456u); // no choice: the caller's colour unchanged
    EXPECT_EQ(calls[0].key, "kolorA");
    EXPECT_EQ(calls[0].userData.toInt(), 42);

    show(0xFF000000, true);
    EXPECT_TRUE(picker.channelRow('A')->isVisibleTo(&picker));
    EXPECT_EQ(picker.colorEditLabel()->text(), "RGBA:");
    QTest::mouseClick(picker.findChild<QWidget *>("BtnCancel"), Qt::LeftButton);
    EXPECT_FALSE(picker.isVisible());
    show(0xFF000000, true);
    deactivate();
    EXPECT_FALSE(picker.isVisible());
    show(0xFF000000, true);
    QTest::keyClick(&picker, Qt::Key_Escape);
    EXPECT_FALSE(picker.isVisible());
    // Still the one call from the OK at the top: the list is not emptied between the shows, so the
    // cancel button, the deactivation and Escape added nothing.
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(PickerTest, SlidersBarsAndTextPickTheColour)
{
    show(0xFF102030, false);
    selectPage(PickerPage::RGB);
    ChannelRow *r = picker.channelRow('R');
    QTest::mouseClick(r->bar(), Qt::LeftButton, {}, QPoint(r->bar()->width() - 2, 5));
    EXPECT_EQ(picker.model().red(), 255);
    EXPECT_EQ(r->valueLabel()->text(), "255");
    EXPECT_TRUE(r->hasFocus());
    QTest::keyClick(r, Qt::Key_PageDown);
    // A page step is 32 and the minus button takes 1 more: 255, 223, 222.
    EXPECT_EQ(picker.model().red(), 255 - 32);
    QTest::mouseClick(r->minusButton(), Qt::LeftButton);
    EXPECT_EQ(picker.model().red(), 255 - 33);
    QTest::mouseClick(r->bar(), Qt::LeftButton, {}, QPoint(1, 5));
    EXPECT_EQ(picker.model().red(), 0);
    // Dragging the thumb moves the value one unit per pixel.
    QTest::mouseClick(r->bar(), Qt::LeftButton, {}, QPoint(r->bar()->width() / 2, 5));
    const int middle = picker.model().red();
    // A press on the thumb must not jump to the pointer as a click on the bar does, so the value
    // stays at middle.
    QTest::mousePress(r->bar(), Qt::LeftButton, {}, QPoint(r->thumbLeft() + 1, 5));
    EXPECT_EQ(picker.model().red(), middle);
    // Built by hand to state the left button as held. Both positions are worked out before the
    // thumb moves: from thumbLeft() + 1 to thumbLeft() + 6 is 5 pixels, hence 5 units.
    QMouseEvent move(QEvent::MouseMove, QPointF(r->thumbLeft() + 6, 5), r->bar()->mapToGlobal(QPointF(r->thumbLeft() + 6, 5)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(r->bar(), &move);
    EXPECT_EQ(picker.model().red(), middle + 5);
    QTest::mouseRelease(r->bar(), Qt::LeftButton, {}, QPoint(r->thumbLeft() + 1, 5));
    QTest::mouseClick(r->bar(), Qt::LeftButton, {}, QPoint(1, 5));
    // Red went to 0 while green 20 and blue 30 are still those of the opening colour.
    EXPECT_EQ(picker.colorEdit()->text(), "002030");

    selectPage(PickerPage::HSV);
    ChannelRow *h = picker.channelRow('H');
    QTest::keyClick(h, Qt::Key_End);
    // The hue scale includes its upper end, so End gives 360 and not 359.
    EXPECT_EQ(picker.model().channel('H'), 360);

    // Typing in the text box picks as it goes; leaving it writes the colour back in full.
    picker.colorEdit()->setFocus();
    picker.colorEdit()->selectAll();
    QTest::keyClicks(picker.colorEdit(), "ff8");
    // Unfinished text is read in pairs from the left: "ff" is red, the lone "8" counts as 08 for
    // green, and the missing blue is 00.
    EXPECT_EQ(picker.model().color(), 0xFFFF0800u);
    // Leaving the box is a real focus change, which is why show() insists on an active window.
    picker.channelRow('S')->setFocus();
    EXPECT_EQ(picker.colorEdit()->text(), "FF0800");
    QTest::mouseClick(picker.findChild<QWidget *>("BtnOK"), Qt::LeftButton);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].color, 0xFFFF0800u);
}

TEST_F(PickerTest, SpectrumAndPaletteDoubleClicksConfirm)
{
    show(0x40000000, false);
    selectPage(PickerPage::Palette);
    QTest::mouseClick(picker.paletteGrid()->viewport(), Qt::LeftButton, {}, cellCentre(1, 0));
    // Cell (1, 0) is entry 1 * 17 + 0 = 17, stored as BFBFBFFF. Palette entries keep alpha last,
    // while ARGB has it first. The entry's own alpha replaces the 40 the picker was opened with;
    // the spectrum below, in alpha mode, keeps it.
    EXPECT_EQ(picker.model().color(), 0xFFBFBFBFu);
    EXPECT_TRUE(calls.empty()); // a single click only picks
    QTest::mouseDClick(picker.paletteGrid()->viewport(), Qt::LeftButton, {}, cellCentre(1, 0));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].color, 0xFFBFBFBFu);

    show(0x40000000, true);
    selectPage(PickerPage::Spectrum);
    SpectrumView *s = picker.spectrum();
    QTest::mouseDClick(s, Qt::LeftButton, {}, QPoint(0, 43));
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].color, 0x40FF0000u); // the pixel with the current alpha
    EXPECT_FALSE(picker.isVisible());

}

TEST_F(PickerTest, DefaultPaletteIsWrittenAtFirstShowAndAddModeStoresACell)
{
    const QString file = picker.defaultPaletteFile();
    // Guards the rest of the test: only if the file is absent does the next show prove that it
    // writes one.
    ASSERT_FALSE(QFile::exists(file));
    show(0xFF00FF00, false);
    const QStringList lines = fileLines(file);
    // Five rows of 17 cells, one line for each.
    ASSERT_EQ(lines.size(), 85);
    EXPECT_EQ(lines[0], "FFFFFFFF");
    EXPECT_EQ(lines[1], "FFC8AAFF"); // hue 21 at a third of the saturation: a light tint first
    EXPECT_EQ(fileLines(file)[17], "BFBFBFFF");

    selectPage(PickerPage::Palette);
    QTest::mouseClick(picker.addButton(), Qt::LeftButton);
    EXPECT_TRUE(picker.model().addMode());
    // The last cell, 4 * 17 + 16 = 84. Add mode lasts for one cell: the click stores the current
    // colour there, ends the mode and releases the button.
    QTest::mouseClick(picker.paletteGrid()->viewport(), Qt::LeftButton, {}, cellCentre(4, 16));
    EXPECT_FALSE(picker.model().addMode());
    EXPECT_FALSE(picker.addButton()->isChecked());
    EXPECT_EQ(fileLines(file)[84], "00FF00"); // outside alpha mode: six digits
    picker.aCancelExecute();
    show(0xFF000000, false); // the next show reads it back with alpha FF
    EXPECT_EQ(picker.paletteCells()[84], "00FF00FF");
    // Changing the page ends the add mode.
    QTest::mouseClick(picker.addButton(), Qt::LeftButton);
    selectPage(PickerPage::RGB);
    EXPECT_FALSE(picker.model().addMode());
}

TEST_F(PickerTest, FileDialogsKeepThePickerUpAndOpenFallsBackToTheBuiltInPalette)
{
    show(0xFF000000, true);
    QString answer;
    bool visibleDuringDialog = false;
    QString filter;
    // The first callback stands for the open dialog and the second for the save dialog; both
    // return whatever answer holds at that moment, and an empty answer means cancelled. They refer
    // to locals of this test, while the picker belongs to the fixture and outlives them, so they
    // must not be called after the test body.
    picker.setFileDialogs({[&](const QString &, const QString &, const QString &f) {
                               filter = f;
                               deactivate(); // the dialog takes the activation
                               visibleDuringDialog = picker.isVisible();
                               return answer;
                           },
                           [&](const QString &, const QString &, const QString &) {
                               deactivate();
                               visibleDuringDialog = picker.isVisible();
                               return answer;
                           }});
    // A real palette becomes the default one.
    answer = test::sourceDir() + "data/edition/Palettes/Greys.palet";
    picker.aOpenPaletteExecute();
    EXPECT_TRUE(visibleDuringDialog);
    EXPECT_TRUE(picker.isVisible());
    EXPECT_TRUE(filter.contains("*.palet"));
    EXPECT_EQ(picker.paletteCells()[0], "FFFFFFFF");
    EXPECT_EQ(picker.paletteCells()[84], "000000FF");
    // Opening copies the entries into the default file, so the next show starts with them.
    EXPECT_EQ(fileLines(picker.defaultPaletteFile()), fileLines(answer));

    // Saving under a name without extension adds ".palet".
    answer = dir + "mine";
    picker.aSavePaletteExecute();
    EXPECT_TRUE(visibleDuringDialog);
    EXPECT_EQ(fileLines(dir + "mine.palet").size(), 85);

    // A file that cannot be read: the built-in palette, saved as the default.
    answer = dir + "missing.palet";
    picker.aOpenPaletteExecute();
    EXPECT_EQ(picker.paletteCells(), palette::BuildDefaultPalette());
    EXPECT_EQ(fileLines(picker.defaultPaletteFile()), palette::BuildDefaultPalette());

    // Cancelled dialog: nothing changes; the picker still closes on a later deactivation.
    answer.clear();
    picker.aOpenPaletteExecute();
    EXPECT_TRUE(picker.isVisible());
    // Whatever keeps the picker up during a dialog has to be undone after a cancelled one too, or
    // this deactivation would leave it open.
    deactivate();
    EXPECT_FALSE(picker.isVisible());
    EXPECT_TRUE(calls.empty());
}

TEST_F(PickerTest, SettingsPutTheDefaultTabFirstAndKeepTheActivePage)
{
    const QString path = dir + "settings.ini";
    {
        // Lives in its own block, so this object is gone before the path is opened again.
        doc::SettingsFile file(path);
        file.writeInteger("FormColor", "PageIdx", 1);
    }
    doc::SettingsFile file(path);
    // Tab 3, the palette, moves to the front and pushes RGB to position 1. The saved PageIdx
    // counts positions after that move, so 1 opens RGB.
    picker.LoadColorPickerSettings(file, 3);
    EXPECT_EQ(picker.pages()->tabText(0), "Palette");
    EXPECT_EQ(picker.pages()->currentIndex(), 1);
    EXPECT_EQ(picker.pages()->tabText(1), "RGB");
    picker.pages()->setCurrentIndex(2);
    picker.SaveColorPickerSettings(file);
    // Read through a new object while file still exists, so the value must have reached the disk
    // without waiting for its destructor.
    EXPECT_EQ(doc::SettingsFile(path).readInteger("FormColor", "PageIdx", -1), 2);
}
