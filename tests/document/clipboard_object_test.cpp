/*
 * Takes album objects through copy, cut and paste, with the clipboard text held in memory and the
 * object's contents in files in a temporary folder. Copy writes both; Paste reads both and puts
 * the new sheet and position back into the text, so one paste affects the next. Tests rewrite
 * single lines of the text in between to set up a case. Results are read from the album's own
 * transaction, or from the file where the commit is part of the check.
 */
#include "document/file_helpers.h"
#include "document/object_clipboard.h"
#include "document/object_operations.h"
#include "tests/document/document_ops_fixture.h"

#include <QDir>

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

struct ClipboardFixture : OpsFixture {
    void SetUp() override
    {
        OpsFixture::SetUp();
        temp = newTempFolder("clip");
        goToSheet(11);
    }
    QStringList newObjects(const QString &what = "POZX, POZY")
    {
        db::Query q(album->IBTransactionAlbum());
        // Pasted rows are told apart by an ID below 200, and the album's transaction shows them
        // before a commit too. The column list is put into the statement as it stands; each row
        // comes back joined by commas, such as 136,136.
        q.setSql("select " + what + " from OBIEKTY where ID < 200 order by ID");
        q.exec();
        QStringList out;
        while (q.next()) {
            QStringList row;
            for (const QString &c : q.columnNames())
                row << q.asString(c);
            out << row.join(',');
        }
        return out;
    }
    FakeClipboard clipboard;
    QString temp;
};

} // namespace

TEST_F(ClipboardFixture, CopyWritesTheMarkerTheRowAndSixFiles)
{
    ObjectClipboard clip(ctx, clipboard, temp);
    clip.aCopyExecute(200);
    EXPECT_TRUE(clipboard.content.startsWith("Schowek=ZorvintelleObject\r\nARKUSZ_ID=11\r\nKOLEJ=1\r\nTYP=FOTKA\r\n"));
    EXPECT_TRUE(clipboard.content.contains("PLIK=/photos/a.jpg"));
    EXPECT_FALSE(clipboard.content.contains("PARAMS"));
    EXPECT_EQ(QDir(temp).entryList(QDir::Files).size(), 6);
    QFile tex(temp + kClipboardTexturaFile);
    EXPECT_EQ(tex.size(), 512 * 512 * 4);
    EXPECT_EQ(ClipboardObjectKind(clipboard.content, temp), "Object");

    // A photo without a file has no PLIK line; a text's picture files are empty.
    clip.Copy(201);
    EXPECT_FALSE(clipboard.content.contains("PLIK="));
    EXPECT_EQ(QFile(temp + kClipboardFullBinFile).size(), 0);
    QFile tresc(temp + kClipboardTrescFile);
    tresc.open(QIODevice::ReadOnly);
    EXPECT_EQ(tresc.readAll(), "Line one\r\nLine two");
}

TEST_F(ClipboardFixture, PasteOnTheSameSheetShiftsByOneFiftiethAndUndoTakesItBack)
{
    ObjectClipboard clip(ctx, clipboard, temp);
    clip.Copy(200);
    const QString before = committedDump();
    ASSERT_TRUE(clip.Paste());
    EXPECT_TRUE(album->Modified);
    // 100 plus a shift of 36 gives 136 on both axes. Paste stores 136 in the text as well, so the
    // next paste starts from there and lands on 172 instead of covering the first.
    EXPECT_EQ(newObjects(), QStringList({"136,136"}));
    EXPECT_TRUE(clipboard.content.contains("POZX=136"));
    EXPECT_TRUE(view.calls.contains("add 1"));
    // Everything but the sheet, z-order and position is the copied object's, byte for byte.
    EXPECT_EQ(newObjects("TYP, SZER, WYS, OBROT, KRYCIE, PLIK, PARAMS, KOLEJ"),
              QStringList({"FOTKA,300,200,0,80,/photos/a.jpg," + ownScalar("select PARAMS from OBIEKTY where ID = 200").toString()
                           + ",5"}));
    EXPECT_EQ(ownScalar("select FULLBIN from OBIEKTYBIN where OBIEKTID < 200"),
              ownScalar("select FULLBIN from OBIEKTYBIN where OBIEKTID = 200"));
    EXPECT_EQ(ownScalar("select TEXCIEN from OBIEKTYBIN where OBIEKTID < 200"),
              ownScalar("select TEXCIEN from OBIEKTYBIN where OBIEKTID = 200"));

    ASSERT_TRUE(clip.Paste());
    EXPECT_EQ(newObjects(), QStringList({"136,136", "172,172"}));
    // The second paste committed the first one; Undo takes back the second alone.
    undo();
    // The commit after Undo writes what is left, so the file tells which paste survived: one row
    // at 136.
    album->CommitAlbum();
    EXPECT_EQ(fileScalar(path, "select count(*) from OBIEKTY where ID < 200").toInt(), 1);
    EXPECT_EQ(fileScalar(path, "select POZX from OBIEKTY where ID < 200").toInt(), 136);
    (void)before;
}

TEST_F(ClipboardFixture, PasteUndoneLeavesTheFileAsBefore)
{
    ObjectClipboard clip(ctx, clipboard, temp);
    clip.Copy(202);
    const QString before = committedDump();
    ASSERT_TRUE(clip.Paste());
    EXPECT_EQ(afterUndo(), before);
}

