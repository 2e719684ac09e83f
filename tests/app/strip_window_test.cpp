// The thumbnail strip in the real main window on the demo edition: filled from the open album
// in the spread's proportions and priced from the lab's list, a click runs the sheet change, and
// its insert, delete and drag reach the album's sheets through the window.

#include "app/form_app_zr8.h"
#include "app/side_widgets.h"
#include "document/album.h"
#include "order/album_price.h"
#include "tests/app/window_fixture.h"
#include "tests/support/window_album.h"
#include "workspace/strip/thumb_bar.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>

#include <memory>

using namespace zv;

namespace {

constexpr int kCover = 10;
constexpr int kLastSpread = 21;   // spreads 11..21: eleven pages
constexpr int kPhoto = 300;       // the one object, on sheet 12

// A cover and eleven spreads of the demo photo book, made from the demo edition's first product,
// whose price list runs from 10 to 20 pages: one page more and one less are both allowed.
QString buildAlbum()
{
    test::RenderAlbumBuilder b;
    const QString white = QStringLiteral("SZYK=CC\r\nTyp1=KOLOR\r\nKolorA1=FFFFFF");
    b.sheet({kCover, 0, "CC", white, test::textureOf(0xFFFFFFFF), test::textureOf(0xFFFFFFFF)});
    for (int id = kCover + 1; id <= kLastSpread; ++id)
        b.sheet({id, id - kCover, "LR", white, test::textureOf(0xFFFFFFFF), test::textureOf(0xFFFFFFFF)});
    b.object(test::photoRow(kPhoto, 12, 1, {100, 100, 300, 200}, QStringLiteral("photo.jpg")));
    const QString path = b.finish();
    test::execSql(path, {"insert into PARAMETRY (ID, SEKCJA, PARAMETR, WARTOSC) values (950, 'album', 'szablonid', '1')"});
    return path;
}

struct StripWindowTest : test::MainWindowTest {
    std::unique_ptr<app::TFormAppZR8> window;
    ws::TFrame_ThumbBar *strip = nullptr;

    void SetUp() override
    {
        MainWindowTest::SetUp();
        const QString path = buildAlbum();
        window = std::make_unique<app::TFormAppZR8>();
        ASSERT_NO_FATAL_FAILURE(test::startWindow(*window));
        window->OpenAlbum(path);
        ASSERT_TRUE(window->album().AlbumOpen);
        strip = window->thumbBar();
        ASSERT_NE(strip, nullptr);
        // The strip lays itself out at the size the splitter gives it.
        ASSERT_TRUE(test::waitFor([&] { return strip->height() == window->settings().ThumbBarSize; }));
        QApplication::processEvents();
        dialogs.clear();
    }
    void TearDown() override
    {
        if (window) {
            window->close();
            window.reset();
        }
        MainWindowTest::TearDown();
    }

