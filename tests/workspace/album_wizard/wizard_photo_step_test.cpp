// The wizard's photo step driven through its photo area: photo files and a folder dropped from
// the photo source, a drag of another kind refused, clicks with Ctrl and Shift, a rubber band,
// a photo moved onto another (the generator gets the new order), the popup menu, Del, the
// marks handed to the photo list and the thumbnail-size slider.
#include "document/drag_objects.h"
#include "document/folders.h"
#include "document/log.h"
#include "document/master_database.h"
#include "tests/support/test_env.h"
#include "workspace/album_wizard/form_album_wizard.h"
#include "workspace/album_wizard/photo_flow_panel.h"
#include "workspace/common/dialog_service.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDrag>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSlider>
#include <QTest>

using namespace zv;
using namespace zv::ws;

namespace {

// Opens the wizard on the photo page with six small photos on disk. Drops, bands and drags are
// sent to the photo area as hand-made Qt events, so they need no real pointer. The callbacks given
// to the wizard write into the fields here, which the tests then compare.
struct PhotoStepTest : ::testing::Test {
    QString dataDir;
    QString photosDir;
    doc::MasterDatabase master;
    std::unique_ptr<TForm_AlbumWizard> wizard;
    QList<DialogService::Request> dialogs;
    // Read anew at each dialog, so a test can change its answer halfway.
    DialogService::Answer answer = DialogService::Answer::Yes;
    QStringList photos;
    // Replaced by the full set at each report, so its size is the number of photos now in the list
    // and not a running sum.
    QSet<QString> marked;
    QString previewed;

    void SetUp() override
    {
        const QString edition = QStringLiteral(ZV_BUILD_DIR "/edition/");
        dataDir = test::newTempFolder(QStringLiteral("data"));
        ASSERT_TRUE(QFile::copy(doc::masterDatabasePath(edition), doc::masterDatabasePath(dataDir)));
        // The copy inherits the source's permissions; this makes it writable for its owner.
        QFile::setPermissions(doc::masterDatabasePath(dataDir), QFile::ReadOwner | QFile::WriteOwner);
        master.ConnectMaster(doc::masterDatabasePath(dataDir), doc::readDbCredentials(doc::editionConfigPath(edition)));
        doc::ErrorLog::open(dataDir + QStringLiteral("log.txt"));
        DialogService::setResponder([this](const DialogService::Request &r) {
            dialogs << r;
            DialogService::Reply reply;
            reply.answer = answer;
            return reply;
        });
        photosDir = test::newTempFolder(QStringLiteral("photos"));
        for (int i = 0; i < 6; ++i) {
            QImage img(300, 200, QImage::Format_RGB32);
            img.fill(QColor::fromHsv(i * 50, 160, 220));
            photos << photosDir + QStringLiteral("p%1.jpg").arg(i);
            ASSERT_TRUE(img.save(photos.last(), "JPEG"));
        }
        wizard = std::make_unique<TForm_AlbumWizard>(master, dataDir, test::programDir());
        TForm_AlbumWizard::PhotoSource source;
        source.showPreview = [this](const QString &path, QWidget *) { previewed = path; };
        source.markAdded = [this](const QSet<QString> &added) { marked = added; };
        // The callbacks are in place before the photo page is reached, so no preview or mark is
        // lost.
        wizard->setPhotoSource(source);
        // A fixed size leaves room beside the tiles: the tests use the lower right corner of the
        // area as a spot without a photo.
        wizard->resize(1200, 800);
        wizard->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(wizard.get()));
        QApplication::setActiveWindow(wizard.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(wizard.get()));
        // Product, options and scenario (none chosen): the photo page.
        for (int i = 0; i < 3; ++i)
            QTest::mouseClick(wizard->nextButton(), Qt::LeftButton);
        ASSERT_EQ(wizard->activePage(), wizard::WizardPage::Photos);
    }
    void TearDown() override
    {
        // The wizard is still null if SetUp() stopped early. A drag function set by a test refers
        // to that test's local variables, which are gone by now, so it is removed before the
        // wizard is destroyed.
        PhotoFlowPanel *panel = wizard ? wizard->photoPanel() : nullptr;
        if (panel)
            panel->execDrag = {};
        wizard.reset();
        DialogService::setResponder({});
        doc::ErrorLog::close();
    }

