// The file actions of a library panel on temporary library folders (Xvfb): open from file with
// a numbered copy, delete with its cache and a delete that fails, download, the layouts panel's
// save pop-up for add and update, calendars saved from the canvas, which actions show and are
// enabled, the two refresh actions with the ".thmb" caches, and calendar templates edited in the
// calendar editor and saved over their files.

#include "calendar/calendar_editor_model.h"
#include "document/ini_strings.h"
#include "document/lang_text.h"
#include "document/log.h"
#include "tests/workspace/library/library_fixture.h"
#include "workspace/common/dialog_service.h"
#include "workspace/library/frame_files.h"
#include "workspace/library/thumbnail_loader.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDateTime>
#include <QMenu>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <unistd.h>

using namespace zv;
using namespace zv::library;
using ws::DialogService;

namespace {

// Puts a library panel in a shown window over an empty temporary folder, with the dialogs answered
// by the test. A test writes its files into root, hands over services if it needs them, calls
// setUp with a kind, a mask and the action letters, then triggers actions and compares the grid,
// the disk and the recorded requests.
struct ActionsPanel : ::testing::Test {
    QWidget window;
    TFrame_Files *frame = nullptr;
    // One entry for each dialog asked for, as caption|text|filters. A question without filters
    // ends in a bar: "Delete file|Delete the selected file?|".
    QStringList requests;
    // The path a file dialog answers with; left empty it stands for a cancelled dialog.
    QString openReply;
    // The answer to questions. The responder reads it at each request, so a test can change it
    // between two triggers.
    bool yes = true;
    // Both end in a slash, so file names are appended directly. base is what the panel is set up
    // on, root the folder it then lists.
    QString base, root;

