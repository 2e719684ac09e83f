// The thumbnail strip on a real album file, shown under Xvfb: switching, inserting, appending,
// deleting and reordering sheets through the album's sheet operations, with the price following.

#include "document/lang_text.h"
#include "document/sheet_list.h"
#include "tests/document/document_ops_fixture.h"
#include "workspace/common/dialog_service.h"
#include "workspace/strip/thumb_bar.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>

using namespace zv;
using namespace zv::ws;

namespace {

// The window's part: the album's view refills the strip, and the strip's calls reach the
// album's sheet operations.
class StripView : public test::OpsView {
public:
    TFrame_ThumbBar *bar = nullptr;
    void fillThumbBar(doc::Album &album) override
    {
        calls << "fillThumbBar";
        if (bar)
            bar->FillThumbBar(album.sqlArkusze(), 2.0f / 3.0f, bar->onLeft());
    }
    void selectThumb(int recNo) override
    {
        if (bar)
            bar->SelectThumb(recNo);
    }
};

class StripHost : public ThumbBarHost {
public:
    doc::SheetList *sheets = nullptr;
    QStringList calls;
    void InsertSheet(int position) override
    {
        calls << QStringLiteral("insert %1").arg(position);
        sheets->InsertSheet(position);
    }
    void DeleteSheet(int id) override
    {
        calls << QStringLiteral("delete %1").arg(id);
        sheets->DeleteSheet(id);
    }
    void ReorderSheets(const QList<int> &ids, int recNo) override
    {
        QStringList t;
        for (int id : ids)
            t << QString::number(id);
        calls << QStringLiteral("reorder %1 at %2").arg(t.join(u','), QString::number(recNo));
        sheets->ReorderSheets(ids, recNo);
    }
    void PlaceThumbBar(bool left, int size) override
    {
        calls << QStringLiteral("place %1 %2").arg(left).arg(size);
        if (bar)
            bar->resize(left ? size : bar->width(), left ? bar->height() : size);
    }
    TFrame_ThumbBar *bar = nullptr;
};

// Sheets 10 (the cover), 11, 12, 13: three pages. The price list allows 2 to 4 pages; one
// surcharge of 1.00 per page.
void addPriceRows(const QString &path, const QString &lastUklad)
{
    db::Database db;
    db.connect({path, test::kOpsCredentials.user, test::kOpsCredentials.password});
    db::Transaction tr(db);
    test::execSql(tr, "insert into PARAMETRY (ID, SEKCJA, PARAMETR, WARTOSC) values (1, 'album', 'cena', '')");
    test::execSql(tr, "insert into KALKULATOR (ID, NAZWA, TEKST, CENA, TYPCENY) values (1, '', '3', 11, 'A')");
    test::execSql(tr, "insert into KALKULATOR (ID, NAZWA, TEKST, CENA, TYPCENY) values (2, 'Paper', 'x', 1, 'R')");
    test::execSql(tr, "update ARKUSZE set UKLAD = :u where ID = 13", {{"u", lastUklad}});
    tr.commit();
    db.disconnect();
}

// A stored thumbnail of one colour that tells its sheet.
QRgb sheetColour(int sheetId)
{
    return qRgb(sheetId, 0, 255 - sheetId);
}
QByteArray sheetPicture(int sheetId)
{
    QImage image(8, 4, QImage::Format_RGB32);
    image.fill(sheetColour(sheetId));
    return imaging::encodeImage(image, QStringLiteral("image/png"));
}

struct thumbBarStrip : ::testing::Test {
    StripView view;
    doc::AlbumGeometry geometry;
    std::unique_ptr<doc::Album> album = std::make_unique<doc::Album>(view, geometry, test::kOpsCredentials);
    test::FakeRenderer renderer;
    test::FakeSheets sheets{*album};
    test::FakeLayouts layouts;
    doc::OperationContext ctx{*album, renderer, sheets, layouts};
    doc::SheetList sheetList{ctx};
    StripHost host;
    std::unique_ptr<QWidget> window;
    TFrame_ThumbBar *bar = nullptr;
    QString path;
    QStringList questions;
    bool answerYes = true;
    QPoint cursor{5, 5};

