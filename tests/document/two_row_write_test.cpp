// Writes of two rows (an object and its image row, a sheet and its image row) leave neither row
// when the second fails: the image-row insert is made to fail on each path, and after the next
// commit the album file holds no orphan and is as before; the user is told.
#include "document/object_clipboard.h"
#include "document/object_operations.h"
#include "document/sheet_list.h"
#include "tests/document/document_ops_fixture.h"

#include <QImage>

using namespace zv;
using namespace zv::doc;
using namespace zv::test;

namespace {

class FakeClipboard : public ClipboardText {
public:
    QString content;
    QString text() const override { return content; }
    void setText(const QString &text) override { content = text; }
};

struct TwoRowFixture : OpsFixture {
    QStringList boxes;
    void SetUp() override
    {
        OpsFixture::SetUp();
        ErrorLog::setWarningBox([this](const QString &caption, const QString &) { boxes << caption; });
        goToSheet(11);
    }
    void TearDown() override
    {
        ErrorLog::setWarningBox({});
        OpsFixture::TearDown();
    }
    // Every new row of the table is refused from now on (a full disk refuses them the same way).
    void failInsertsInto(const QString &table, const QString &column)
    {
        db::execute(album->IBTransactionAlbum(),
                    QStringLiteral("alter table %1 add constraint C_REFUSE_%1 check (%2 is null)").arg(table, column));
        ASSERT_TRUE(album->CommitAlbum());
        album->RefreshBinDatasets(true, true);
    }
    int orphans()
    {
        return fileScalar(path, "select (select count(*) from OBIEKTY o where not exists (select 1 from OBIEKTYBIN b "
                                "where b.OBIEKTID = o.ID)) + (select count(*) from ARKUSZE a where not exists "
                                "(select 1 from ARKUSZEBIN b where b.ARKUSZID = a.ID)) from RDB$DATABASE")
            .toInt();
    }
};

} // namespace

TEST_F(TwoRowFixture, AFailedImageRowLeavesNoObjectOrSheetOnAnyPath)
{
    const QString files = newTempFolder("files");
    QImage picture(200, 100, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    picture.save(files + "p.jpg", "JPG");
    FakeClipboard clipboard;
    const QString clipTemp = newTempFolder("clip");
    ObjectClipboard(ctx, clipboard, clipTemp).Copy(200);

    failInsertsInto("OBIEKTYBIN", "OBIEKTID");
    failInsertsInto("ARKUSZEBIN", "ARKUSZID");
    ASSERT_EQ(orphans(), 0);
    const QString before = dumpAlbumFile(path);

    struct Path {
        const char *name;
        std::function<void()> run;
    };
    const std::vector<Path> paths = {
        {"AddImageObject", [&] { ObjectOperations(ctx).AddImageObject(30, 30, "FOTKA", files + "p.jpg"); }},
        {"AddContentObject", [&] { ObjectOperations(ctx).AddContentObject(30, 30, "TEKST", QString()); }},
        {"Paste", [&] { EXPECT_FALSE(ObjectClipboard(ctx, clipboard, clipTemp).Paste()); }},
        {"InsertSheet", [&] { SheetList(ctx).InsertSheet(2); }},
    };
    for (const Path &p : paths) {
        SCOPED_TRACE(p.name);
        boxes.clear();
        const int objectsShown = album->sqlObiekty().recordCount();
        p.run();
        ASSERT_TRUE(album->CommitAlbum());
        EXPECT_EQ(orphans(), 0);
        EXPECT_EQ(dumpAlbumFile(path), before);
        EXPECT_EQ(boxes.size(), 1) << qPrintable(boxes.join(", "));
        EXPECT_EQ(album->sqlObiekty().recordCount(), objectsShown);
    }
    EXPECT_TRUE(logText().contains("could not be stored and was taken back"));
}