    void SetUp() override
    {
        // The tests compare against these texts: 21001 begins the filter of the open dialog, 21002
        // and 21003 are the text and caption of the delete question.
        doc::TIniStrings lang;
        lang.setText(QStringLiteral("1011=Not available\r\n21001=Files\r\n21002=Delete the selected file?\r\n21003=Delete file\r\n"));
        doc::setLanguageTable(lang);
        // Replaces the real dialogs, which would otherwise wait for a user. The lambda holds this,
        // so TearDown has to take it out again.
        DialogService::setResponder([this](const DialogService::Request &r) {
            requests << r.caption + u'|' + r.text + u'|' + r.filters.join(u',');
            DialogService::Reply reply;
            reply.answer = yes ? DialogService::Answer::Yes : DialogService::Answer::No;
            reply.path = openReply;
            return reply;
        });
        // The library's root shows its folders; the panel lists the first one.
        base = test::newTempFolder(QStringLiteral("actions"));
        QDir(base).mkpath(QStringLiteral("Lib"));
        root = base + QStringLiteral("Lib/");
        window.resize(300, 700);
        // The window is the frame's parent and deletes it, so the fixture keeps a plain pointer.
        frame = new TFrame_Files(&window);
        frame->setGeometry(0, 0, 300, 700);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // The responder is shared by the whole process and points into this fixture; left in place it
    // would be called after the fixture is gone.
    void TearDown() override { DialogService::setResponder({}); }

    // Differs from gtest's SetUp in its first letter only, and is called by the tests themselves
    // once their files are in root. It returns when the thumbnails are finished, so the ".thmb"
    // caches can be checked right after it. A failed ASSERT in here leaves this helper but not the
    // calling test.
    void setUp(const QString &kind, const QString &mask, const QString &letters)
    {
        frame->SetupFilesFrame(&window, &window, kind, base, mask);
        ASSERT_EQ(frame->currentFolder(), root);
        frame->SetFilesActions(letters, QString(), false);
        ASSERT_TRUE(frame->waitThumbnails(20000));
    }
    QAction *act(const char *name) { return frame->fileAction(QString::fromLatin1(name)); }
    // Names in the order of the grid's cells, so an index in this list is also the index for
    // SelectIndex and cell(). It tells what the panel lists, not what is on the disk.
    QStringList names() const
    {
        QStringList out;
        for (int i = 0; i < frame->grid().fileCount(); ++i)
            out << frame->grid().fileNameAt(i);
        return out;
    }
};

} // namespace

// The picked file has the same name as one in the folder, so the copy must become a1.png: the
// name, then the first free number, then the extension.
TEST_F(ActionsPanel, OpenCopiesInUnderTheFirstFreeNumberedName)
{
    test::writePicture(root + QStringLiteral("a.png"), QSize(60, 40), Qt::red, "PNG");
    setUp(QStringLiteral("KLIPART"), QStringLiteral("*.png"), QStringLiteral("OD"));
    const QString outside = test::newTempFolder(QStringLiteral("outside"));
    test::writePicture(outside + QStringLiteral("a.png"), QSize(60, 40), Qt::blue, "PNG");
    openReply = outside + QStringLiteral("a.png");
    act("aFileOpen")->trigger();
    ASSERT_EQ(requests.size(), 1);
    // Only the end is compared: the label from text 21001 followed by the panel's mask.
    EXPECT_TRUE(requests[0].endsWith(QStringLiteral("|Files *.png (*.png)"))) << requests[0].toStdString();
    EXPECT_EQ(names(), QStringList({"a.png", "a1.png"}));
    // The copy is selected as soon as it is listed: a.png is 0 and a1.png is 1.
    EXPECT_EQ(frame->grid().selectedIndex(), 1);
    EXPECT_EQ(QImage(root + QStringLiteral("a1.png")).pixelColor(50, 30), QColor(Qt::blue));
    EXPECT_EQ(QImage(root + QStringLiteral("a.png")).pixelColor(50, 30), QColor(Qt::red)) << "nothing overwritten";
    ASSERT_TRUE(frame->waitThumbnails(20000));
    ASSERT_NE(frame->grid().cell(1), nullptr);
    EXPECT_FALSE(frame->grid().cell(1)->thumbnail.isNull());

    // A pick that cannot be copied adds nothing; a cancelled dialog neither.
    openReply = outside + QStringLiteral("missing.png");
    // The dialog returns a path that names no file, so the copy itself fails; the trigger after it
    // gets the empty path of a cancelled dialog.
    act("aFileOpen")->trigger();
    openReply.clear();
    act("aFileOpen")->trigger();
    EXPECT_EQ(names(), QStringList({"a.png", "a1.png"}));
}

TEST_F(ActionsPanel, DeleteRemovesTheFileAndItsCacheAndKeepsACellWhoseFileStays)
{
    for (const char *n : {"one.bgcolor", "two.bgcolor", "three.bgcolor"})
        test::writeBytes(root + QString::fromLatin1(n), "ColorA=FF0000\r\n");
    // With the letters "OD" the panel offers open and delete, which is why add and replace are
    // expected to be hidden below.
    setUp(QStringLiteral("MOTYW"), QStringLiteral("*.png;*.bgcolor"), QStringLiteral("OD"));
    // The cells are sorted by name, not by the order of writing: two.bgcolor is index 2, the last
    // one.
    ASSERT_EQ(names(), QStringList({"one.bgcolor", "three.bgcolor", "two.bgcolor"}));
    // A cache stands beside its file under the full file name with ".thmb" added. It has to exist
    // here, or its absence after the delete would prove nothing.
    ASSERT_TRUE(QFileInfo::exists(root + QStringLiteral("two.bgcolor.thmb")));
    EXPECT_FALSE(act("aFileAdd")->isVisible());
    EXPECT_FALSE(act("aFileReplace")->isVisible());
    EXPECT_TRUE(act("aFileDelete")->isVisible() && act("aFileDelete")->isEnabled());

    // No: nothing happens.
    frame->SelectIndex(2);
    yes = false;
    act("aFileDelete")->trigger();
    EXPECT_EQ(requests.last(), QStringLiteral("Delete file|Delete the selected file?|"));
    EXPECT_EQ(names().size(), 3);
    // Yes on the last file: file and cache gone, the new last file selected.
    yes = true;
    act("aFileDelete")->trigger();
    EXPECT_EQ(names(), QStringList({"one.bgcolor", "three.bgcolor"}));
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("two.bgcolor")));
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("two.bgcolor.thmb")));
    // Index 2 went away with its cell, so the selection falls back to index 1, three.bgcolor.
    EXPECT_EQ(frame->grid().selectedIndex(), 1);

    // A file that cannot be deleted (a folder now stands under its name) keeps its cell.
    QFile::remove(root + QStringLiteral("three.bgcolor"));
    // The inner folder keeps three.bgcolor from being empty, so neither removing a file nor
    // removing an empty folder of that name can succeed.
    QDir(root).mkpath(QStringLiteral("three.bgcolor/inside"));
    act("aFileDelete")->trigger();
    EXPECT_EQ(names(), QStringList({"one.bgcolor", "three.bgcolor"}));
    EXPECT_TRUE(QFileInfo(root + QStringLiteral("three.bgcolor/inside")).isDir());

    // Deleting the only file hides the grid and disables delete.
    frame->SelectIndex(0);
    act("aFileDelete")->trigger();
    // With one.bgcolor gone, three.bgcolor has moved up to index 0.
    frame->SelectIndex(0);
    // Now nothing at all stands under the name. Unlike the folder before, that does not keep the
    // cell: the delete below takes it off the list.
    QDir(root + QStringLiteral("three.bgcolor")).removeRecursively();
    act("aFileDelete")->trigger();
    EXPECT_TRUE(names().isEmpty());
    EXPECT_FALSE(act("aFileDelete")->isEnabled());
    EXPECT_FALSE(act("aFileReplace")->isEnabled());
}