    doc::Album &album() { return window->album(); }
    // What the album's own transaction sees.
    QVariant scalar(const QString &sql)
    {
        db::Query q(album().IBTransactionAlbum());
        q.setSql(sql);
        q.exec();
        const QVariant v = q.next() ? q.value(q.columnNames().value(0)) : QVariant();
        q.close();
        return v;
    }
    // "ID:KOLEJ" of every sheet in KOLEJ order.
    QStringList sheetOrder()
    {
        db::Query q(album().IBTransactionAlbum());
        q.setSql(QStringLiteral("select ID, KOLEJ from ARKUSZE order by KOLEJ"));
        q.exec();
        QStringList out;
        while (q.next())
            out << QStringLiteral("%1:%2").arg(q.asInt("ID")).arg(q.asInt("KOLEJ"));
        q.close();
        return out;
    }
    static QStringList expectedOrder(const QList<int> &ids)
    {
        QStringList out;
        for (int k = 0; k < ids.size(); ++k)
            out << QStringLiteral("%1:%2").arg(ids[k]).arg(k);
        return out;
    }
    static QList<int> originalIds()
    {
        QList<int> ids;
        for (int id = kCover; id <= kLastSpread; ++id)
            ids << id;
        return ids;
    }
    QList<int> stripIds()
    {
        QList<int> ids;
        for (int k = 0; k < strip->thumbCount(); ++k)
            ids << strip->sheetIdAt(k);
        return ids;
    }
    void send(QWidget *w, QEvent::Type type, QPoint local, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QMouseEvent e(type, QPointF(local), QPointF(w->mapToGlobal(local)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    void click(int index)
    {
        QLabel *t = strip->thumbAt(index);
        send(t, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
        send(t, QEvent::MouseButtonRelease, {5, 5}, Qt::LeftButton, Qt::NoButton);
    }
    // A left-button drag of a thumbnail along the strip, in steps as the mouse reports them.
    void drag(int index, int dx)
    {
        QLabel *t = strip->thumbAt(index);
        const QPoint press(10, 10);
        send(t, QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton);
        // The thumbnail follows the mouse, so each report is one step from the pressed point.
        for (int moved = 0; moved < dx; moved += 25)
            send(t, QEvent::MouseMove, press + QPoint(25, 0), Qt::NoButton, Qt::LeftButton);
        send(t, QEvent::MouseButtonRelease, press, Qt::LeftButton, Qt::NoButton);
    }
};

} // namespace

TEST_F(StripWindowTest, ShowsOneEntryPerSheetInTheSpreadsProportionsAndAClickChangesTheSheet)
{
    EXPECT_EQ(strip->objectName(), "ThumbBar");
    EXPECT_EQ(strip->parentWidget(), static_cast<QWidget *>(window->thumbSplitter()));
    EXPECT_EQ(window->findChild<QWidget *>("Panel1")->findChild<ws::TFrame_ThumbBar *>("ThumbBar"), strip);
    EXPECT_EQ(window->thumbSplitter()->orientation(), Qt::Vertical);
    ASSERT_EQ(strip->thumbCount(), kLastSpread - kCover + 1);
    EXPECT_EQ(stripIds(), originalIds());
    EXPECT_TRUE(strip->coverFirst());
    EXPECT_EQ(strip->labelAt(1)->text(), "1");
    EXPECT_EQ(strip->labelAt(11)->text(), "11");
    EXPECT_EQ(strip->currentIndex(), 0);
    // A spread of 2362 x 787: the thumbnails are about three times as wide as they are high.
    const ws::ThumbSizes &s = strip->sizes();
    ASSERT_GT(s.ThumbHeight, 0);
    const float aspect = window->GenArkusz().Spread()->Aspect;
    EXPECT_NEAR(float(s.ThumbWidth) / float(s.ThumbWidth + s.ThumbHeight), aspect, 0.01);
    EXPECT_EQ(s.ThumbHeight, window->settings().ThumbBarSize - (2 * strip->metrics().Margin + 4));
    // The lab's price list of the album's product: 10 to 20 pages.
    ASSERT_EQ(strip->PriceList().lines().size(), 11);
    EXPECT_EQ(strip->PriceList().lines().first().first, "10");

    // Cover first; the click on the second spread runs the sheet change: its objects and its
    // geometry are loaded and the strip marks it.
    EXPECT_EQ(album().currentSheetId(), kCover);
    EXPECT_TRUE(window->GenArkusz().CurrentIsCover());
    EXPECT_EQ(album().sqlObiekty().recordCount(), 0);
    click(2);
    EXPECT_EQ(album().currentSheetId(), 12);
    EXPECT_EQ(album().sqlObiekty().recordCount(), 1);
    EXPECT_FALSE(window->GenArkusz().CurrentIsCover());
    EXPECT_EQ(strip->currentIndex(), 2);
    // The selection frame stands around it in the selection colour of the demo lab's skin.
    QApplication::processEvents();
    const QRect frame = strip->selectionFrame()->geometry();
    EXPECT_TRUE(strip->selectionFrame()->isVisible());
    EXPECT_TRUE(frame.contains(strip->thumbAt(2)->geometry()));
    EXPECT_EQ(strip->grab().toImage().pixel(frame.left() + 1, frame.center().y()), qRgb(0x3B, 0x73, 0xB9));
    // A sheet change made elsewhere (the page keys) moves the mark as well.
    album().sqlArkusze().locate(QStringLiteral("ID"), 15);
    EXPECT_EQ(strip->currentIndex(), 5);

    // Closing the album empties the strip and shuts a top strip.
    window->CloseAlbum();
    EXPECT_EQ(strip->thumbCount(), 0);
    EXPECT_FALSE(strip->selectionFrame()->isVisible());
    EXPECT_EQ(window->thumbSplitter()->sizes().value(0), 0);
}

TEST_F(StripWindowTest, InsertAndDeleteThroughTheStripRenumberTheSheets)
{
    // Insert before the second spread: the new sheet takes KOLEJ 2 and is current.
    strip->pressThumb(2);
    strip->popmenuMiniaturaPopup();
    ASSERT_TRUE(strip->aSheetIns->isEnabled());
    strip->aSheetIns->trigger();
    const int added = album().currentSheetId();
    ASSERT_FALSE(originalIds().contains(added));
    QList<int> ids = originalIds();
    ids.insert(2, added);
    EXPECT_EQ(sheetOrder(), expectedOrder(ids));
    EXPECT_EQ(stripIds(), ids);
    EXPECT_EQ(strip->currentIndex(), 2);
    // Twelve pages, priced from the lab's list and committed.
    EXPECT_EQ(scalar("select TEKST from KALKULATOR order by ID").toString(), "12");
    EXPECT_FALSE(album().Modified);

    // Delete asks first: No keeps every sheet.
    answer = ws::DialogService::Answer::No;
    strip->pressThumb(4);
    strip->popmenuMiniaturaPopup();
    ASSERT_TRUE(strip->aSheetDel->isEnabled());
    strip->aSheetDel->trigger();
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs[0].kind, ws::DialogService::Request::Kind::Question);
    EXPECT_EQ(sheetOrder(), expectedOrder(ids));
    EXPECT_EQ(strip->thumbCount(), ids.size());

    // Yes deletes the pressed sheet (13) and closes the gap.
    answer = ws::DialogService::Answer::Yes;
    strip->pressThumb(4);
    strip->aSheetDel->trigger();
    ids.removeAll(13);
    EXPECT_EQ(sheetOrder(), expectedOrder(ids));
    EXPECT_EQ(stripIds(), ids);
    EXPECT_EQ(scalar("select count(*) from ARKUSZEBIN where ARKUSZID = 13").toInt(), 0);
    EXPECT_EQ(scalar("select TEKST from KALKULATOR order by ID").toString(), "11");
}

TEST_F(StripWindowTest, DraggedThumbnailReordersTheSheetsAndUndoRefillsTheStrip)
{
    drag(1, strip->sizes().pitch() + 10);   // one place on
    QList<int> moved = originalIds();
    moved.swapItemsAt(1, 2);
    EXPECT_EQ(stripIds(), moved);
    EXPECT_EQ(sheetOrder(), expectedOrder(moved));
    EXPECT_TRUE(album().SheetOrderChanged);

    ASSERT_TRUE(window->action("aUndo")->isEnabled());
    window->action("aUndo")->trigger();
    EXPECT_EQ(sheetOrder(), expectedOrder(originalIds()));
    EXPECT_EQ(stripIds(), originalIds());
}

TEST_F(StripWindowTest, TheStripsSideMenuTurnsTheSplitterAndARefillKeepsTheSide)
{
    strip->aThumbBarOnLeft->trigger();
    EXPECT_TRUE(window->settings().ThumbBarLeft);
    EXPECT_EQ(window->thumbSplitter()->orientation(), Qt::Horizontal);
    ASSERT_TRUE(test::waitFor([&] { return strip->width() == window->settings().ThumbBarSize; }));
    EXPECT_TRUE(strip->onLeft());

    // An insert refills the strip on the side in force.
    strip->pressThumb(3);
    strip->aSheetIns->trigger();
    EXPECT_EQ(strip->thumbCount(), kLastSpread - kCover + 2);
    EXPECT_TRUE(strip->onLeft());
    EXPECT_TRUE(strip->aThumbBarOnLeft->isChecked());
    EXPECT_EQ(strip->sizes().ThumbWidth, window->settings().ThumbBarSize - (2 * strip->metrics().Margin + 4));
}

// The default top strip of 80 pixels, moved to the left and back, is 80 pixels again.
TEST_F(StripWindowTest, AChangeOfSideAndBackKeepsTheStripsSize)
{
    ASSERT_FALSE(window->settings().ThumbBarLeft);
    const int size = window->settings().ThumbBarSize;
    EXPECT_EQ(size, 80);
    const int thumbHeight = strip->sizes().ThumbHeight;
    strip->aThumbBarOnLeft->trigger();
    ASSERT_TRUE(test::waitFor([&] { return strip->width() == window->settings().ThumbBarSize; }));
    strip->aThumbBarOnTop->trigger();
    ASSERT_TRUE(test::waitFor([&] { return strip->height() == window->settings().ThumbBarSize; }));
    EXPECT_EQ(window->settings().ThumbBarSize, size);
    EXPECT_EQ(strip->sizes().ThumbHeight, thumbHeight);
    strip->aThumbBarOnTop->trigger(); // the side in force again
    EXPECT_EQ(window->settings().ThumbBarSize, size);
}