TEST_F(ClipboardFixture, PasteOnAnotherSheetKeepsThePositionInsideTheUsableArea)
{
    ObjectClipboard clip(ctx, clipboard, temp);
    clip.Copy(200);
    goToSheet(12);
    ASSERT_TRUE(clip.Paste());
    EXPECT_EQ(newObjects(), QStringList({"100,100"}));
    EXPECT_EQ(newObjects("ARKUSZ_ID, KOLEJ"), QStringList({"12,2"}));

    // A left-only area: the object at x 100..400 does not fit a 0..350 area and goes to its left
    // edge; on a right-only area starting at 50 it stays.
    sheets.contentRect = {20, 30, 350, 700};
    // The last paste left ARKUSZ_ID=12 in the text, the sheet now shown. Putting 11 back makes the
    // next paste count as one from another sheet, which keeps the position instead of shifting it.
    clipboard.content.replace("ARKUSZ_ID=12", "ARKUSZ_ID=11");
    ASSERT_TRUE(clip.Paste());
    EXPECT_EQ(newObjects().last(), "20,100");
    sheets.contentRect = {50, 0, 950, 800};
    clipboard.content.replace("ARKUSZ_ID=12", "ARKUSZ_ID=11");
    // The paste before stored 20. With 600 and a width of 300 the object covers 600 to 900 and
    // stays where it is.
    clipboard.content.replace("POZX=20", "POZX=600");
    ASSERT_TRUE(clip.Paste());
    EXPECT_EQ(newObjects().last(), "600,100");
}

TEST_F(ClipboardFixture, CutThenUndoBringsTheObjectBackAndCutThenPasteRecreatesIt)
{
    ObjectClipboard clip(ctx, clipboard, temp);
    const QString before = committedDump();
    clip.aCutExecute(202);
    EXPECT_EQ(ownScalar("select count(*) from OBIEKTY where ID = 202").toInt(), 0);
    EXPECT_EQ(afterUndo(), before);

    // Undo has restored object 202, so it can be cut a second time. The paste makes a new row with
    // its own ID, and 202 stays gone.
    clip.aCutExecute(202);
    clip.aPasteExecute();
    EXPECT_EQ(newObjects("TYP, PLIK"), QStringList({"KLIPART,/cliparts/star.png"}));
    EXPECT_EQ(ownScalar("select count(*) from OBIEKTY where ID = 202").toInt(), 0);
}

TEST_F(ClipboardFixture, WithoutTheMarkerOrTheFilesNothingIsPasted)
{
    ObjectClipboard clip(ctx, clipboard, temp);
    clipboard.content = "Some text from another program";
    EXPECT_FALSE(clip.Paste());
    clip.Copy(200);
    QFile::remove(temp + kClipboardTexcienFile);
    EXPECT_FALSE(clip.Paste());
    EXPECT_TRUE(newObjects().isEmpty());
}

TEST_F(ClipboardFixture, PastedTextFromAnyProgramIsCheckedBeforeARowIsWritten)
{
    ObjectClipboard clip(ctx, clipboard, temp);
    clip.Copy(200);
    const QString good = clipboard.content;
    const QString before = committedDump();
    struct Case {
        const char *from;
        const char *to;
    };
    // Each case spoils one line: an unknown TYP, extra text after a known one, a number with
    // letters, a size below 0, 250 for KRYCIE, a number beyond 32 bits, and a sheet ID that is a
    // word.
    const Case cases[] = {
        {"TYP=FOTKA", "TYP=ROCKET"},
        {"TYP=FOTKA", "TYP=FOTKA'); drop table OBIEKTY; --"},
        {"POZX=100", "POZX=12abc"},
        {"SZER=300", "SZER=-5"},
        {"KRYCIE=80", "KRYCIE=250"},
        {"WYS=200", "WYS=99999999999"},
        {"ARKUSZ_ID=11", "ARKUSZ_ID=eleven"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.to);
        clipboard.content = good;
        clipboard.content.replace(c.from, c.to);
        // replace() does nothing when its text is absent, and the case would then paste the good
        // object; this check makes sure the line was really changed.
        ASSERT_NE(clipboard.content, good);
        EXPECT_FALSE(clip.Paste());
        EXPECT_TRUE(logText().contains("[U1.PO.2512]"));
    }
    EXPECT_EQ(committedDump(), before);

    clipboard.content = good;
    clipboard.content.replace("TYP=FOTKA", "TYP=");
    EXPECT_FALSE(clip.Paste());
}

TEST_F(ClipboardFixture, TheParameterFileTravelsAsUtf8)
{
    db::Query q(album->IBTransactionAlbum());
    q.setSql("update OBIEKTY set PARAMS = :p where ID = 201");
    q.bind("p", QStringLiteral("Font=Łódź Sans;12;0\r\n"));
    q.exec();
    // The statement changed the row behind the dataset, so it is reopened to read the new PARAMS
    // before Copy.
    album->sqlObiekty().close();
    album->sqlObiekty().open();
    ObjectClipboard clip(ctx, clipboard, temp);
    clip.Copy(201);
    QFile f(temp + kClipboardParamsFile);
    f.open(QIODevice::ReadOnly);
    // The non-ASCII letters take two bytes each in UTF-8, so a file written in a one-byte code
    // page would differ here.
    EXPECT_EQ(f.readAll(), QStringLiteral("Font=Łódź Sans;12;0\r\n").toUtf8());
    ASSERT_TRUE(clip.Paste());
    EXPECT_EQ(newObjects("PARAMS"), QStringList({QStringLiteral("Font=Łódź Sans;12;0\r\n")}));
    EXPECT_EQ(newObjects("TYP"), QStringList({"TEKST"}));
    EXPECT_EQ(ownScalar("select TRESC from OBIEKTYBIN where OBIEKTID < 200").toString(), "Line one\r\nLine two");
}