TEST_F(ActionsPanel, TheLettersAndTheDownloadAddressPickTheButtons)
{
    // No letters and no address: all five actions are hidden.
    setUp(QStringLiteral("KLIPART"), QStringLiteral("*.png"), QString());
    for (const char *a : {"aFileOpen", "aFileAdd", "aFileReplace", "aFileDelete", "aFileDownload"})
        EXPECT_FALSE(act(a)->isVisible()) << a;
    // The letters decide about open, add, replace and delete; download follows from the address,
    // and has no letter in "OD".
    frame->SetFilesActions(QStringLiteral("OD"), QStringLiteral("https://lab.example/cliparts"), false);
    EXPECT_TRUE(act("aFileOpen")->isVisible());
    EXPECT_FALSE(act("aFileAdd")->isVisible());
    EXPECT_FALSE(act("aFileReplace")->isVisible());
    EXPECT_TRUE(act("aFileDelete")->isVisible());
    EXPECT_TRUE(act("aFileDownload")->isVisible()); // it opens the download window (download_test)
}

TEST_F(ActionsPanel, LayoutsAreSavedThroughThePopUpAndEnabledByTheMasksKindLetter)
{
    // The letter right after "*." is the kind letter that decides about saving, here "I". The save
    // pop-up gets the mask without its star as the suffix, ".II02.layout".
    const QString mask = QStringLiteral("*.II02.layout");
    test::writeBytes(root + QStringLiteral("Mine.II02.layout"), "[Info]\r\n");
    // Keeps the arguments of the last pop-up request, with its callback, so the test can play the
    // user who finishes saving.
    struct Call {
        QRect anchor;
        QString folder, file, suffix, uklad;
        std::function<void(const QString &)> saved;
    } call;
    int calls = 0;
    int previews = 0;
    LibraryServices services;
    services.sheetSize = [] { return QSize(2000, 1000); };
    services.sheetUklad = [] { return QStringLiteral("II02"); };
    // Stands in for drawing the sheet. The count tells a thumbnail that was drawn from one that
    // was read from its cache.
    services.drawLayoutPreview = [&](QImage &target, const QString &) {
        ++previews;
        target.fill(Qt::red);
    };
    services.showSaveLayoutPopup = [&](const QRect &anchor, const QString &folder, const QString &file,
                                       const QString &suffix, const QString &uklad,
                                       std::function<void(const QString &)> saved) {
        ++calls;
        call = {anchor, folder, file, suffix, uklad, std::move(saved)};
    };
    frame->setServices(services);
    setUp(QStringLiteral("UKLAD"), mask, QStringLiteral("ADR"));
    ASSERT_EQ(names(), QStringList({"Mine.II02.layout"}));
    // One layout in the folder and no cache yet: exactly one drawing.
    EXPECT_EQ(previews, 1);
    EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("Mine.II02.layout.thmb")));
    EXPECT_TRUE(act("aFileAdd")->isEnabled());
    EXPECT_TRUE(act("aFileReplace")->isEnabled());

    act("aFileAdd")->trigger();
    ASSERT_EQ(calls, 1);
    // Add hands over the folder and no file, as the user has yet to choose a name. Replace does
    // the reverse: an empty folder and the full path of the selected file.
    EXPECT_EQ(call.folder, root);
    EXPECT_TRUE(call.file.isEmpty());
    EXPECT_EQ(call.suffix, QStringLiteral(".II02.layout"));
    EXPECT_EQ(call.uklad, QStringLiteral("II02"));
    // The pop-up is anchored to the button of the action, so the rectangle has the button's size.
    EXPECT_EQ(call.anchor.size(), frame->findChild<QWidget *>(QStringLiteral("btnaFileAdd"))->size());
    // The pop-up is the one that writes the file; the panel learns of it through saved(). The test
    // does both in the same order.
    test::writeBytes(root + QStringLiteral("New.II02.layout"), "[Info]\r\n");
    call.saved(root + QStringLiteral("New.II02.layout"));
    EXPECT_EQ(names(), QStringList({"Mine.II02.layout", "New.II02.layout"}));
    // A path outside the folder is never listed.
    call.saved(QStringLiteral("/tmp/Elsewhere.II02.layout"));
    EXPECT_EQ(names().size(), 2);

    frame->SelectIndex(0);
    act("aFileReplace")->trigger();
    ASSERT_EQ(calls, 2);
    EXPECT_TRUE(call.folder.isEmpty());
    EXPECT_EQ(call.file, root + QStringLiteral("Mine.II02.layout"));
    // Thumbnails still under way must be finished before the count is taken, or a late drawing
    // would be counted as the one caused by saved().
    ASSERT_TRUE(frame->waitThumbnails(20000));
    const int before = previews;
    call.saved(call.file);
    EXPECT_EQ(previews, before + 1) << "the thumbnail is made again at once, not from the cache";
    EXPECT_FALSE(frame->grid().cell(0)->thumbnail.isNull());
    EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("Mine.II02.layout.thmb")));

    // A standard ("S") or own-kind ("O") mask allows no saving or deleting.
    for (const char *locked : {"*.SI02.layout", "*.OI02.layout"}) {
        // Changing the mask is enough to set the enabled state again; the letters given earlier
        // stay in force.
        frame->SetFileMask(QString::fromLatin1(locked));
        EXPECT_FALSE(act("aFileAdd")->isEnabled()) << locked;
        EXPECT_FALSE(act("aFileReplace")->isEnabled()) << locked;
        EXPECT_FALSE(act("aFileDelete")->isEnabled()) << locked;
        act("aFileAdd")->trigger();
    }
    // Still the two pop-ups from add and replace above: the triggers under the locked masks opened
    // none.
    EXPECT_EQ(calls, 2);
    // Kind "C" allows saving, so add is enabled without any file, while replace also needs a file
    // to write over.
    frame->SetFileMask(QStringLiteral("*.CI02.layout"));
    EXPECT_TRUE(act("aFileAdd")->isEnabled());
    EXPECT_FALSE(act("aFileReplace")->isEnabled()) << "no files under this mask";
}

