// The background editor over the demo album in the main window with the real canvas: colour,
// gradient, photo and material halves, the crop dragged and resized with the mouse, OK as one
// undo step, Cancel, Esc and the close box, and the canvas's check before it opens.
#include "app/form_app_zr8.h"
#include "document/album.h"
#include "document/lang_text.h"
#include "document/params.h"
#include "document/params_text.h"
#include "editors/form_background.h"
#include "editors/form_color.h"
#include "editors/form_effects.h"
#include "platform/db/database.h"
#include "tests/app/window_fixture.h"
#include "workspace/canvas/canvas_editor.h"
#include "workspace/canvas/canvas_geometry.h"
#include "workspace/canvas/canvas_window.h"
#include "workspace/canvas/form_workspace.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

using namespace zv;

namespace {

// Delivers the event straight to the widget and returns once it is handled, so positions may lie
// far outside the widget and the real pointer stays put. Following Qt's convention, a move passes
// NoButton as the button and the held buttons in the mask, while a release passes a mask without
// the released button.
void mouse(QWidget *w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, QPointF(pos), w->mapToGlobal(QPointF(pos)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// A picture with a different colour in each quarter, so a wrong crop or picture shows.
QImage quarters(int w, int h, QRgb a)
{
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    p.fillRect(0, 0, w / 2, h / 2, QColor::fromRgb(a));
    // The right and bottom parts take the remainder rather than another half, so an odd size
    // leaves no unpainted strip: a width of 5 splits into 2 and 3. A new QImage holds undefined
    // pixels until something is drawn on them.
    p.fillRect(w / 2, 0, w - w / 2, h / 2, Qt::green);
    p.fillRect(0, h / 2, w / 2, h - h / 2, Qt::blue);
    p.fillRect(w / 2, h / 2, w - w / 2, h - h / 2, Qt::yellow);
    return image;
}

// Crops are stored under the Kadr keys as "X;Y;Width;Height" in whole picture pixels.
doc::Rect rectOf(const QString &text)
{
    return doc::TextToRect(text);
}

// The helpers share the current row of sqlArkusze: goToKolej() chooses the sheet, and key() and
// setSheetParams() act on whichever row is current. A test must therefore choose its sheet before
// reading or writing keys.
struct BackgroundEditorTest : test::GlWindowTest {

    void SetUp() override
    {
        MainWindowTest::SetUp();
        // A fatal assertion inside a called function only returns from that function. The wrapper
        // makes SetUp stop as well, instead of opening an album in a window that never came up.
        ASSERT_NO_FATAL_FAILURE(showGlWindow());
        window->OpenAlbum(demoAlbum());
        ASSERT_TRUE(album().AlbumOpen);
        // Tests count dialogs from zero, so whatever opening the album recorded must not be
        // included.
        dialogs.clear();
    }

    void goToKolej(int kolej) { ASSERT_TRUE(album().sqlArkusze().locate(QStringLiteral("KOLEJ"), kolej)); }
    QString key(const char *name)
    {
        return doc::ParamsText(album().sqlArkusze().asString(QStringLiteral("PARAMS"))).value(QString::fromLatin1(name));
    }
    // New keys for the current sheet, committed, so they are what Undo goes back to.
    void setSheetParams(const QString &text)
    {
        album().sqlArkusze().edit();
        // The text replaces the whole PARAMS value, so a key left out of it is gone from the sheet
        // rather than kept.
        album().sqlArkusze().setValue(QStringLiteral("PARAMS"), text);
        album().sqlArkusze().post();
        ASSERT_TRUE(window->CommitAlbum());
    }
    // Tests locate their sheet again after this before calling key(), so they do not depend on
    // which row is current after the undo.
    void undo() { window->action(QStringLiteral("aUndo"))->trigger(); }

    // Shows the editor through open() and runs during() while it is up; it never stays up.
    bool runEditor(const std::function<void()> &open, const std::function<void(ed::TForm_Background &)> &during)
    {
        bool ran = false;
        // Queued before open() because open() does not return while the modal editor is up. The
        // zero timer then fires inside the dialog's own event loop, where during() can drive it.
        QTimer::singleShot(0, window.get(), [&] {
            ed::TForm_Background *f = window->backgroundEditor();
            // The editor pointer is null until an editor has been made, for instance after a
            // refused opening. Then during() is skipped and runEditor() returns false.
            if (f && test::waitUntil([&] { return f->isVisible(); }, 5000)) {
                ran = true;
                during(*f);
            }
            // A failed ASSERT in during() leaves only that lambda, so control still arrives here.
            // Rejecting the dialog ends its event loop; otherwise open() would never return and
            // the test would hang.
            if (f && f->isVisible())
                f->reject();
        });
        open();
        // True means that during() was started, not that its checks passed; those report their own
        // failures.
        return ran;
    }
    // Half 1 is the left page and half 2 the right, matching the digit at the end of keys such as
    // Typ1 and Kadr2.
    bool editHalf(int half, const std::function<void(ed::TForm_Background &)> &during)
    {
        return runEditor([&] { window->EditBackground(half); }, during);
    }
    // The action names no half, so the editor works out which one to edit.
    bool editFromAction(const std::function<void(ed::TForm_Background &)> &during)
    {
        return runEditor([&] { window->action(QStringLiteral("aEditBackground"))->trigger(); }, during);
    }

    QString writePicture(const QImage &image, const QString &name = QStringLiteral("bg.jpg"))
    {
        // The name is appended directly, so dataDir has to end with a separator. Calling this
        // again with the same name overwrites the file, which the reload test relies on.
        const QString path = dataDir + name;
        // EXPECT is used because gtest's ASSERT macros cannot return from a function that has a
        // result. JPEG is lossy, so tests compare colours read back from it against thresholds,
        // not exact values.
        EXPECT_TRUE(image.save(path, "JPEG", 95));
        return path;
    }
};

} // namespace

TEST_F(BackgroundEditorTest, HalfZeroOfADemoSpreadEditsTheLeftColourAsOneUndoStep)
{
    goToKolej(1);
    ASSERT_EQ(key("SZYK"), "LR");
    // Kept to show that editing the left colour leaves the right page's key alone.
    const QString right = key("KolorA2");
    const QString left = key("KolorA1");
    ASSERT_TRUE(editFromAction([&](ed::TForm_Background &f) {
        EXPECT_EQ(f.state().EditedHalf, 1);
        EXPECT_EQ(f.pages()->currentWidget(), f.colorPage());
        // The tabs are 0 for colour, 1 for photo and 2 for material. A colour half offers only the
        // first.
        EXPECT_TRUE(f.pages()->isTabVisible(0));
        EXPECT_FALSE(f.pages()->isTabVisible(1));
        EXPECT_FALSE(f.pages()->isTabVisible(2));
        EXPECT_TRUE(f.oneColor()->isChecked());
        EXPECT_FALSE(f.action(QStringLiteral("aColor2"))->isEnabled());
        // The colour picker opens over the modal editor and answers into it.
        QTest::mouseClick(f.findChild<QToolButton *>("btnaColor1"), Qt::LeftButton);
        ed::TForm_Color &picker = ed::Form_Color();
        // The click returns while the picker is still open, so the test can go on to drive it from
        // here.
        ASSERT_TRUE(test::waitFor([&] { return picker.isVisible(); }));
        // A widget has keyboard focus only in the active window, and activation may take a while
        // to arrive. Both requests are repeated on every poll until the focus is really there.
        ASSERT_TRUE(test::waitFor([&] {
            QApplication::setActiveWindow(&picker);
            picker.colorEdit()->setFocus();
            return picker.colorEdit()->hasFocus();
        }));
        // With the old value selected, the typed digits replace it instead of being added to it.
        picker.colorEdit()->selectAll();
        QTest::keyClicks(picker.colorEdit(), "123456");
        QTest::mouseClick(picker.findChild<QWidget *>("BtnOK"), Qt::LeftButton);
        EXPECT_FALSE(picker.isVisible());
        // The state holds the colour with full alpha in front, so typing 123456 gives 0xFF123456,
        // while the stored key below has just the six digits.
        EXPECT_EQ(f.state().ColorA, 0xFF123456u);
        EXPECT_EQ(f.previewPicture().pixel(f.previewPicture().width() / 2, 5), 0xFF123456u);
        f.okButton()->click();
    }));
    EXPECT_FALSE(window->backgroundEditor()->isVisible());
    EXPECT_EQ(key("KolorA1"), "123456");
    EXPECT_EQ(key("KolorA2"), right);
    EXPECT_EQ(key("SZYK"), "LR");
    EXPECT_TRUE(album().Modified);
    EXPECT_TRUE(dialogs.isEmpty());

    undo();
    goToKolej(1);
    EXPECT_EQ(key("KolorA1"), left);
}

TEST_F(BackgroundEditorTest, TheGradientAngleFollowsADragFromThePreviewCentre)
{
    goToKolej(0);
    // A second colour is what makes this background a gradient; without one the angle checks below
    // would have nothing to turn.
    ASSERT_FALSE(key("KolorB1").isEmpty());
    const QString colorB = key("KolorB1");
    ASSERT_TRUE(editFromAction([&](ed::TForm_Background &f) {
        EXPECT_TRUE(f.twoColors()->isChecked());
        EXPECT_EQ(f.angleSlider()->value(), key("GradKat1").toInt());
        QLabel *p = f.previewImage();
        const QPoint centre(p->width() / 2, p->height() / 2);
        mouse(p, QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton);
        // The angle is measured from the preview centre, and since y grows downward it runs
        // clockwise: 40 pixels below is 90, to the left is 180 and above is 270.
        mouse(p, QEvent::MouseMove, centre + QPoint(0, 40), Qt::NoButton, Qt::LeftButton);
        EXPECT_EQ(f.angleSlider()->value(), 90);
        mouse(p, QEvent::MouseMove, centre + QPoint(-40, 0), Qt::NoButton, Qt::LeftButton);
        EXPECT_EQ(f.angleSlider()->value(), 180);
        mouse(p, QEvent::MouseMove, centre + QPoint(0, -40), Qt::NoButton, Qt::LeftButton);
        EXPECT_EQ(f.angleSlider()->value(), 270);
        mouse(p, QEvent::MouseButtonRelease, centre + QPoint(0, -40), Qt::LeftButton, Qt::NoButton);
        // After the release the pointer no longer turns the gradient.
        mouse(p, QEvent::MouseMove, centre + QPoint(40, 0), Qt::NoButton, Qt::LeftButton);
        EXPECT_EQ(f.angleSlider()->value(), 270);
        // OK right after the slider moved, before its timer redrew.
        f.aOKExecute();
    }));
    // OK has to take the angle from the slider's current value, not from the last redraw, or this
    // key would still hold an older angle.
    EXPECT_EQ(key("GradKat1"), "270");
    EXPECT_EQ(key("KolorB1"), colorB);
}

TEST_F(BackgroundEditorTest, APhotoHalfCropMovedAndResizedByMouseIsStoredInPicturePixels)
{
    goToKolej(1);
    // A wide photo on the right page: its default crop has room on both sides.
    window->ApplyBackgroundFile(writePicture(quarters(2400, 600, 0xFFFF0000)), 2);
    ASSERT_EQ(key("Typ2"), "FOTKA");
    const doc::Rect stored = rectOf(key("Kadr2"));
    // The drag below goes left, so it needs free picture on that side; a crop starting at 0 would
    // be stopped by the edge.
    ASSERT_GT(stored.X, 0);

    // Kept outside the lambda because the stored crop is checked after the editor has closed. It
    // is the number of preview pixels per picture pixel.
    float sx = 0;
    ASSERT_TRUE(editHalf(2, [&](ed::TForm_Background &f) {
        sx = f.state().Sx;
        EXPECT_EQ(f.pages()->currentWidget(), f.photoPage());
        EXPECT_TRUE(f.pages()->isTabVisible(0));
        EXPECT_TRUE(f.pages()->isTabVisible(1));
        EXPECT_TRUE(f.handle(3)->isVisible());
        EXPECT_TRUE(f.action(QStringLiteral("aReloadFromFile"))->isEnabled());
        QLabel *p = f.previewImage();
        // A copy, so it still holds the starting crop after the drag has changed the state.
        const doc::RectF c = f.state().PreviewCrop;
        const QPoint inside(int(c.X + c.Width / 2), int(c.Y + c.Height / 2));
        // Hovering inside the crop offers the move; the drag moves the crop 20 pixels left.
        mouse(p, QEvent::MouseMove, inside, Qt::NoButton, Qt::NoButton);
        EXPECT_EQ(p->cursor().shape(), Qt::SizeAllCursor);
        mouse(p, QEvent::MouseButtonPress, inside, Qt::LeftButton, Qt::LeftButton);
        mouse(p, QEvent::MouseMove, inside - QPoint(20, 0), Qt::NoButton, Qt::LeftButton);
        mouse(p, QEvent::MouseButtonRelease, inside - QPoint(20, 0), Qt::LeftButton, Qt::NoButton);
        EXPECT_NEAR(f.state().PreviewCrop.X, c.X - 20, 1.0);
        EXPECT_EQ(f.state().PreviewCrop.Width, c.Width);
        // The crop's handles follow it.
        EXPECT_EQ(f.handle(1)->geometry().center().x() + 1, p->x() + int(f.state().PreviewCrop.X));
        f.okButton()->click();
    }));
    const doc::Rect moved = rectOf(key("Kadr2"));
    // 20 preview pixels to the left, in picture pixels; the pointer's offset in the crop is
    // taken in whole preview pixels, so the crop may land up to one of them off.
    ASSERT_GT(sx, 0);
    // With a scale of 0.25, for example, 20 preview pixels are 80 picture pixels and the allowed
    // error is 1 / 0.25 + 1 = 5.
    EXPECT_NEAR(moved.X, stored.X - 20 / sx, 1 / sx + 1);
    EXPECT_NEAR(moved.Width, stored.Width, 1);
    EXPECT_NEAR(moved.Height, stored.Height, 1);
    EXPECT_EQ(moved.Y, stored.Y);

    // Resizing from the bottom-right handle toward the top-left corner: that corner stays, the
    // ratio holds and the smaller side stops at 64 preview pixels.
    ASSERT_TRUE(editHalf(2, [&](ed::TForm_Background &f) {
        QLabel *h = f.handle(3);
        const QPoint grip(8, 8);
        const doc::RectF before = f.state().PreviewCrop;
        mouse(h, QEvent::MouseButtonPress, grip, Qt::LeftButton, Qt::LeftButton);
        // Positions are relative to the handle, and 2000 pixels up and left lies far past the
        // opposite corner. The size limit has to stop the crop from collapsing or turning over.
        mouse(h, QEvent::MouseMove, grip - QPoint(2000, 2000), Qt::NoButton, Qt::LeftButton);
        const doc::RectF after = f.state().PreviewCrop;
        EXPECT_FLOAT_EQ(after.X, before.X);
        EXPECT_FLOAT_EQ(after.Y, before.Y);
        EXPECT_NEAR(std::min(after.Width, after.Height), 64, 0.01);
        EXPECT_NEAR(after.Width / after.Height, before.Width / before.Height, 0.01);
        f.okButton()->click();
    }));
    const doc::Rect small = rectOf(key("Kadr2"));
    // One pixel of tolerance, as the crop goes from picture pixels to preview pixels and back to
    // whole numbers.
    EXPECT_NEAR(small.X, moved.X, 1);
    EXPECT_NEAR(small.Y, moved.Y, 1);
    EXPECT_LT(small.Height, moved.Height);
    EXPECT_NEAR(double(small.Width) / small.Height, double(moved.Width) / moved.Height, 0.05);

    undo();
    goToKolej(1);
    // One undo returns to the moved crop, not to the first stored one, so each OK made its own
    // step.
    EXPECT_EQ(key("Kadr2"), QStringLiteral("%1;%2;%3;%4").arg(moved.X).arg(moved.Y).arg(moved.Width).arg(moved.Height));
}

TEST_F(BackgroundEditorTest, CancelEscAndTheCloseBoxLeaveTheCropAsItWas)
{
    goToKolej(1);
    window->ApplyBackgroundFile(writePicture(quarters(2400, 600, 0xFFFF0000)), 2);
    const QString stored = key("Kadr2");
    // Makes a real change and checks the Modified flag. Without that, the cases below could pass
    // merely because there was nothing to save or ask about.
    const auto dragLeft = [](ed::TForm_Background &f) {
        QLabel *p = f.previewImage();
        const doc::RectF c = f.state().PreviewCrop;
        const QPoint inside(int(c.X + c.Width / 2), int(c.Y + c.Height / 2));
        mouse(p, QEvent::MouseMove, inside, Qt::NoButton, Qt::NoButton);
        mouse(p, QEvent::MouseButtonPress, inside, Qt::LeftButton, Qt::LeftButton);
        mouse(p, QEvent::MouseMove, inside - QPoint(30, 0), Qt::NoButton, Qt::LeftButton);
        mouse(p, QEvent::MouseButtonRelease, inside - QPoint(30, 0), Qt::LeftButton, Qt::NoButton);
        EXPECT_TRUE(f.state().Modified);
    };
    dialogs.clear();
    // Cancel and Esc: no question.
    ASSERT_TRUE(editHalf(2, [&](ed::TForm_Background &f) {
        dragLeft(f);
        f.cancelButton()->click();
        EXPECT_FALSE(f.isVisible());
    }));
    ASSERT_TRUE(editHalf(2, [&](ed::TForm_Background &f) {
        dragLeft(f);
        QTest::keyClick(&f, Qt::Key_Escape);
        EXPECT_FALSE(f.isVisible());
    }));
    EXPECT_TRUE(dialogs.isEmpty());
    EXPECT_EQ(key("Kadr2"), stored);

    // The close box asks; Cancel keeps the dialog open, No closes without saving.
    ASSERT_TRUE(editHalf(2, [&](ed::TForm_Background &f) {
        dragLeft(f);
        // The recorded question is answered with this value, so it must be set before close()
        // asks.
        answer = ws::DialogService::Answer::Cancel;
        f.close();
        EXPECT_TRUE(f.isVisible());
        answer = ws::DialogService::Answer::No;
        f.close();
        EXPECT_FALSE(f.isVisible());
    }));
    // One question for each of the two close() calls; the answer Cancel does not keep the next
    // close from asking again.
    ASSERT_EQ(dialogs.size(), 2);
    EXPECT_EQ(dialogs[0].kind, ws::DialogService::Request::Kind::Question);
    EXPECT_EQ(dialogs[0].text, doc::LangTextOr(3001, QStringLiteral("The background has been changed. Do you want to "
                                                                    "save the changes?")));
    EXPECT_EQ(dialogs[0].caption, doc::LangTextOr(3000, QStringLiteral("Background")));
    EXPECT_EQ(key("Kadr2"), stored);

    // Unchanged, the close box does not ask; Yes saves.
    dialogs.clear();
    ASSERT_TRUE(editHalf(2, [&](ed::TForm_Background &f) {
        f.close();
        EXPECT_FALSE(f.isVisible());
    }));
    EXPECT_TRUE(dialogs.isEmpty());
    ASSERT_TRUE(editHalf(2, [&](ed::TForm_Background &f) {
        dragLeft(f);
        answer = ws::DialogService::Answer::Yes;
        f.close();
        EXPECT_FALSE(f.isVisible());
    }));
    // The drag went left, so a smaller X than the stored one proves that Yes saved the crop.
    EXPECT_LT(rectOf(key("Kadr2")).X, rectOf(stored).X);
}

TEST_F(BackgroundEditorTest, APhotoHalfTurnedIntoAColourDropsItsPhoto)
{
    goToKolej(1);
    window->ApplyBackgroundFile(writePicture(quarters(1200, 900, 0xFFFF0000)), 1);
    ASSERT_EQ(key("Typ1"), "FOTKA");
    ASSERT_TRUE(editHalf(1, [&](ed::TForm_Background &f) {
        // Switching the page is enough to change the kind of the half; no colour is picked, yet OK
        // must still store one.
        f.pages()->setCurrentWidget(f.colorPage());
        EXPECT_EQ(f.state().EditedKind, "KOLOR");
        EXPECT_FALSE(f.handle(1)->isVisible());
        f.okButton()->click();
    }));
    EXPECT_EQ(key("Typ1"), "KOLOR");
    EXPECT_FALSE(key("KolorA1").isEmpty());
    // The file, crop and size keys describe the photo, so all of them must go with it, as must the
    // full-size picture checked below.
    for (const char *k : {"Plik1", "Kadr1", "FotoSzer1", "FotoWys1"})
        EXPECT_TRUE(key(k).isEmpty()) << k;
    EXPECT_TRUE(album().sqlArkuszeBin().asBlob(QStringLiteral("FULLBIN1")).isEmpty());
    EXPECT_EQ(key("SZYK"), "LR");
}

TEST_F(BackgroundEditorTest, ReloadTakesTheFileOnlyWhileItHasThePhotosSize)
{
    goToKolej(1);
    const QString path = writePicture(quarters(1200, 900, 0xFFFF0000));
    window->ApplyBackgroundFile(path, 2);
    ASSERT_EQ(key("Typ2"), "FOTKA");
    ASSERT_TRUE(editHalf(2, [&](ed::TForm_Background &f) {
        // A file of another size is refused: the crop belongs to the stored picture.
        writePicture(quarters(900, 900, 0xFFFF0000));
        f.aReloadFromFileExecute();
        // An empty work picture means that the editor still uses the stored one, so a refusal
        // leaves nothing for OK to write.
        EXPECT_TRUE(f.workImage().isNull());
        ASSERT_EQ(dialogs.size(), 1);
        EXPECT_FALSE(f.state().Modified);
        // The same size with other colours is taken.
        writePicture(quarters(1200, 900, 0xFFFF00FF));
        f.aReloadFromFileExecute();
        ASSERT_EQ(f.workImage().size(), QSize(1200, 900));
        EXPECT_TRUE(f.state().Modified);
        f.okButton()->click();
    }));
    const QImage full = QImage::fromData(album().sqlArkuszeBin().asBlob(QStringLiteral("FULLBIN2")));
    ASSERT_EQ(full.size(), QSize(1200, 900));
    const QRgb corner = full.pixel(100, 100);
    // The point lies in the top left quarter, which was pure red and is magenta in the new file.
    // The strong blue therefore shows that the reloaded picture was stored, and the limit of 200
    // allows for JPEG loss.
    EXPECT_GT(qRed(corner), 200);
    EXPECT_GT(qBlue(corner), 200);

    // A file that is gone disables the action.
    QFile::remove(path);
    ASSERT_TRUE(editHalf(2, [&](ed::TForm_Background &f) {
        EXPECT_FALSE(f.action(QStringLiteral("aReloadFromFile"))->isEnabled());
    }));
}

TEST_F(BackgroundEditorTest, AMaterialCoverChoosesAmongTheProductsMaterials)
{
    // The demo product offers the two materials of the lab's leather book, listed in their order.
    test::execSql(dataDir + QStringLiteral("MASTER20.FDB"),
                  {QStringLiteral("update ALBUMY set PARAMS = replace(PARAMS, 'Rodzaj=FOTO', 'Rodzaj=SKORA' || "
                                  "ascii_char(13) || ascii_char(10) || 'Materialy=2, 1') where ID = 1")});
    goToKolej(0);
    setSheetParams(QStringLiteral("SZYK=CC\r\nTyp1=SKORA\r\nSkoraID=1\r\nSkoraUklad=K"));
    // The default "-" stands for a missing row, so the last check can tell a row that should
    // become 2 from one that must not be created.
    const QString skoraid = album().params().AlbumParam(QStringLiteral("okladka"), QStringLiteral("skoraid"), QStringLiteral("-"));
    ASSERT_TRUE(editFromAction([&](ed::TForm_Background &f) {
        EXPECT_EQ(f.pages()->currentWidget(), f.materialPage());
        EXPECT_FALSE(f.pages()->isTabVisible(0));
        EXPECT_FALSE(f.pages()->isTabVisible(1));
        QComboBox *selector = f.materialSelector();
        ASSERT_EQ(selector->count(), 2);
        // The selector starts on the sheet's own material: SkoraID=1 is the black leather, and the
        // linen chosen below is stored as 2.
        EXPECT_EQ(selector->currentText(), "Black leather");
        EXPECT_EQ(selector->itemText(1), "Natural linen");
        f.AdvOfficeToolSelector1Select(1);
        EXPECT_EQ(selector->currentText(), "Natural linen");
        EXPECT_FALSE(f.workImage().isNull());
        f.okButton()->click();
    }));
    EXPECT_EQ(key("SkoraID"), "2");
    // Choosing another material also replaced the layout K set above with R.
    EXPECT_EQ(key("SkoraUklad"), "R");
    EXPECT_EQ(key("Typ1"), "SKORA");
    EXPECT_FALSE(album().sqlArkuszeBin().asBlob(QStringLiteral("FULLBIN1")).isEmpty());
    // The album's own material rows change only where they exist.
    EXPECT_EQ(album().params().AlbumParam(QStringLiteral("okladka"), QStringLiteral("skoraid"), QStringLiteral("-")),
              skoraid == u"-" ? QStringLiteral("-") : QStringLiteral("2"));
}

TEST_F(BackgroundEditorTest, AnEmptyPouchWindowIsRefusedBeforeTheEditorOpens)
{
    goToKolej(0);
    setSheetParams(QStringLiteral("SZYK=CC\r\nTyp1=OPouchFOTO\r\nOPOkno1=100;100;400;300"));
    // Triggered directly rather than through runEditor(), since the refusal means there is no
    // editor to wait for.
    window->action(QStringLiteral("aEditBackground"))->trigger();
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs[0].kind, ws::DialogService::Request::Kind::Information);
    EXPECT_EQ(dialogs[0].text, doc::LangText(6017));
    // The editor is created only when it is first needed, so a null pointer proves that the check
    // ran before that.
    EXPECT_EQ(window->backgroundEditor(), nullptr);
}

TEST_F(BackgroundEditorTest, ThePhotoToolsWorkOnAFullSizeCopyThatOnlyOkStores)
{
    goToKolej(1);
    window->ApplyBackgroundFile(writePicture(quarters(1200, 900, 0xFFFF0000)), 2);
    const QByteArray before = album().sqlArkuszeBin().asBlob(QStringLiteral("FULLBIN2"));
    ASSERT_TRUE(editHalf(2, [&](ed::TForm_Background &f) {
        // Cancelled: the picture is loaded for the tool but left as it was.
        QTimer::singleShot(0, &f, [] { ed::Form_Effects().aCancelExecute(); });
        // This call blocks while the effects dialog is open, so the timer that answers the dialog
        // has to be queued first.
        f.aEffectsExecute();
        ASSERT_EQ(f.workImage().size(), QSize(1200, 900));
        // Later edits to the work picture do not reach this copy, because QImage detaches on
        // write; it serves as the reference for the darkening.
        const QImage loaded = f.workImage();
        EXPECT_FALSE(f.state().Modified);
        const QImage shown = f.previewPicture();

        // Darkened on OK: the work picture and the preview change, nothing is stored yet.
        QTimer::singleShot(0, &f, [] {
            ed::TForm_Effects &fx = ed::Form_Effects();
            fx.selectEffect(ed::EffectKind::BrightnessContrast);
            ed::EffectValues v;
            v.brightness = -200;
            fx.setValues(v);
            fx.aOKExecute();
        });
        f.aEffectsExecute();
        EXPECT_TRUE(f.state().Modified);
        // The pixel is in the red quarter, so its red starts near 255 and a drop of more than 100
        // cannot come from JPEG loss.
        EXPECT_LT(qRed(f.workImage().pixel(100, 100)), qRed(loaded.pixel(100, 100)) - 100);
        EXPECT_NE(f.previewPicture(), shown);
        // Compared byte by byte with the blob read before the editor opened: the tools work on the
        // copy, and the album stays untouched until OK.
        EXPECT_EQ(album().sqlArkuszeBin().asBlob(QStringLiteral("FULLBIN2")), before);
        f.okButton()->click();
    }));
    const QImage stored = QImage::fromData(album().sqlArkuszeBin().asBlob(QStringLiteral("FULLBIN2")));
    ASSERT_EQ(stored.size(), QSize(1200, 900));
    EXPECT_LT(qRed(stored.pixel(100, 100)), 100);
    // The crop stays where it was.
    EXPECT_EQ(key("Typ2"), "FOTKA");
}

TEST_F(BackgroundEditorTest, ADoubleClickOnAnEmptyPageEditsThatPagesBackground)
{
    goToKolej(1);
    ws::CanvasWindow &cw = *window->canvasWindow();
    QWidget *gl = &cw.workSpace();
    // The click points are computed from the viewport, so the canvas must have been laid out
    // before they mean anything.
    ASSERT_TRUE(test::waitFor([&] { return gl->width() > 100; }));
    const ws::CanvasView &v = cw.editor().View;
    // The two points lie at 45% and 55% of the viewport width, on either side of the fold at 50%.
    // In a viewport 1000 wide starting at 0 they are 450 and 550.
    for (const bool left : {true, false}) {
        SCOPED_TRACE(left);
        // Low on the page, beside the fold: no object there.
        const QPoint p(int(v.Viewport.x() + v.Viewport.width() * (left ? 0.45 : 0.55)),
                       int(v.ViewportTop() + v.Viewport.height() * 0.95));
        // The hover comes first because the canvas decides from it what a press may grab.
        cw.editor().mouseMove(p.x(), p.y(), false, false, {});
        QTest::mousePress(gl, Qt::LeftButton, {}, p);
        QTest::mouseRelease(gl, Qt::LeftButton, {}, p);
        // Stays -1 if the editor never opened, so the check below cannot pass by accident.
        int half = -1;
        EXPECT_TRUE(runEditor([&] { QTest::mouseDClick(gl, Qt::LeftButton, {}, p); },
                              [&](ed::TForm_Background &f) { half = f.state().EditedHalf; }));
        EXPECT_EQ(half, left ? 1 : 2);
    }
    EXPECT_TRUE(dialogs.isEmpty());
}