    // extraSheets: spreads added after the four of the album, ids 14 on.
    void open(const QString &lastUklad = QStringLiteral("LR"), int extraSheets = 0)
    {
        doc::ErrorLog::open(test::newTempFolder("log") + "strip.log");
        doc::TIniStrings lang;
        lang.setText("22001=Cover\r\n22002=Delete sheet %s?\r\n1000=Zorvintelle\r\n");
        doc::setLanguageTable(lang);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        DialogService::setResponder([this](const DialogService::Request &r) {
            questions << r.caption + ": " + r.text;
            return DialogService::Reply{answerYes ? DialogService::Answer::Yes : DialogService::Answer::No, {}};
        });
        path = test::buildOpsAlbum();
        addPriceRows(path, lastUklad);
        if (extraSheets > 0) {
            db::Database db;
            db.connect({path, test::kOpsCredentials.user, test::kOpsCredentials.password});
            db::Transaction tr(db);
            for (int i = 0; i < extraSheets; ++i) {
                test::execSql(tr,
                              "insert into ARKUSZE (ID, KOLEJ, UKLAD, PARAMS, MINIATURA) values (:id, :k, 'LR', 'SZYK=LR', :m)",
                              {{"id", 14 + i}, {"k", 4 + i}, {"m", sheetPicture(14 + i)}});
                test::execSql(tr, "insert into ARKUSZEBIN (ID, ARKUSZID) values (:id, :s)", {{"id", 200 + i}, {"s", 14 + i}});
            }
            tr.commit();
            db.disconnect();
        }
        window = std::make_unique<QWidget>();
        window->resize(1200, 600);
        bar = new TFrame_ThumbBar(*album, host, window.get());
        bar->CursorPos = [this] { return cursor; };
        bar->setGeometry(0, 0, 1000, 100);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        view.bar = bar;
        host.bar = bar;
        host.sheets = &sheetList;
        for (int pages : {2, 3, 4})
            bar->PriceList().setLine(QString::number(pages), QStringLiteral("%1.00").arg(8 + pages));
        album->OpenAlbum(path);
        ASSERT_TRUE(album->AlbumOpen);
    }
    void TearDown() override
    {
        view.bar = nullptr;
        window.reset();
        album.reset();
        DialogService::setResponder({});
        doc::setLanguageTable({});
        QLocale::setDefault(QLocale::c());
        doc::ErrorLog::close();
    }
    QString committedOrder() { return test::committedSheetOrder(path); }
    QString storedPrice()
    {
        return test::fileScalar(path, "select WARTOSC from PARAMETRY where PARAMETR = 'cena'").toString();
    }
    QStringList labels()
    {
        QStringList out;
        for (int k = 0; k < bar->thumbCount(); ++k)
            out << bar->labelAt(k)->text();
        return out;
    }
    void send(QWidget *w, QEvent::Type type, QPoint local, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QMouseEvent e(type, QPointF(local), QPointF(w->mapToGlobal(local)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    // A left-button drag of a thumbnail along the strip, in steps as the mouse reports them.
    void drag(int index, int dx)
    {
        QLabel *t = bar->thumbAt(index);
        const QPoint press(10, 10);
        send(t, QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton);
        const int step = dx > 0 ? 25 : -25;
        for (int moved = 0; std::abs(moved) < std::abs(dx); moved += step)
            send(t, QEvent::MouseMove, press + QPoint(step, 0), Qt::NoButton, Qt::LeftButton);
        send(t, QEvent::MouseButtonRelease, press, Qt::LeftButton, Qt::NoButton);
    }
    // Every thumbnail in view stands at its slot with its label and its stored picture (the
    // sheet with id redId shows a red one given to it), and every slot in view has its thumbnail.
    void expectInViewAtSlots(int redId, const char *when)
    {
        SCOPED_TRACE(when);
        const int pitch = bar->sizes().pitch();
        int inView = 0;
        for (QLabel *t : bar->findChildren<QLabel *>()) {
            if (!t->objectName().startsWith(u"Thumb") || !t->isVisible() || !t->geometry().intersects(bar->rect()))
                continue;
            int k = 0;
            while (k < bar->thumbCount() && bar->sheetIdAt(k) != t->property("sheetId").toInt())
                ++k;
            ASSERT_LT(k, bar->thumbCount()) << t->objectName().toStdString();
            EXPECT_EQ(t->x(), bar->firstPosition() + k * pitch) << t->objectName().toStdString();
            EXPECT_EQ(bar->labelAt(k)->text(), ThumbLabelText(k, true));
            const int id = bar->sheetIdAt(k);
            if (id == redId)
                EXPECT_EQ(t->pixmap().toImage().pixel(0, 0), qRgb(255, 0, 0));
            else if (id >= 14)
                EXPECT_EQ(t->pixmap().toImage().pixel(0, 0), sheetColour(id)) << id;
            EXPECT_TRUE(bar->labelAt(k)->geometry().intersects(t->geometry()));
            ++inView;
        }
        int slotCount = 0;
        for (int k = 0; k < bar->thumbCount(); ++k) {
            const int x = bar->firstPosition() + k * pitch;
            slotCount += x + bar->sizes().ThumbWidth > 0 && x < bar->width();
        }
        EXPECT_EQ(inView, slotCount);
        EXPECT_GT(inView, 3);
        EXPECT_LT(inView, bar->thumbCount() / 2);
        const int cur = bar->currentIndex();
        ASSERT_GE(cur, 0);
        EXPECT_EQ(bar->selectionFrame()->geometry().center(), bar->thumbAt(cur)->geometry().center());
    }
    int thumbWidgets()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        int n = 0;
        for (QLabel *t : bar->findChildren<QLabel *>())
            n += t->objectName().startsWith(u"Thumb");
        return n;
    }
    void click(int index)
    {
        QLabel *t = bar->thumbAt(index);
        send(t, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
        send(t, QEvent::MouseButtonRelease, {5, 5}, Qt::LeftButton, Qt::NoButton);
    }
};

} // namespace

TEST_F(thumbBarStrip, ShowsEverySheetAndSwitchesOnAClick)
{
    open();
    ASSERT_EQ(bar->thumbCount(), 4);
    EXPECT_TRUE(bar->coverFirst());
    EXPECT_EQ(labels(), QStringList({"Cover", "1", "2", "3"}));
    EXPECT_EQ(bar->thumbAt(2)->objectName(), "Thumb0012");
    EXPECT_EQ(bar->currentIndex(), 0);
    EXPECT_TRUE(bar->selectionFrame()->isVisible());
    // Fewer than fit: centred, no arrows.
    const ThumbSizes &s = bar->sizes();
    EXPECT_EQ(bar->firstPosition(), (1000 - (4 * s.pitch() + 2 * s.ThumbGap)) / 2);
    EXPECT_FALSE(bar->forwardArrow()->isVisible());

    click(2);
    EXPECT_EQ(album->currentSheetId(), 12);
    EXPECT_EQ(bar->currentIndex(), 2);
    EXPECT_EQ(bar->selectionFrame()->geometry().center(), bar->thumbAt(2)->geometry().center());
    EXPECT_TRUE(bar->labelAt(2)->property("active").toBool());
    EXPECT_FALSE(bar->labelAt(0)->property("active").toBool());
}

TEST_F(thumbBarStrip, InsertsBeforeThePressedSheetAndPricesTheNewCount)
{
    open();
    bar->pressThumb(2);
    bar->popmenuMiniaturaPopup();
    ASSERT_TRUE(bar->aSheetIns->isEnabled());
    bar->aSheetIns->trigger();

    EXPECT_EQ(host.calls, QStringList({"insert 3"}));
    ASSERT_EQ(bar->thumbCount(), 5);
    const QString order = committedOrder();
    EXPECT_TRUE(order.startsWith("10:0 11:1 ")) << order.toStdString();
    EXPECT_TRUE(order.endsWith(" 12:3 13:4")) << order.toStdString();
    EXPECT_EQ(labels(), QStringList({"Cover", "1", "2", "3", "4"}));
    // 4 pages: 12.00 + 4 x 1.00, committed with the base row.
    EXPECT_EQ(storedPrice(), "16.00");
    EXPECT_EQ(test::fileScalar(path, "select TEKST from KALKULATOR where ID = 1").toString(), "4");

    // The list ends at 4 pages: no more sheets, but one less.
    bar->pressThumb(1);
    bar->popmenuMiniaturaPopup();
    EXPECT_FALSE(bar->aSheetAdd->isEnabled());
    EXPECT_FALSE(bar->aSheetIns->isEnabled());
    EXPECT_TRUE(bar->aSheetDel->isEnabled());
}

TEST_F(thumbBarStrip, DeletesOnlyAfterYesButAlwaysRecalculates)
{
    open();
    {
        // A change made before the answer is committed with the price, even after a No.
        db::DataSet &s = album->sqlArkusze();
        s.edit();
        s.setValue("PARAMS", QStringLiteral("SZYK=CC\r\nTyp1=KOLOR\r\nKolorA1=010203\r\n"));
        s.post();
    }
    answerYes = false;
    bar->pressThumb(3);
    bar->popmenuMiniaturaPopup();
    ASSERT_TRUE(bar->aSheetDel->isEnabled());
    bar->aSheetDel->trigger();
    EXPECT_EQ(questions, QStringList({"Zorvintelle: Delete sheet 3?"}));
    EXPECT_TRUE(host.calls.isEmpty());
    EXPECT_EQ(bar->thumbCount(), 4);
    EXPECT_EQ(storedPrice(), "14.00");   // 11.00 + 3 x 1.00
    EXPECT_TRUE(test::fileScalar(path, "select PARAMS from ARKUSZE where ID = 10").toString().contains("010203"));

    answerYes = true;
    bar->pressThumb(1);
    bar->aSheetDel->trigger();
    EXPECT_EQ(host.calls, QStringList({"delete 11"}));
    EXPECT_EQ(committedOrder(), "10:0 12:1 13:2");
    EXPECT_EQ(bar->thumbCount(), 3);
    EXPECT_EQ(labels(), QStringList({"Cover", "1", "2"}));
    EXPECT_EQ(storedPrice(), "12.00");   // 10.00 + 2 x 1.00

    // Two pages is the bottom of the list.
    bar->pressThumb(1);
    bar->popmenuMiniaturaPopup();
    EXPECT_FALSE(bar->aSheetDel->isEnabled());
    EXPECT_TRUE(bar->aSheetAdd->isEnabled());
}

TEST_F(thumbBarStrip, AddGoesBeforeAClosingLeftPageAndThatPageStays)
{
    open(QStringLiteral("LX"));
    bar->pressThumb(3);
    bar->popmenuMiniaturaPopup();
    EXPECT_FALSE(bar->aSheetDel->isEnabled());   // a left-only page is never deleted
    ASSERT_TRUE(bar->aSheetAdd->isEnabled());
    bar->aSheetAdd->trigger();
    EXPECT_EQ(host.calls, QStringList({"insert 4"}));
    const QString order = committedOrder();
    EXPECT_TRUE(order.startsWith("10:0 11:1 12:2 ")) << order.toStdString();
    EXPECT_TRUE(order.endsWith(" 13:4")) << order.toStdString();
    EXPECT_EQ(storedPrice(), "16.00");

    // The closing page neither moves nor is displaced by a drag.
    drag(4, -400);
    EXPECT_FALSE(host.calls.join(u' ').contains("reorder"));
}

TEST_F(thumbBarStrip, DragReordersTheSheetsAndKeepsTheCoverInPlace)
{
    open();
    drag(0, 300);   // the cover does not move
    EXPECT_TRUE(host.calls.isEmpty());

    drag(1, 200);
    ASSERT_EQ(host.calls, QStringList({"reorder 10,12,11,13 at 1"}));
    EXPECT_EQ(bar->sheetIdAt(1), 12);
    EXPECT_EQ(bar->sheetIdAt(2), 11);
    // Labels still count positions; every thumbnail is back at its slot.
    EXPECT_EQ(labels(), QStringList({"Cover", "1", "2", "3"}));
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(bar->thumbAt(k)->x(), bar->firstPosition() + k * bar->sizes().pitch());
    EXPECT_TRUE(album->SheetOrderChanged);
    EXPECT_TRUE(album->Modified);
    album->CommitAlbum();
    EXPECT_EQ(committedOrder(), "10:0 12:1 11:2 13:3");
    // A drag's end is no click: the current sheet stays.
    EXPECT_EQ(album->currentSheetId(), 10);
}

TEST_F(thumbBarStrip, ArrowsScrollOnePitchAndTheSideChangeKeepsAMinimum)
{
    open();
    bar->resize(400, 100);
    QApplication::processEvents();
    const int pitch = bar->sizes().pitch();
    EXPECT_TRUE(bar->forwardArrow()->isVisible());
    const int first = bar->firstPosition();
    bar->clickArrow(false);
    EXPECT_EQ(bar->firstPosition(), std::max(first - pitch, 400 - 4 * pitch));
    for (int i = 0; i < 6; ++i)
        bar->clickArrow(false);
    EXPECT_EQ(bar->firstPosition(), 400 - 4 * pitch);   // never past the end
    EXPECT_FALSE(bar->forwardArrow()->isVisible());
    for (int i = 0; i < 6; ++i)
        bar->clickArrow(true);
    EXPECT_EQ(bar->firstPosition(), bar->sizes().ThumbGap);

    // Choosing the top again keeps the thumbnails as they are.
    const int before = bar->sizes().ThumbHeight;
    for (int i = 0; i < 5; ++i)
        bar->aThumbBarOnTop->trigger();
    EXPECT_EQ(bar->sizes().ThumbHeight, before);
    bar->aThumbBarOnLeft->trigger();
    EXPECT_TRUE(bar->onLeft());
    EXPECT_TRUE(host.calls.last().startsWith("place 1 "));
    EXPECT_GE(bar->sizes().ThumbWidth, kMinThumbAcross);
}

TEST_F(thumbBarStrip, PhotoSwapDragHeldOverAThumbnailSwitchesTheSheet)
{
    open();
    bar->DragOverThumb(3, "MOTYW", cursor);
    QTest::qWait(1200);
    EXPECT_EQ(album->currentSheetId(), 10);
    bar->DragOverThumb(0, "ZAMIANAFOTKI", cursor);   // the current one
    QTest::qWait(1200);
    EXPECT_EQ(album->currentSheetId(), 10);
    bar->DragOverThumb(3, "ZAMIANAFOTKI", cursor);
    QTest::qWait(1200);
    EXPECT_EQ(album->currentSheetId(), 13);
    EXPECT_EQ(bar->currentIndex(), 3);
}

TEST_F(thumbBarStrip, SwapDragRestingOnAnArrowScrollsAndAnyMoveWaitsAgain)
{
    open();
    bar->resize(400, 100);
    QApplication::processEvents();
    const int pitch = bar->sizes().pitch();
    const int first = bar->firstPosition();
    ASSERT_TRUE(bar->forwardArrow()->isVisible());
    bar->DragOverArrow(false, "KLIPART", cursor);
    QTest::qWait(700);
    EXPECT_EQ(bar->firstPosition(), first);
    bar->DragOverArrow(false, "ZAMIANAFOTKI", cursor);
    QTest::qWait(300);
    EXPECT_EQ(bar->firstPosition(), first);   // not yet: 500 ms first
    // Then one pitch at a time until the end.
    for (int waited = 0; waited < 2000 && bar->firstPosition() != 400 - 4 * pitch; waited += 50)
        QTest::qWait(50);
    EXPECT_EQ(bar->firstPosition(), 400 - 4 * pitch);
    EXPECT_NE(first, 400 - 4 * pitch);
    bar->clickArrow(true);
    bar->DragOverArrow(true, "ZAMIANAFOTKI", cursor);
    cursor += QPoint(1, 0);   // the mouse moved: no step
    const int held = bar->firstPosition();
    QTest::qWait(700);
    EXPECT_EQ(bar->firstPosition(), held);
}

// The hover frame and the active label follow the mouse: one thumbnail at a time, whatever order
// the enter and leave events come in.
TEST_F(thumbBarStrip, OnlyTheThumbnailUnderTheMouseHasTheHotFrame)
{
    open();
    const auto send = [&](int index, QEvent::Type type) {
        QEvent e(type);
        QApplication::sendEvent(bar->thumbAt(index), &e);
    };
    const auto hot = [&](int index) {
        auto *shape = bar->findChild<QFrame *>(QStringLiteral("Shape%1").arg(bar->sheetIdAt(index), 4, 10, QLatin1Char('0')));
        return shape && shape->styleSheet().contains(QStringLiteral("#ff0000"));
    };
    send(1, QEvent::Enter);
    EXPECT_TRUE(hot(1));
    EXPECT_TRUE(bar->labelAt(1)->property("active").toBool());
    send(2, QEvent::Enter); // before the leave of 1
    EXPECT_FALSE(hot(1));
    EXPECT_FALSE(bar->labelAt(1)->property("active").toBool());
    send(1, QEvent::Leave); // late: the hover stays on 2
    EXPECT_TRUE(hot(2));
    EXPECT_TRUE(bar->labelAt(2)->property("active").toBool());
    send(3, QEvent::Enter);
    EXPECT_FALSE(hot(2));
    send(2, QEvent::Leave);
    EXPECT_TRUE(hot(3));
    send(3, QEvent::Leave);
    for (int i = 0; i < bar->thumbCount(); ++i)
        EXPECT_FALSE(hot(i)) << i;
    EXPECT_TRUE(bar->labelAt(0)->property("active").toBool()); // the current sheet's label stays
}

// A strip far longer than its panel: whatever was scrolled, dragged or shown before, every
// thumbnail inside the panel stands at its own slot with its own label, and the selection frame
// sits on the current one.
TEST_F(thumbBarStrip, ALongStripShowsEachThumbnailInViewAtItsSlot)
{
    constexpr int kSheets = 64;
    constexpr int lastId = 10 + kSheets - 1;
    open(QStringLiteral("LR"), kSheets - 4);
    ASSERT_EQ(bar->thumbCount(), kSheets);
    // A new picture for a thumbnail out of view shows when it comes in.
    QImage red(8, 4, QImage::Format_RGB32);
    red.fill(qRgb(255, 0, 0));
    bar->SetThumbImage(red, kSheets);
    expectInViewAtSlots(lastId, "opened");

    bar->SelectThumb(kSheets);   // as the sheet-change hook does: the strip scrolls to the end
    EXPECT_EQ(bar->currentIndex(), kSheets - 1);
    expectInViewAtSlots(lastId, "at the end");

    for (int i = 0; i < 5; ++i)
        bar->clickArrow(true);
    expectInViewAtSlots(lastId, "five pitches back");

    bar->SelectThumb(kSheets / 2);
    expectInViewAtSlots(lastId, "in the middle");
    // A click there switches the sheet and the strip follows.
    click(kSheets / 2 + 2);
    EXPECT_EQ(album->currentSheetId(), bar->sheetIdAt(kSheets / 2 + 2));
    expectInViewAtSlots(lastId, "after a click");

    // A drag in the middle moves the dragged sheet only, and everything lands in its slot.
    const QList<int> before = [&] {
        QList<int> ids;
        for (int k = 0; k < bar->thumbCount(); ++k)
            ids << bar->sheetIdAt(k);
        return ids;
    }();
    const int dragged = kSheets / 2 + 1;
    drag(dragged, -2 * bar->sizes().pitch() - 10);
    ASSERT_EQ(host.calls.size(), 1);
    EXPECT_TRUE(host.calls[0].startsWith("reorder ")) << host.calls[0].toStdString();
    QList<int> after;
    for (int k = 0; k < bar->thumbCount(); ++k)
        after << bar->sheetIdAt(k);
    QList<int> expected = before;
    expected.move(dragged, dragged - 2);
    EXPECT_EQ(after, expected);
    expectInViewAtSlots(lastId, "after a drag");

    bar->SelectThumb(1);
    expectInViewAtSlots(lastId, "back at the start");
}

TEST_F(thumbBarStrip, AStripFilledBeforeItHasRoomShowsItsThumbnailsOnceItHasIt)
{
    // The window fills the strip when an album opens and gives it its size after.
    constexpr int kSheets = 64;
    open(QStringLiteral("LR"), kSheets - 4);
    bar->resize(bar->width(), 0);
    bar->FillThumbBar(album->sqlArkusze(), 2.0f / 3.0f, false);
    EXPECT_EQ(bar->thumbCount(), kSheets);
    EXPECT_EQ(thumbWidgets(), 0);
    bar->resize(bar->width(), 100);
    QCoreApplication::processEvents();
    expectInViewAtSlots(0, "given its size");
    EXPECT_LT(thumbWidgets(), kSheets / 2);
}