TEST_F(ActionsPanel, CalendarsAreSavedFromTheSelectedCalendarObject)
{
    test::writeBytes(root + QStringLiteral("Own1.calendar"), "<Old/>");
    // Empty stands for no calendar selected on the canvas; otherwise it holds the lines of the
    // selected calendar's template.
    std::optional<QStringList> selected;
    int renders = 0;
    LibraryServices services;
    services.selectedCalendarTemplate = [&] { return selected; };
    services.renderCalendar = [&](const QStringList &) {
        ++renders;
        QImage img(160, 100, QImage::Format_ARGB32);
        img.fill(Qt::cyan);
        return img;
    };
    frame->setServices(services);
    setUp(QStringLiteral("KALENDARZ"), QStringLiteral("*.calendar"), QStringLiteral("ADR"));
    // Add and replace both take their text from the canvas, so they stay disabled without a
    // selected calendar even though a file is listed. Delete needs just the file.
    EXPECT_FALSE(act("aFileAdd")->isEnabled());
    EXPECT_FALSE(act("aFileReplace")->isEnabled());
    EXPECT_TRUE(act("aFileDelete")->isEnabled());
    selected = QStringList({"<New>", "</New>"});
    // Changing the selection sends the panel no signal in this test, so it has to be told to ask
    // the service again.
    frame->UpdateFileActions();
    ASSERT_TRUE(act("aFileAdd")->isEnabled());
    act("aFileAdd")->trigger();
    // Own1 is taken, so the new calendar is saved as Own2.
    EXPECT_EQ(names(), QStringList({"Own1.calendar", "Own2.calendar"}));
    QFile f(root + QStringLiteral("Own2.calendar"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The lines are joined with CR LF and the last one gets no break.
    EXPECT_EQ(f.readAll(), QByteArray("<New>\r\n</New>"));
    f.close();
    ASSERT_TRUE(frame->waitThumbnails(20000));

    frame->SelectIndex(0);
    const int before = renders;
    act("aFileReplace")->trigger();
    // Counted without waiting: replacing makes the thumbnail again before the trigger returns, and
    // does not take the one cached for "<Old/>".
    EXPECT_EQ(renders, before + 1);
    QFile g(root + QStringLiteral("Own1.calendar"));
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    EXPECT_EQ(g.readAll(), QByteArray("<New>\r\n</New>"));
}

TEST_F(ActionsPanel, RefreshSelectedDropsTheCacheAndRefreshAllReloadsFromTheCaches)
{
    test::writeBytes(root + QStringLiteral("Red.bgcolor"), "ColorA=FF0000\r\n");
    test::writeBytes(root + QStringLiteral("Blue.bgcolor"), "ColorA=0000FF\r\n");
    setUp(QStringLiteral("MOTYW"), QStringLiteral("*.bgcolor"), QString());
    ASSERT_TRUE(QFileInfo::exists(root + QStringLiteral("Red.bgcolor.thmb")));
    // A different picture in the cache's place shows only after a reload.
    QImage green(200, 160, QImage::Format_ARGB32);
    green.fill(Qt::green);
    // The planted picture is a plain PNG of another colour: green can come from the cache alone,
    // red from the file alone.
    ASSERT_TRUE(green.save(root + QStringLiteral("Red.bgcolor.thmb"), "PNG"));
    // Blue.bgcolor sorts first, so Red.bgcolor is cell 1. Its cell still holds the picture loaded
    // by setUp, as a changed cache is not noticed by itself.
    EXPECT_EQ(frame->grid().cell(1)->thumbnail.pixelColor(100, 80), QColor(Qt::red));
    QAction *all = frame->findChild<QAction *>(QStringLiteral("aRefreshAll"));
    all->trigger();
    ASSERT_TRUE(frame->waitThumbnails(20000));
    EXPECT_EQ(frame->grid().cell(1)->thumbnail.pixelColor(100, 80), QColor(Qt::green));
    // The planted PNG carries no texts of its own, so the file name is all the metadata left;
    // compare the "Rect" that is back after the thumbnail is made again below.
    EXPECT_EQ(frame->grid().cell(1)->metadata, QStringLiteral("File=Red.bgcolor"));

    frame->SelectIndex(1);
    frame->findChild<QAction *>(QStringLiteral("aRefreshSelected"))->trigger();
    // Checked before waiting: the refresh empties the cell and removes the cache at once, and the
    // new thumbnail follows later.
    EXPECT_TRUE(frame->grid().cell(1)->thumbnail.isNull());
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("Red.bgcolor.thmb")));
    ASSERT_TRUE(frame->waitThumbnails(20000));
    EXPECT_EQ(frame->grid().cell(1)->thumbnail.pixelColor(100, 80), QColor(Qt::red));
    EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("Red.bgcolor.thmb")));
    EXPECT_EQ(MetadataValue(frame->grid().cell(1)->metadata, QStringLiteral("Rect")), QStringLiteral("20;0;160;158"));

    // A file gone since the listing gets the error picture once.
    QFile::remove(root + QStringLiteral("Blue.bgcolor"));
    // The cache has to go as well, so that no picture of the missing file is left to load.
    QFile::remove(root + QStringLiteral("Blue.bgcolor.thmb"));
    frame->SelectIndex(0);
    frame->findChild<QAction *>(QStringLiteral("aRefreshSelected"))->trigger();
    ASSERT_TRUE(frame->waitThumbnails(20000));
    // The cell is marked as failed yet has a picture, the error one. That picture is not written
    // as a cache, so a later refresh can not mistake it for a real thumbnail.
    EXPECT_TRUE(frame->grid().cell(0)->thumbnailFailed);
    EXPECT_FALSE(frame->grid().cell(0)->thumbnail.isNull());
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("Blue.bgcolor.thmb")));
}

