// The photo picker, the photo preview and the rubber band.

#include "document/drag_objects.h"
#include "tests/workspace/library/library_fixture.h"
#include "workspace/library/library_resources.h"
#include "workspace/library/mouse_drag.h"
#include "workspace/library/photo_picker.h"
#include "workspace/library/photo_view.h"
#include "workspace/library/thumbnail_loader.h"

#include "tests/support/test_env.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDrag>
#include <QLabel>
#include <QMimeData>
#include <QTest>
#include <QTreeWidget>

using namespace zv;
using namespace zv::library;

// The picture is scaled to fit 100 x 100, upwards too: 50 x 25 doubles to 100 x 50 and starts at
// row (100 - 50) / 2 = 25, while 300 x 1000 shrinks to 30 x 100 and starts at column 35.
TEST(PhotoPicker, ListThumbnailEnlargesAndCentres)
{
    EXPECT_EQ(ListThumbnailPlace(QSize(50, 25)), QRect(0, 25, 100, 50));
    EXPECT_EQ(ListThumbnailPlace(QSize(300, 1000)), QRect(35, 0, 30, 100));
    QImage photo(50, 25, QImage::Format_RGB32);
    photo.fill(Qt::red);
    const QImage t = MakeListThumbnail(photo);
    EXPECT_EQ(t.size(), QSize(100, 100));
    // Row 10 is above the picture's first row, 25, so the light grey filling shows there; the
    // darker grey in the corners is the outline.
    EXPECT_EQ(t.pixelColor(50, 10), QColor(200, 200, 200));
    EXPECT_EQ(t.pixelColor(50, 50), QColor(Qt::red));
    EXPECT_EQ(t.pixelColor(0, 0), QColor(100, 100, 100));
    EXPECT_EQ(t.pixelColor(99, 99), QColor(100, 100, 100));
}

// Goes from choosing a folder through loading and selecting to dragging and closing, on one picker
// whose state carries over from step to step.
TEST(PhotoPicker, MarksACorruptFileOnceAndDragsTheSelection)
{
    setProgramDir(QString::fromUtf8(ZV_PROGRAM_DIR));
    test::LibraryFolder lib(QStringLiteral("picker"));
    TFrmDirsFiles picker;
    picker.resize(400, 600);
    picker.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    QStringList chosen;
    // The callback is called with the owner's number, here 7, and a path; the test keeps the
    // paths.
    picker.SetOwnerCallbacks([&](int, const QString &p) { chosen << p; }, 7, nullptr);
    picker.StartBrowsing(QStringLiteral("PLIKG"), lib.root, QStringLiteral("*.jpeg;*.jpg;*.png;*.gif;*.tiff;*.tif;*.bmp"));
    // Browsing opens the first folder by name: Empty comes before Summer and Winter, and .hidden
    // is not taken.
    EXPECT_EQ(picker.CurrentFolder(), lib.root + QStringLiteral("Empty/"));
    EXPECT_EQ(picker.FrmFiles1->listView()->count(), 0);

    picker.TreeView1->setCurrentItem(picker.TreeView1->topLevelItem(1));
    TFrmFiles &files = *picker.FrmFiles1;
    // The mask goes by file name, so notes.txt is left out while d_broken.jpg is listed; that it
    // is damaged shows up when its thumbnail is loaded.
    ASSERT_EQ(files.listView()->count(), 4);
    files.requestVisibleThumbnails();
    ASSERT_TRUE(files.loader().waitIdle(20000));
    EXPECT_EQ(files.failedCount(), 1);
    const int asked = files.thumbnailRequests();
    // The failed file counts as asked for too.
    EXPECT_EQ(asked, 4);
    files.requestVisibleThumbnails();
    files.requestVisibleThumbnails();
    ASSERT_TRUE(files.loader().waitIdle(20000));
    EXPECT_EQ(files.thumbnailRequests(), asked) << "made or failed, never asked for again";
    EXPECT_EQ(files.failedCount(), 1);
    // Names sort without regard to case: A_sun, b_beach, c_sea, d_broken. Item 3 is therefore the
    // damaged file, and items 0 and 2 below are the sun and the sea.
    EXPECT_FALSE(files.listView()->item(3)->icon().isNull()) << "the error picture shows";

    files.listView()->item(0)->setSelected(true);
    files.listView()->item(2)->setSelected(true);
    // Each newly selected item is reported once with its full path, in the order of selection.
    EXPECT_EQ(chosen, (QStringList{lib.summer() + QStringLiteral("A_sun.JPG"), lib.summer() + QStringLiteral("c_sea.png")}));
    QByteArray carried;
    // The hook stands in for running the drag, which would otherwise wait for a real mouse, and
    // copies the data while the QDrag exists.
    TMouseDragAndDrop::setExecHook([&](QDrag &d) {
        carried = d.mimeData()->data(QString::fromLatin1(doc::kDragMimeType));
        return Qt::CopyAction;
    });
    // The list's own drag start (what a mouse drag past the distance calls).
    files.StartListDrag();
    // The hook is static and holds a reference to a local variable, so it must be cleared before
    // the test ends.
    TMouseDragAndDrop::setExecHook(nullptr);
    const auto parsed = doc::ParseDragMimeText(carried);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->Kind, u"PLIKG");
    EXPECT_EQ(parsed->Files, files.selectedPaths());

    picker.StopBrowsing();
    EXPECT_EQ(files.listView()->count(), 0);
    EXPECT_EQ(picker.TreeView1->topLevelItemCount(), 0);
}

