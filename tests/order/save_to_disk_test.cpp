/*
 * Runs the save-to-disk step on real files in temporary folders, with a view that records what it
 * is asked. Both tests and the cancel case share one set of five rows, so the outcomes differ only
 * by what the target folder holds and what the user answers. A run is checked from three sides:
 * the returned outcome, the calls the view recorded, and the files or log left on disk.
 */
#include "order/save_to_disk.h"
#include "platform/core/folders.h"
#include "tests/order/upload_support.h"

#include <QFileInfo>

using namespace zv;
using namespace zv::order;
using namespace zv::test;

namespace {

class SaveView : public SaveToDiskView {
public:
    QString ChooseFolder(const QString &start) override
    {
        asked << start;
        return answer;
    }
    void ShowMessage(const QString &text) override { messages << text; }
    void SetBusy(bool busy) override { busyChanges << busy; }
    void ResetRow(int row) override { reset << row; }
    // Null unless a test sets it, which stands for a user who closes the folder dialog without
    // choosing.
    QString answer;
    QStringList asked;
    QStringList messages;
    QList<bool> busyChanges;
    QList<int> reset;
};

struct Exports {
    Exports() : folder(newTempFolder(QStringLiteral("exports")))
    {
        loadLanguage();
        // Called only to have the log open before a copy can fail; the returned path is not needed
        // here.
        errorLogPath();
        // Each file differs in size and content, so a copy of the wrong one shows: i = 3 gives
        // Page003.export with 103 bytes of 'd'.
        for (int i = 1; i <= 3; ++i)
            writeFile(folder + QStringLiteral("Page%1.export").arg(i, 3, 10, QLatin1Char('0')), QByteArray(100 + i, char('a' + i)));
        // Row numbers differ from both vector indexes and page numbers: row 4 is at index 3 and
        // points to Page003.
        rows = {{1, true, folder + QStringLiteral("Page001.export")},
                {2, true, folder + QStringLiteral("Page009.export")}, // its file has gone
                {3, false, folder + QStringLiteral("Page002.export")},
                {4, true, folder + QStringLiteral("Page003.export")},
                {5, true, QString()}};
    }
    QString folder;
    std::vector<SaveRow> rows;
};

} // namespace

TEST(SaveToDiskTest, CopiesTheTickedFilesAndResetsRowsWhoseFileHasGone)
{
    Exports e;
    const QString target = newTempFolder(QStringLiteral("target"));
    const QString typed = target.chopped(1); // typed without the trailing slash
    SaveView view;
    view.answer = typed;
    QString last = QStringLiteral("/previous/");
    const SaveOutcome out = SaveToDisk(e.rows, last, view);
    EXPECT_EQ(view.asked, QStringList{QStringLiteral("/previous/")});
    // The kept folder gets its trailing slash back, so file names can be appended to it directly.
    EXPECT_EQ(last, target);
    EXPECT_FALSE(out.refused);
    EXPECT_EQ(out.copied, (QStringList{QStringLiteral("Page001.export"), QStringLiteral("Page003.export")}));
    EXPECT_TRUE(out.failed.isEmpty());
    // These are row numbers, not indexes. Row 5 is ticked but has no path, and counts as a file
    // that has gone.
    EXPECT_EQ(out.resetRows, (std::vector<int>{2, 5}));
    EXPECT_EQ(view.reset, (QList<int>{2, 5}));
    EXPECT_EQ(readFile(target + QStringLiteral("Page003.export")), readFile(e.folder + QStringLiteral("Page003.export")));
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("Page002.export"))) << "unticked rows are not copied";
    EXPECT_EQ(view.messages, QStringList{doc::LangText(19042)});
    EXPECT_EQ(view.busyChanges, (QList<bool>{true, false}));
}

TEST(SaveToDiskTest, ClashesRefuseTheWholeCopyAndCancelChangesNothing)
{
    Exports e;
    const QString target = newTempFolder(QStringLiteral("clash"));
    writeFile(target + QStringLiteral("Page003.export"), "older");
    writeFile(target + QStringLiteral("Page002.export"), "unticked rows never clash");
    SaveView view;
    view.answer = target;
    QString last;
    const SaveOutcome out = SaveToDisk(e.rows, last, view);
    EXPECT_EQ(view.asked, QStringList{documentsDir()}) << "no folder kept yet";
    EXPECT_TRUE(out.refused);
    EXPECT_EQ(out.clashes, QStringList{QStringLiteral("Page003.export")});
    // Page001 clashes with nothing and comes before Page003, so its absence shows that clashes are
    // sought across the rows before the first copy.
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("Page001.export")));
    EXPECT_EQ(readFile(target + QStringLiteral("Page003.export")), QByteArray("older"));
    EXPECT_EQ(view.messages, QStringList{doc::LangText(19021) + QStringLiteral("\n  ") + target + QStringLiteral("\n\n")
                                         + doc::LangText(19022) + QStringLiteral("\nPage003.export")});
    EXPECT_EQ(view.busyChanges, (QList<bool>{true, false}));
    // Rows 2 and 5 still lack their files, but a refused save must leave them as they are.
    EXPECT_TRUE(view.reset.isEmpty());

    SaveView cancel;
    QString kept = QStringLiteral("/kept/");
    EXPECT_TRUE(SaveToDisk(e.rows, kept, cancel).cancelled);
    EXPECT_EQ(kept, QStringLiteral("/kept/"));
    EXPECT_TRUE(cancel.messages.isEmpty());
    EXPECT_TRUE(cancel.busyChanges.isEmpty());
}

TEST(SaveToDiskTest, FailedCopiesAreLoggedAndListedNotReportedAsSaved)
{
    Exports e;
    // The chosen folder is gone by the time of the copy (a removed stick, a deleted folder).
    const QString target = newTempFolder(QStringLiteral("gone")) + QStringLiteral("removed/");
    SaveView view;
    // Skips the folder dialog, so the view needs no answer.
    const SaveOutcome out = SaveExportsToFolder(e.rows, target, view);
    // Page003 is listed too, so one failure does not stop the rows after it.
    EXPECT_EQ(out.failed, (QStringList{QStringLiteral("Page001.export"), QStringLiteral("Page003.export")}));
    EXPECT_TRUE(out.copied.isEmpty());
    EXPECT_EQ(view.messages, QStringList{doc::LangText(19044) + QStringLiteral("\nPage001.export\nPage003.export")});
    const QString log = QString::fromUtf8(readFile(errorLogPath()));
    EXPECT_TRUE(log.contains(QStringLiteral("[USO.SAVE.1]")));
    // The log carries the full target path, while the message lists bare file names.
    EXPECT_TRUE(log.contains(target + QStringLiteral("Page003.export")));
}