namespace {

// The calendars panel with a stand-in for the calendar editor: it records what it was handed
// and answers OK with the text it is told, or Cancel.
struct CalendarEditPanel : ActionsPanel {
    // Empty means the editor is cancelled; otherwise it is confirmed with this text.
    std::optional<QString> answer;
    // Copies taken before the answer is filled in, so they show what the panel passed to the
    // editor.
    std::vector<cal::CalendarEditValues> handed;
    int renders = 0;
    // Captions of the warning boxes that would have been shown, in order.
    QStringList boxes;

    void SetUp() override
    {
        // Has to come first: it creates the frame that receives the services at the end.
        ActionsPanel::SetUp();
        doc::ErrorLog::setWarningBox([this](const QString &caption, const QString &) { boxes << caption; });
        LibraryServices services;
        services.renderCalendar = [this](const QStringList &) {
            ++renders;
            QImage img(160, 100, QImage::Format_ARGB32);
            img.fill(Qt::cyan);
            return img;
        };
        services.editCalendar = [this](cal::CalendarEditValues &values) {
            handed.push_back(values);
            if (!answer)
                return false;
            values.Content = *answer;
            return true;
        };
        frame->setServices(services);
    }
    void TearDown() override
    {
        // The box handler holds this, just like the dialog responder, so it is taken out before
        // the fixture goes away.
        doc::ErrorLog::setWarningBox({});
        ActionsPanel::TearDown();
    }
    // The marker text keeps a file that can not be opened from passing as an empty one.
    QByteArray bytes(const QString &name) const
    {
        QFile f(root + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }
    QAction *edit() const { return frame->editCalendarAction(); }
};

} // namespace

TEST_F(CalendarEditPanel, TheEntryShowsForCalendarsOnlyRightAfterShowPhoto)
{
    const QList<QAction *> entries = frame->gridMenu()->actions();
    const qsizetype at = entries.indexOf(frame->showPhotoAction());
    // indexOf gives -1 for an entry that is not in the menu. Both checks must stop the test, since
    // entries[at + 1] would otherwise read a wrong or missing element.
    ASSERT_GE(at, 0);
    ASSERT_LT(at + 1, entries.size());
    EXPECT_EQ(entries[at + 1], edit());
    EXPECT_EQ(edit()->text(), QStringLiteral("Editing calendar"));

    // The folder stays empty throughout, so the kind and not the files decides. The calendar kind
    // comes twice to show that the entry returns after other kinds have hidden it.
    const struct {
        const char *kind, *mask;
        bool visible;
    } cases[] = {
        {"KALENDARZ", "*.calendar", true}, {"UKLAD", "*.II02.layout", false}, {"FOTKA", "*.jpg", false},
        {"MOTYW", "*.bgcolor", false},     {"KLIPART", "*.png", false},       {"KALENDARZ", "*.calendar", true},
    };
    EXPECT_FALSE(edit()->isVisible()) << "hidden before the panel knows its kind";
    for (const auto &c : cases) {
        // The panel is stopped before it is set up with another kind.
        frame->StopFilesFrame();
        setUp(QString::fromLatin1(c.kind), QString::fromLatin1(c.mask), QStringLiteral("ADR"));
        EXPECT_EQ(edit()->isVisible(), c.visible) << c.kind;
    }
}

TEST_F(CalendarEditPanel, OkSavesTheEditedTextOverTheFileAndMakesItsThumbnailAgain)
{
    test::writeBytes(root + QStringLiteral("A.calendar"), "<Other/>\r\n");
    test::writeBytes(root + QStringLiteral("B.calendar"), "<Calendar>\r\n <Old/>\r\n</Calendar>\r\n");
    setUp(QStringLiteral("KALENDARZ"), QStringLiteral("*.calendar"), QStringLiteral("ADR"));
    ASSERT_EQ(names(), QStringList({"A.calendar", "B.calendar"}));
    ASSERT_TRUE(QFileInfo::exists(root + QStringLiteral("B.calendar.thmb")));
    frame->SelectIndex(1);
    // Brings the menu's entries up to date with the selection, as needed before asking whether the
    // entry is enabled.
    frame->updateGridMenu();
    ASSERT_TRUE(edit()->isEnabled());
    const int before = renders;

    // Line feeds and a break at the end, unlike the file's form: the save has to turn the breaks
    // into CR LF and drop the last one.
    answer = QStringLiteral("<Calendar>\n <New/>\n</Calendar>\n");
    edit()->trigger();
    ASSERT_EQ(handed.size(), 1u);
    // The editor gets the text the other way round: CR LF from the file has become LF, and the
    // break at the end is gone.
    EXPECT_EQ(handed[0].Content, QStringLiteral("<Calendar>\n <Old/>\n</Calendar>"));
    EXPECT_EQ(handed[0].Aspect, 0.f) << "the template keeps its own size";
    EXPECT_EQ(handed[0].Date, QDate::currentDate());
    EXPECT_EQ(bytes(QStringLiteral("B.calendar")), QByteArray("<Calendar>\r\n <New/>\r\n</Calendar>"));
    EXPECT_EQ(bytes(QStringLiteral("A.calendar")), QByteArray("<Other/>\r\n")) << "only the selected file";
    ASSERT_TRUE(frame->waitThumbnails(20000));
    EXPECT_EQ(renders, before + 1) << "made again from the new text, not from the old cache";
    EXPECT_FALSE(frame->grid().cell(1)->thumbnail.isNull());
    EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("B.calendar.thmb")));
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(CalendarEditPanel, CancelLeavesTheFileByteForByte)
{
    // Windows-1250 text with LF breaks and no break at the end: whatever the file holds stays.
    const QByteArray original("<Calendar Name=\"\xb9\xe6\">\n<A/>\n</Calendar>");
    test::writeBytes(root + QStringLiteral("Own1.calendar"), original);
    setUp(QStringLiteral("KALENDARZ"), QStringLiteral("*.calendar"), QStringLiteral("ADR"));
    // The time of the cache file shows whether it was written again, even if the new picture would
    // look the same.
    const QDateTime stamp = QFileInfo(root + QStringLiteral("Own1.calendar.thmb")).lastModified();
    const int before = renders;
    answer.reset();
    // Nothing is selected by hand here; with a single file in the folder the entry acts on that
    // one.
    edit()->trigger();
    ASSERT_EQ(handed.size(), 1u);
    // The bytes B9 and E6 are read as Windows-1250, giving the two Polish letters. Writing this
    // text back would change the file's breaks, so a cancelled edit must not write at all.
    EXPECT_EQ(handed[0].Content, QString::fromUtf8("<Calendar Name=\"ąć\">\n<A/>\n</Calendar>"));
    EXPECT_EQ(bytes(QStringLiteral("Own1.calendar")), original);
    EXPECT_EQ(renders, before);
    EXPECT_EQ(QFileInfo(root + QStringLiteral("Own1.calendar.thmb")).lastModified(), stamp);
    EXPECT_FALSE(frame->grid().cell(0)->thumbnail.isNull());
}