// The items are listed before their thumbnails exist; once these come, each item shows its whole
// 100 x 100 thumbnail with the file name under it, in a panel as narrow as the wizard's.
TEST(PhotoPicker, ThumbnailsThatArriveLaterShowWholeWithTheName)
{
    setProgramDir(QString::fromUtf8(ZV_PROGRAM_DIR));
    test::LibraryFolder lib(QStringLiteral("picker_items"));
    TFrmDirsFiles picker;
    picker.resize(220, 700);
    picker.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    picker.StartBrowsing(QStringLiteral("PLIKG"), lib.root, QStringLiteral("*.jpeg;*.jpg;*.png;*.gif;*.tiff;*.tif;*.bmp"));
    picker.TreeView1->setCurrentItem(picker.TreeView1->topLevelItem(1));
    TFrmFiles &files = *picker.FrmFiles1;
    QListWidget *list = files.listView();
    ASSERT_EQ(list->count(), 4);
    ASSERT_EQ(list->item(1)->text(), QStringLiteral("b_beach.jpg"));
    // Nothing here requests thumbnails, unlike the test above: the list has to ask for them
    // itself.
    ZV_WAIT_TRUE(!list->item(1)->icon().isNull(), 20000);

    const int textHeight = list->fontMetrics().height();
    for (int i = 0; i < list->count(); ++i) {
        const QRect r = list->visualItemRect(list->item(i));
        EXPECT_GE(r.width(), 100) << i;
        // The item needs room for the full thumbnail and a line of text below it; a size fixed
        // before the icon came would fall short.
        EXPECT_GE(r.height(), 100 + textHeight) << i;
    }
    // The beach photo is blue (30, 120, 200) but for its top left quarter: three quarters of its
    // 100 x 75 place in the thumbnail show blue.
    const QImage shown = list->viewport()->grab().toImage();
    const QRect r = list->visualItemRect(list->item(1));
    int blue = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            // Item rectangles are in logical pixels and the grabbed image is in device pixels, so
            // on a scaled display the point has to be multiplied.
            const QColor c = shown.pixelColor(QPoint(x, y) * shown.devicePixelRatio());
            // Adds 1 for each pixel close to the blue; the margin covers JPEG loss and resampling.
            blue += std::abs(c.red() - 30) < 24 && std::abs(c.green() - 120) < 24 && std::abs(c.blue() - 200) < 24;
        }
    // 640 x 480 becomes 100 x 75, or 7500 pixels, and three quarters of that is 5625. The limit of
    // 4500 allows for blurred edges, but not for a thumbnail with a large part cut off.
    EXPECT_GT(blue, 4500);
}

// f.TIFF has its suffix in capitals while the mask is in small letters, so matching must ignore
// case.
TEST(PhotoPicker, ReadsEveryPictureFormatOfItsMask)
{
    const QString dir = test::newTempFolder(QStringLiteral("picker_formats"));
    const struct {
        const char *name, *format;
    } rows[] = {{"a.jpg", "JPG"}, {"b.png", "PNG"}, {"d.bmp", "BMP"}, {"e.tif", "TIFF"}, {"f.TIFF", "TIFF"}};
    for (const auto &r : rows)
        test::writePicture(dir + QString::fromLatin1(r.name), QSize(120, 80), QColor(10, 200, 30), r.format);
    // Qt reads GIF but does not write it: a one-pixel GIF by hand.
    static const char gif[] = "GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff!\xf9\x04\x01\x00\x00\x00\x00"
                              ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02D\x01\x00;";
    // The data contains zero bytes, so its length is passed explicitly; the 1 taken off is the
    // literal's own terminator.
    test::writeBytes(dir + QStringLiteral("c.gif"), QByteArray(gif, sizeof(gif) - 1));
    TFrmFiles files;
    files.resize(800, 600);
    files.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&files));
    // The mask is set before the folder is loaded, since it decides which files get listed.
    files.SetFileMask(QStringLiteral("*.jpeg;*.jpg;*.png;*.gif;*.tiff;*.tif;*.bmp"));
    files.LoadFolder(dir);
    ASSERT_EQ(files.listView()->count(), 6);
    files.requestVisibleThumbnails();
    ASSERT_TRUE(files.loader().waitIdle(20000));
    EXPECT_EQ(files.thumbnailRequests(), 6);
    EXPECT_EQ(files.failedCount(), 0) << "TIFF needs Qt's image format plugins (scripts/install-deps)";
}