    PhotoFlowPanel *area() const { return wizard->photoPanel(); }
    // In the photo area's own coordinates, the same ones that drop() and mouse() take.
    QPoint centreOf(int index) const { return area()->tileRect(index).center(); }

    // A drop of our own drag data onto the photo area, as the platform delivers it.
    bool drop(const QString &kind, const QStringList &files, QPoint at)
    {
        // Lives just until drop() returns, while the photos may appear in the list later; the
        // tests therefore wait for them.
        QMimeData mime;
        mime.setData(QLatin1String(doc::kDragMimeType), doc::DragMimeText(kind, files));
        QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        // Enter comes before move, in the order Qt delivers them during a real drag.
        QApplication::sendEvent(area(), &enter);
        QApplication::sendEvent(area(), &move);
        // A refused move ends the drag without a drop event, as it would with a real pointer. The
        // caller sees false, the same as for a refused drop.
        if (!move.isAccepted())
            return false;
        QDropEvent dropped(QPointF(at), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(area(), &dropped);
        return dropped.isAccepted();
    }
    void mouse(QEvent::Type type, QPoint at, Qt::MouseButtons buttons, Qt::KeyboardModifiers mods = {})
    {
        // Qt reports a move with no causing button, and the held ones in buttons. A release is
        // sent with buttons empty, as the button is already up.
        QMouseEvent e(type, QPointF(at), area()->mapToGlobal(QPointF(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, mods);
        QApplication::sendEvent(area(), &e);
    }
    void addAll()
    {
        // A failed assertion here leaves addAll() only; the calling test still runs on.
        ASSERT_TRUE(drop(QStringLiteral("PLIKG"), photos, QPoint(20, 20)));
        // The photos come in after the drop has returned, so the list is polled until it has all
        // six in order.
        ZV_WAIT_TRUE(wizard->ListPanelPhotos() == photos, 5000);
    }
};

} // namespace

// Covers what may enter the list: files, a folder with its subfolders, nothing twice, and no drag
// of a foreign kind.
TEST_F(PhotoStepTest, DroppedFilesAndFoldersComeInOnceAndOtherDragsAreRefused)
{
    // Without a scenario there are no places: the question comes, and No adds nothing.
    answer = DialogService::Answer::No;
    // The drop itself is accepted even though the answer will be No; the question comes
    // afterwards.
    ASSERT_TRUE(drop(QStringLiteral("PLIKG"), photos.mid(0, 2), QPoint(20, 20)));
    ZV_WAIT_TRUE(!dialogs.isEmpty(), 5000);
    // Gives a wrongly queued addition the chance to run before the list is checked for being
    // empty.
    QApplication::processEvents();
    EXPECT_TRUE(wizard->ListPanelPhotos().isEmpty());

    answer = DialogService::Answer::Yes;
    ASSERT_TRUE(drop(QStringLiteral("PLIKG"), photos.mid(0, 2), QPoint(20, 20)));
    ZV_WAIT_TRUE(wizard->ListPanelPhotos() == photos.mid(0, 2), 5000);
    // Photos that have just come in are selected.
    EXPECT_EQ(wizard->photoPanels().selected(), photos.mid(0, 2));
    EXPECT_TRUE(area()->hasThumbnail(photos[0]));

    // The folder brings the rest, its subfolder included; those already there stay single.
    const QString sub = photosDir + QStringLiteral("sub/");
    QDir().mkpath(sub);
    // The copy has its suffix in capitals, so the folder search must not depend on case.
    ASSERT_TRUE(QFile::copy(photos[0], sub + QStringLiteral("deep.JPG")));
    ASSERT_TRUE(drop(QStringLiteral("FOLDER"), {photosDir}, QPoint(20, 20)));
    // Two photos are there already; the folder adds the other four and the one in the subfolder: 2
    // + 4 + 1 = 7.
    ZV_WAIT_TRUE(wizard->ListPanelPhotos().size() == 7, 5000);
    const QStringList all = wizard->ListPanelPhotos();
    // A set drops duplicates, so seven in the set as well as in the list means that no path stands
    // twice.
    EXPECT_EQ(QSet<QString>(all.begin(), all.end()).size(), 7);
    EXPECT_TRUE(wizard->ListPanelPhotos().contains(sub + QStringLiteral("deep.JPG")));
    EXPECT_EQ(wizard->photoPanels().selectedCount(), 7);
    EXPECT_EQ(marked.size(), 7); // the photo list marks every added photo

    // A library item or a move with no photo under it is not taken.
    EXPECT_FALSE(drop(QStringLiteral("FOTKA"), {photos[1]}, QPoint(20, 20)));
    EXPECT_FALSE(drop(QStringLiteral("PRZESUNFOTKE"), {photos[1]}, QPoint(area()->width() - 2, area()->height() - 2)));
    EXPECT_EQ(wizard->ListPanelPhotos().size(), 7);
}

// A photo that cannot be read gets the error mark and stays in the list: a text file named
// ".jpg" and the first 20 kB of a camera file alike (the codec reports that it ends early).
TEST_F(PhotoStepTest, APhotoThatCannotBeReadGetsTheErrorMarkWhateverIsWrongWithIt)
{
    QImage camera(2400, 1600, QImage::Format_RGB32);
    // This busy pattern compresses badly, so the JPEG grows well beyond 100 kB. A plain colour
    // could fit into the 20 kB kept below and would then not be cut at all.
    for (int y = 0; y < camera.height(); ++y)
        for (int x = 0; x < camera.width(); ++x)
            camera.setPixel(x, y, qRgb((x * 7 + y * 3) % 256, (x ^ y) % 256, (x * y) % 256));
    const QString whole = photosDir + QStringLiteral("camera.jpg");
    ASSERT_TRUE(camera.save(whole, "JPEG", 92));
    QFile file(whole);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();
    // Guards the setup: if the file were small, the cut one might be complete and the test would
    // prove nothing.
    ASSERT_GT(bytes.size(), 100 * 1024);
    const QString truncated = photosDir + QStringLiteral("truncated.jpg");
    const QString text = photosDir + QStringLiteral("letter.jpg");
    // The cut file has a valid JPEG start and fails late in decoding; the letter fails at once.
    // Both have to end with the same mark.
    for (const auto &[path, content] : {std::pair{truncated, bytes.left(20 * 1024)},
                                        std::pair{text, QByteArray("Dear Anna, the photos are on the disk.")}}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    ASSERT_TRUE(drop(QStringLiteral("PLIKG"), {whole, truncated, text}, QPoint(20, 20)));
    // All three are listed, the unreadable ones too.
    ZV_WAIT_TRUE(wizard->ListPanelPhotos().size() == 3, 5000);
    const QImage mark(test::programDir() + QStringLiteral("Images/MiniBgError.png"));
    ASSERT_FALSE(mark.isNull());
    // Both sides are brought to one pixel format, because QImage counts pictures of different
    // formats as unequal.
    EXPECT_EQ(area()->thumbnail(text).convertToFormat(QImage::Format_ARGB32), mark.convertToFormat(QImage::Format_ARGB32));
    EXPECT_EQ(area()->thumbnail(truncated).convertToFormat(QImage::Format_ARGB32), mark.convertToFormat(QImage::Format_ARGB32));
    // The cross-check: the complete file must not get the mark, or the two checks above would hold
    // for any photo.
    EXPECT_NE(area()->thumbnail(whole).convertToFormat(QImage::Format_ARGB32), mark.convertToFormat(QImage::Format_ARGB32));
}

// Walks through the ways to select, each starting from the state the last one left, so the order
// of the steps matters.
TEST_F(PhotoStepTest, ClicksBandAndMenuSelectAndDelete)
{
    addAll();
    QTest::mouseClick(area(), Qt::LeftButton, {}, centreOf(1));
    // Shift takes the range from the last clicked photo: 1 to 3, three photos.
    QTest::mouseClick(area(), Qt::LeftButton, Qt::ShiftModifier, centreOf(3));
    EXPECT_EQ(wizard->photoPanels().selected(), photos.mid(1, 3));
    // Ctrl toggles a single photo: 2 drops out of 1, 2, 3 and leaves 1 and 3.
    QTest::mouseClick(area(), Qt::LeftButton, Qt::ControlModifier, centreOf(2));
    EXPECT_EQ(wizard->photoPanels().selected(), (QStringList{photos[1], photos[3]}));
    QTest::mouseDClick(area(), Qt::LeftButton, {}, centreOf(4));
    EXPECT_EQ(previewed, photos[4]);

    // A click on the bare area unselects all; a band from there takes what it touches.
    const QPoint bare(area()->width() - 3, area()->height() - 3);
    QTest::mouseClick(area(), Qt::LeftButton, {}, bare);
    EXPECT_EQ(wizard->photoPanels().selectedCount(), 0);
    // Two pixels outside the first tile, so the press hits no photo and starts a band instead of a
    // drag.
    const QPoint start(area()->tileRect(0).left() - 2, area()->tileRect(0).top() - 2);
    mouse(QEvent::MouseButtonPress, start, Qt::LeftButton);
    mouse(QEvent::MouseMove, start + QPoint(30, 30), Qt::LeftButton);
    // Ends just five pixels inside the second tile: touching a tile is enough, it need not be
    // enclosed.
    mouse(QEvent::MouseMove, area()->tileRect(1).topLeft() + QPoint(5, 5), Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, area()->tileRect(1).topLeft() + QPoint(5, 5), Qt::NoButton);
    EXPECT_EQ(wizard->photoPanels().selected(), photos.mid(0, 2));
    EXPECT_EQ(wizard->ListPanelPhotos(), photos); // a band moves nothing

    QMenu *menu = wizard->preparePhotoMenu();
    // Looks in the menu first and then in the whole wizard, as an action may belong to either.
    auto action = [&](const char *name) { return menu->findChild<QAction *>(QLatin1String(name)) ?: wizard->findChild<QAction *>(QLatin1String(name)); };
    EXPECT_TRUE(action("aFiles_DeleteSel")->isEnabled());
    action("aFiles_InvertSel")->trigger();
    // Photos 0 and 1 were selected by the band, so inverting gives 2 to 5.
    EXPECT_EQ(wizard->photoPanels().selected(), photos.mid(2));
    action("aFiles_DeleteSel")->trigger();
    EXPECT_EQ(wizard->ListPanelPhotos(), photos.mid(0, 2));
    EXPECT_EQ(marked.size(), 2);
    // Called again because it sets the enabled state of the actions from the current selection and
    // list.
    wizard->preparePhotoMenu();
    EXPECT_FALSE(action("aFiles_DeleteSel")->isEnabled()); // nothing selected after a delete
    EXPECT_TRUE(action("aFiles_DeleteAll")->isEnabled());

    // Del on the photo area deletes the selection.
    QTest::mouseClick(area(), Qt::LeftButton, {}, centreOf(0));
    QTest::keyClick(area(), Qt::Key_Delete);
    EXPECT_EQ(wizard->ListPanelPhotos(), QStringList{photos[1]});
    // Deleting all works on the list and needs no selection.
    action("aFiles_DeleteAll")->trigger();
    EXPECT_TRUE(wizard->ListPanelPhotos().isEmpty());
    wizard->preparePhotoMenu();
    // With an empty list there is nothing to select or delete, so all five actions are off.
    for (const char *name : {"aFiles_SelAll", "aFiles_UnselAll", "aFiles_InvertSel", "aFiles_DeleteSel", "aFiles_DeleteAll"})
        EXPECT_FALSE(action(name)->isEnabled()) << name;
}

TEST_F(PhotoStepTest, AThumbnailDraggedOntoAnotherTakesItsPlaceForTheGenerator)
{
    addAll();
    // The platform's drag loop waits for the real mouse: here the drag is dropped on photo 4.
    bool dragged = false;
    // Stands in for the drag loop and plays enter, move and drop in turn, with the data the panel
    // itself has put into the drag.
    area()->execDrag = [&](QDrag &drag) {
        dragged = true;
        const QPoint at = centreOf(4);
        QDragEnterEvent enter(at, Qt::MoveAction, drag.mimeData(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(area(), &enter);
        QDragMoveEvent move(at, Qt::MoveAction, drag.mimeData(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(area(), &move);
        // The target is known during the move, before the drop, and must be empty again at the
        // end.
        EXPECT_EQ(area()->dropTarget(), photos[4]);
        QDropEvent dropped(QPointF(at), Qt::MoveAction, drag.mimeData(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(area(), &dropped);
        return Qt::MoveAction;
    };
    const QPoint from = centreOf(1);
    mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
    mouse(QEvent::MouseMove, from + QPoint(1, 0), Qt::LeftButton); // within the threshold: no drag
    EXPECT_FALSE(dragged);
    // Three pixels past Qt's drag distance, so this move starts the drag; the one-pixel move
    // before it did not.
    mouse(QEvent::MouseMove, from + QPoint(QApplication::startDragDistance() + 3, 0), Qt::LeftButton);
    EXPECT_TRUE(dragged);
    mouse(QEvent::MouseButtonRelease, from, Qt::NoButton);
    // Photo 1 takes index 4, where photo 4 was; photos 2, 3 and 4 each move one place forward and
    // photo 5 stays.
    const QStringList moved{photos[0], photos[2], photos[3], photos[4], photos[1], photos[5]};
    EXPECT_EQ(wizard->ListPanelPhotos(), moved);
    EXPECT_EQ(wizard->photoPanels().selected(), QStringList{photos[1]});
    EXPECT_TRUE(area()->dropTarget().isEmpty());
    // The order shown and the order given to the generator have to agree, since the latter decides
    // how the album is filled.
    EXPECT_EQ(wizard->BuildGenerationRequest().photos, moved);
}

// Resizing waits for the slider to rest, so that a pull across many values does not rebuild the
// thumbnails at each one.
TEST_F(PhotoStepTest, TheSliderResizesAfterAPauseAndKeepsTheSize)
{
    addAll();
    const int before = area()->tileRect(1).width();
    wizard->thumbSizeSlider()->setValue(150);
    // A second change within the pause: just the last value, 160, is applied.
    wizard->thumbSizeSlider()->setValue(160);
    // The tile is as wide as the thumbnail size, so the width measured at the start serves as the
    // old size.
    EXPECT_EQ(area()->thumbSize(), before); // not before the pause
    EXPECT_TRUE(wizard->thumbSizeTimer().isActive());
    ZV_WAIT_TRUE(area()->thumbSize() == 160, 5000);
    EXPECT_EQ(area()->tileRect(0).width(), 160);
    // The new size also enters the layout, the part of the wizard's state that is written to the
    // settings file.
    EXPECT_EQ(wizard->wizardLayout().FilesThumbSize, 160);
    // Larger tiles need more rows or higher ones; the area must grow enough to hold the last
    // photo, index 5.
    EXPECT_GE(area()->minimumHeight(), area()->tileRect(5).bottom());
}