TEST_F(CalendarEditPanel, AFailedSaveIsReportedAndLeavesTheOldFile)
{
    // No temporary file can be made beside a name this long, whoever runs the test.
    const QString longName = QString(244, u'x') + QStringLiteral(".calendar");
    test::writeBytes(root + longName, "<Calendar/>\r\n");
    test::writeBytes(root + QStringLiteral("ro.calendar"), "<Calendar/>\r\n");
    setUp(QStringLiteral("KALENDARZ"), QStringLiteral("*.calendar"), QStringLiteral("ADR"));
    // "r" sorts before "x", so the long name is cell 1 and ro.calendar cell 0.
    ASSERT_EQ(names(), QStringList({"ro.calendar", longName}));
    std::vector<int> cells{1};
    // A read-only file in a read-only folder stops everyone but root.
    if (::geteuid() != 0)
        cells.push_back(0);
    QFile::setPermissions(root + QStringLiteral("ro.calendar"), QFile::ReadOwner);
    // Taken away after setUp, which still had to write a cache into the folder. The folder keeps
    // its execute right, without which the files in it could not be opened for reading.
    QFile::setPermissions(root, QFile::ReadOwner | QFile::ExeOwner);
    answer = QStringLiteral("<Calendar Changed=\"1\"/>");
    for (int cell : cells) {
        SCOPED_TRACE(frame->grid().fileNameAt(cell).left(12).toStdString());
        frame->SelectIndex(cell);
        // Cleared for each cell, so the comparison below means exactly one box for each failed
        // save.
        boxes.clear();
        const int before = renders;
        edit()->trigger();
        EXPECT_EQ(bytes(frame->grid().fileNameAt(cell)), QByteArray("<Calendar/>\r\n"));
        EXPECT_EQ(boxes, QStringList({"UF(KALENDARZ).ECW"}));
        EXPECT_EQ(renders, before);
        EXPECT_FALSE(frame->grid().cell(cell)->thumbnail.isNull()) << "the old thumbnail stays";
    }
    // Gives the rights back so that the temporary folder can be removed. The loop uses EXPECT and
    // not ASSERT, so a failed check still reaches these lines.
    QFile::setPermissions(root, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::setPermissions(root + QStringLiteral("ro.calendar"), QFile::ReadOwner | QFile::WriteOwner);
    // The editor was opened once for each cell: the failure came with saving, not with reading.
    EXPECT_EQ(handed.size(), cells.size());
}

TEST_F(CalendarEditPanel, ATemplateGoneSinceTheListingIsReportedAndNotOpened)
{
    test::writeBytes(root + QStringLiteral("Gone.calendar"), "<Calendar/>\r\n");
    setUp(QStringLiteral("KALENDARZ"), QStringLiteral("*.calendar"), QStringLiteral("ADR"));
    // Removed behind the panel's back, so its cell is still listed and can be acted on.
    ASSERT_TRUE(QFile::remove(root + QStringLiteral("Gone.calendar")));
    // The editor would confirm if it were opened, so an empty handed shows that the panel stopped
    // at reading the file.
    answer = QStringLiteral("<Calendar/>");
    edit()->trigger();
    EXPECT_TRUE(handed.empty());
    // A failed read is reported with ".EC", a failed save in the test above with ".ECW"; both
    // captions carry the panel's kind.
    EXPECT_EQ(boxes, QStringList({"UF(KALENDARZ).EC"}));
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("Gone.calendar"))) << "nothing written in its place";
}