// The preview is one shared instance, so each ShowImagePreview call here works on the window the
// previous one left.
TEST(PhotoPreview, ShowsOverItsAnchorAndAnUnreadableFileGivesTheErrorPicture)
{
    setProgramDir(QString::fromUtf8(ZV_PROGRAM_DIR));
    test::LibraryFolder lib(QStringLiteral("preview"));
    QWidget anchor;
    anchor.setGeometry(100, 100, 400, 300);
    anchor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&anchor));
    TForm_PhotoView &view = TForm_PhotoView::instance();
    view.ShowImagePreview(lib.summer() + QStringLiteral("c_sea.png"), &anchor, false);
    ASSERT_TRUE(view.isVisible());
    EXPECT_FALSE(view.showsError());
    EXPECT_EQ(view.image().size(), QSize(300, 200));
    const QPoint origin = anchor.mapToGlobal(QPoint(0, 0));
    // The preview lies 10 pixels inside the anchor on each side: 400 - 20 = 380 and 300 - 20 =
    // 280. The origin is taken from the anchor because a window manager may have moved it.
    EXPECT_EQ(view.geometry(), QRect(origin + QPoint(10, 10), QSize(380, 280)));
    // The half-transparent picture lies over the checkerboard: two neighbouring squares differ.
    const QImage shown = view.picture()->pixmap().toImage();
    ASSERT_FALSE(shown.isNull());
    // The probes sit at the bottom right because the picture's top left quarter is opaque white
    // and would hide the squares.
    EXPECT_NE(shown.pixelColor(shown.width() - 2, shown.height() - 2), shown.pixelColor(shown.width() - 6, shown.height() - 2));

    // Another file replaces the picture in place.
    const QRect placed = view.geometry();
    view.ShowImagePreview(lib.summer() + QStringLiteral("b_beach.jpg"), &anchor, false);
    EXPECT_EQ(view.geometry(), placed);
    EXPECT_EQ(view.image().size(), QSize(640, 480));

    view.ShowImagePreview(lib.summer() + QStringLiteral("d_broken.jpg"), &anchor, false);
    EXPECT_TRUE(view.isVisible());
    EXPECT_TRUE(view.showsError());
    // The error picture takes the image's place, so the image is not null even though loading
    // failed.
    EXPECT_FALSE(view.image().isNull());

    // Esc, Enter and Space are the close action's keys; a click on the picture closes too.
    QAction *closeAction = view.findChild<QAction *>(QStringLiteral("aCloseWindow"));
    ASSERT_TRUE(closeAction);
    EXPECT_EQ(closeAction->shortcut(), QKeySequence(Qt::Key_Escape));
    closeAction->trigger();
    EXPECT_FALSE(view.isVisible());
    // Closing also lets go of the picture; the shared window does not keep it.
    EXPECT_TRUE(view.image().isNull());
    view.ShowImagePreview(lib.summer() + QStringLiteral("c_sea.png"), &anchor, false);
    ASSERT_TRUE(view.isVisible());
    QTest::mouseClick(view.picture(), Qt::LeftButton);
    EXPECT_FALSE(view.isVisible());
}

// The band includes both corner points and one more pixel on each side, is then clipped to the
// allowed area, and its text is relative to the origin passed in.
TEST(RubberBand, RectangleAndText)
{
    const QRect allowed(100, 100, 200, 150);
    EXPECT_EQ(RubberBandText(RubberBandRect({150, 150}, {150, 150}, allowed), allowed.topLeft()), u"49;49;3;3");
    EXPECT_EQ(RubberBandRect({100, 100}, {100, 100}, allowed), QRect(100, 100, 2, 2)) << "clipped at the edge";
    // The end point may lie above the start or outside the area: rows 119 to 151 make 33, and
    // columns 149 to 299, the area's last, make 151.
    EXPECT_EQ(RubberBandRect({150, 150}, {500, 120}, allowed), QRect(149, 119, 151, 33));
    EXPECT_EQ(RubberBandText(RubberBandRect({150, 150}, {500, 500}, allowed), allowed.topLeft()), u"49;49;151;101");

    QWidget control;
    control.setGeometry(200, 200, 300, 200);
    control.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&control));
    TMouseSelect band;
    QPoint cursor = control.mapToGlobal(QPoint(10, 10));
    bool down = true;
    // Cursor and button are read through these functions, so the test can move and release the
    // mouse by changing two variables.
    band.CursorPos = [&] { return cursor; };
    band.LeftButtonDown = [&] { return down; };
    QString result;
    band.StartMouseSelect(&control, 10, 10, [&](int user, const QString &r) { result = QString::number(user) + u':' + r; }, 5);
    EXPECT_TRUE(band.running());
    // A second start during a running selection has no effect. Had it taken over, its null
    // callback would have left the result empty.
    band.StartMouseSelect(&control, 50, 50, nullptr, 0);
    cursor = control.mapToGlobal(QPoint(60, 40));
    // Takes in the moved cursor before the button is released.
    band.UpdateRubberBand();
    down = false;
    ZV_WAIT_TRUE(!band.running(), 5000);
    // From (10, 10) to (60, 40), one pixel wider on each side, gives columns 9 to 61 and rows 9 to
    // 41: 53 x 33. The leading 5 is the user number of the first start.
    EXPECT_EQ(result, u"5:9;9;53;33");
}
