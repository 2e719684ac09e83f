// The photo editor on the docked OpenGL canvas over the demo album's photos (xvfb-run): crops
// made with the mouse and stored on OK as one undo step, the frame reshaped after a side drag,
// Cancel and the close box, the colour filter baked in only when it changed the photo, and a
// turned photo reloaded from its file.
#include "app/canvas_dock.h"
#include "app/form_app_zr8.h"
#include "document/album.h"
#include "document/object_operations.h"
#include "document/params_text.h"
#include "editors/crop_math.h"
#include "editors/form_color_filter.h"
#include "editors/form_effects.h"
#include "editors/form_obj_photo.h"
#include "platform/imaging/codec.h"
#include "tests/app/window_fixture.h"
#include "workspace/canvas/canvas_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace zv;

namespace {

struct PhotoEditorTest : test::GlWindowTest {
    // The photos of the first spread, left to right: a landscape and a portrait.
    int landscape = 0;
    int portrait = 0;

    void SetUp() override
    {
        MainWindowTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(showGlWindow());
        window->OpenAlbum(demoAlbum());
        ASSERT_TRUE(window->album().AlbumOpen);
        const int sheet = value("select ID from ARKUSZE where KOLEJ = 1").toInt();
        ASSERT_TRUE(album().sqlArkusze().locate(QStringLiteral("ID"), sheet));
        ASSERT_TRUE(test::waitFor([&] { return cw().workSpace().width() > 100; }));
        db::Query q(album().IBTransactionAlbum());
        q.setSql(QStringLiteral("select ID from OBIEKTY where ARKUSZ_ID = :s and TYP = 'FOTKA' order by POZX"));
        q.bind(QStringLiteral("s"), sheet);
        q.exec();
        QList<int> ids;
        while (q.next())
            ids << q.value(QStringLiteral("ID")).toInt();
        q.close();
        ASSERT_EQ(ids.size(), 2);
        landscape = ids[0];
        portrait = ids[1];
        dialogs.clear();
    }

    doc::TObj &rec(int id)
    {
        doc::TObj *o = cw().editor().FindSceneObject(id);
        EXPECT_NE(o, nullptr) << id;
        static doc::TObj none;
        return o ? *o : none;
    }

    // One value of the album's own transaction.
    QVariant value(const QString &sql, int id = 0)
    {
        db::Query q(album().IBTransactionAlbum());
        q.setSql(sql);
        if (sql.contains(QStringLiteral(":id")))
            q.bind(QStringLiteral("id"), id);
        q.exec();
        QVariant v;
        if (q.next())
            v = q.value(q.columnNames().value(0));
        q.close();
        return v;
    }
    QString param(int id, const char *key)
    {
        return doc::ParamsText(value(QStringLiteral("select PARAMS from OBIEKTY where ID = :id"), id).toString())
            .value(QString::fromLatin1(key));
    }
    QByteArray blob(int id, const char *column)
    {
        return value(QStringLiteral("select %1 from OBIEKTYBIN where OBIEKTID = :id").arg(QLatin1String(column)), id)
            .toByteArray();
    }
    QRect frame(int id)
    {
        const auto v = [&](const char *c) {
            return value(QStringLiteral("select %1 from OBIEKTY where ID = :id").arg(QLatin1String(c)), id).toInt();
        };
        return {v("POZX"), v("POZY"), v("SZER"), v("WYS")};
    }

    // Selects the photo on the focused canvas and runs "Edit photo"; drive runs in the editor's
    // own loop and must close it (an editor left open is cancelled and fails the test).
    void edit(int id, const std::function<void(ed::TForm_ObjPhoto &)> &drive)
    {
        cw().editor().SelectObjectById(id, true);
        ASSERT_TRUE(test::waitFor([&] {
            QApplication::setActiveWindow(window.get());
            cw().workSpace().setFocus();
            return cw().workSpace().hasFocus();
        }));
        window->UpdateActions();
        QAction *a = window->action(QStringLiteral("aPhotoEdit"));
        ASSERT_TRUE(a->isEnabled());
        bool ran = false;
        QTimer::singleShot(0, [&] {
            auto *d = qobject_cast<ed::TForm_ObjPhoto *>(QApplication::activeModalWidget());
            if (!d) {
                ADD_FAILURE() << "no photo editor";
                if (QWidget *w = QApplication::activeModalWidget())
                    w->close();
                return;
            }
            ran = true;
            drive(*d);
            if (d->isVisible()) {
                ADD_FAILURE() << "the editor was left open";
                d->action(QStringLiteral("aCancel"))->trigger();
            }
        });
        a->trigger();
        EXPECT_TRUE(ran);
    }

    static void mouse(QWidget *w, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
    {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    // A handle pressed at its centre and dragged by the offset.
    static void dragHandle(ed::TForm_ObjPhoto &d, int number, QPoint by)
    {
        QWidget *h = d.handle(number);
        const QPoint c(h->width() / 2, h->height() / 2);
        mouse(h, QEvent::MouseButtonPress, c, Qt::LeftButton);
        mouse(h, QEvent::MouseMove, c + by, Qt::LeftButton);
        mouse(h, QEvent::MouseButtonRelease, c + by, Qt::NoButton);
    }
    // The crop taken at a point of the view and moved by the offset.
    static void dragCrop(ed::TForm_ObjPhoto &d, QPoint from, QPoint by)
    {
        QWidget *v = d.view();
        mouse(v, QEvent::MouseMove, from, Qt::NoButton);
        mouse(v, QEvent::MouseButtonPress, from, Qt::LeftButton);
        mouse(v, QEvent::MouseMove, from + by, Qt::LeftButton);
        mouse(v, QEvent::MouseButtonRelease, from + by, Qt::NoButton);
    }
    // What OK must store for the editor's crop.
    static QString kadrOf(ed::TForm_ObjPhoto &d, const doc::TObj &obj)
    {
        const int w = obj.PARAMS.value(QStringLiteral("FotoSzer")).toInt();
        const int h = obj.PARAMS.value(QStringLiteral("FotoWys")).toInt();
        const float sx = float(d.viewSize().width()) / float(w), sy = float(d.viewSize().height()) / float(h);
        const doc::Rect k = ed::crop::PhotoKadrFromCrop(d.cropView(), sx, sy, QSize(w, h));
        return doc::RectToText(k.X, k.Y, k.Width, k.Height);
    }
    // Runs the colour filter from the editor with the filter of that row chosen and OK.
    static void colourFilter(ed::TForm_ObjPhoto &d, int row)
    {
        bool shown = false;
        QTimer::singleShot(0, [&] {
            ed::TForm_ColorFilter &f = ed::Form_ColorFilter();
            shown = f.isVisible();
            f.list()->setCurrentCell(row, 1);
            f.aOKExecute();
        });
        d.action(QStringLiteral("aColorFilter"))->trigger();
        EXPECT_TRUE(shown);
    }
    void undo() { window->action(QStringLiteral("aUndo"))->trigger(); }
};

} // namespace

TEST_F(PhotoEditorTest, ACornerDragAndAMoveByMouseAreStoredOnOkAndUndoTakesThemBack)
{
    const QString kadrBefore = param(landscape, "Kadr");
    const QRect frameBefore = frame(landscape);
    const QByteArray fullBefore = blob(landscape, "FULLBIN");
    const QByteArray textureBefore = blob(landscape, "TEXTURA");
    const int dpiBefore = rec(landscape).Dpi;
    QString expected;
    edit(landscape, [&](ed::TForm_ObjPhoto &d) {
        const ed::crop::PhotoCrop start = d.cropView();
        // The whole landscape photo is the crop of the demo album.
        EXPECT_EQ(kadrOf(d, rec(landscape)), kadrBefore);
        const float ratio = d.frameRatio();
        dragHandle(d, 5, {-160, -120});
        const ed::crop::PhotoCrop small = d.cropView();
        EXPECT_EQ(small.X, start.X);
        EXPECT_EQ(small.Y, start.Y);
        EXPECT_LT(small.Width, start.Width - 100);
        EXPECT_NEAR(small.Width / (small.Width + small.Height), ratio, 1e-5);
        EXPECT_FALSE(d.proportionsChanged());
        dragCrop(d, {int(small.X + 20), int(small.Y + 20)}, {60, 45});
        EXPECT_EQ(d.cropView().X, small.X + 60);
        EXPECT_EQ(d.cropView().Y, small.Y + 45);
        EXPECT_TRUE(d.modified());
        expected = kadrOf(d, rec(landscape));
        d.action(QStringLiteral("aOK"))->trigger();
    });
    EXPECT_NE(expected, kadrBefore);
    EXPECT_EQ(param(landscape, "Kadr"), expected);
    EXPECT_EQ(rec(landscape).PARAMS.value(QStringLiteral("Kadr")), expected);
    // Fewer of the photo's pixels over the same frame: the canvas knows the print gets coarser.
    EXPECT_LT(rec(landscape).Dpi, dpiBefore);
    // Moving and corner drags leave the frame alone; no tool ran, so the photo is not re-encoded.
    EXPECT_EQ(frame(landscape), frameBefore);
    EXPECT_EQ(blob(landscape, "FULLBIN"), fullBefore);
    EXPECT_NE(blob(landscape, "TEXTURA"), textureBefore);
    EXPECT_TRUE(album().Modified);
    undo();
    EXPECT_EQ(param(landscape, "Kadr"), kadrBefore);
    EXPECT_EQ(blob(landscape, "TEXTURA"), textureBefore);
}

TEST_F(PhotoEditorTest, ASideDragReshapesTheFrameAboutItsCentreOnOk)
{
    const QRect before = frame(portrait);
    QString expected;
    edit(portrait, [&](ed::TForm_ObjPhoto &d) {
        dragHandle(d, 6, {0, -150});
        EXPECT_TRUE(d.proportionsChanged());
        expected = kadrOf(d, rec(portrait));
        d.action(QStringLiteral("aOK"))->trigger();
    });
    EXPECT_EQ(param(portrait, "Kadr"), expected);
    const QRect after = frame(portrait);
    const doc::Rect k = doc::TextToRect(expected);
    EXPECT_NEAR(after.width() + after.height(), before.width() + before.height(), 1);
    EXPECT_NEAR(after.center().x(), before.center().x(), 1);
    EXPECT_NEAR(after.center().y(), before.center().y(), 1);
    EXPECT_NEAR(double(after.width()) / (after.width() + after.height()), double(k.Width) / (k.Width + k.Height), 0.002);
    EXPECT_GT(double(after.width()) / after.height(), double(before.width()) / before.height());
}

TEST_F(PhotoEditorTest, CancelAfterAColourFilterStoresNothingAndTheCloseBoxAsksFirst)
{
    const QString kadr = param(landscape, "Kadr");
    const QByteArray full = blob(landscape, "FULLBIN");
    const QByteArray view = blob(landscape, "VIEWBIN");
    edit(landscape, [&](ed::TForm_ObjPhoto &d) {
        colourFilter(d, 1); // black and white
        EXPECT_TRUE(d.fullImageChanged());
        const QRgb p = d.fullImage().pixel(700, 500);
        EXPECT_EQ(qRed(p), qBlue(p));
        dragHandle(d, 1, {40, 30});
        d.action(QStringLiteral("aCancel"))->trigger();
    });
    EXPECT_EQ(blob(landscape, "FULLBIN"), full);
    EXPECT_EQ(param(landscape, "Kadr"), kadr);
    EXPECT_FALSE(album().Modified);

    edit(landscape, [&](ed::TForm_ObjPhoto &d) {
        // Each showing starts from the stored photo again.
        EXPECT_TRUE(d.fullImage().isNull());
        colourFilter(d, 1);
        answer = ws::DialogService::Answer::Cancel;
        d.close();
        EXPECT_TRUE(d.isVisible());
        ASSERT_EQ(dialogs.size(), 1);
        EXPECT_EQ(dialogs[0].kind, ws::DialogService::Request::Kind::Question);
        EXPECT_EQ(dialogs[0].text, "The photo has been changed. Do you want to save the changes?");
        answer = ws::DialogService::Answer::Yes;
        d.close();
        EXPECT_FALSE(d.isVisible());
    });
    // Yes stored the filtered photo and its view.
    const QByteArray stored = blob(landscape, "FULLBIN");
    EXPECT_NE(stored, full);
    EXPECT_NE(blob(landscape, "VIEWBIN"), view);
    const QImage grey = imaging::decodeImage(stored);
    EXPECT_EQ(grey.size(), QSize(2000, 1500));
    const QRgb p = grey.pixel(700, 500);
    EXPECT_NEAR(qRed(p), qBlue(p), 3);
    undo();
    EXPECT_EQ(blob(landscape, "FULLBIN"), full);
}

TEST_F(PhotoEditorTest, AToolClosedWithOkButNoChangeLeavesTheStoredPhoto)
{
    const QByteArray full = blob(portrait, "FULLBIN");
    const QByteArray view = blob(portrait, "VIEWBIN");
    edit(portrait, [&](ed::TForm_ObjPhoto &d) {
        colourFilter(d, 0); // no filter
        EXPECT_TRUE(d.modified());
        EXPECT_FALSE(d.fullImageChanged());
        // The effects closed with OK before any effect was chosen. The dialog keeps its values
        // from its last use (another test's, in this program): Reset gives the neutral ones.
        bool shown = false;
        QTimer::singleShot(0, [&] {
            ed::TForm_Effects &f = ed::Form_Effects();
            shown = f.isVisible();
            f.aResetExecute();
            f.aOKExecute();
        });
        d.action(QStringLiteral("aEffects"))->trigger();
        EXPECT_TRUE(shown);
        EXPECT_FALSE(d.fullImageChanged());
        d.action(QStringLiteral("aOK"))->trigger();
    });
    EXPECT_EQ(blob(portrait, "FULLBIN"), full);
    EXPECT_EQ(blob(portrait, "VIEWBIN"), view);
}

TEST_F(PhotoEditorTest, ATurnedPhotoIsReloadedTurnedAndAFileOfAnotherSizeIsRefused)
{
    // The demo album's source files stayed with its maker; the stored photo stands in for one.
    const QString folder = test::newTempFolder("photos");
    const QString file = folder + QStringLiteral("Meadow.jpg");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(blob(landscape, "FULLBIN"));
    }
    rec(landscape).PLIK = file;
    window->RotateFlipObject(rec(landscape), QStringLiteral("PRAWO"));
    ASSERT_EQ(param(landscape, doc::kOrientationKey), "PRAWO");
    ASSERT_EQ(param(landscape, "FotoSzer"), "1500");
    const QImage turned = doc::ApplyOrientation(imaging::loadImageFile(file), QStringLiteral("PRAWO"));
    edit(landscape, [&](ed::TForm_ObjPhoto &d) {
        ASSERT_TRUE(d.action(QStringLiteral("aReloadFromFile"))->isEnabled());
        const ed::crop::PhotoCrop crop = d.cropView();
        d.action(QStringLiteral("aReloadFromFile"))->trigger();
        EXPECT_TRUE(dialogs.isEmpty());
        EXPECT_EQ(d.fullImage().size(), QSize(1500, 2000));
        EXPECT_EQ(d.fullImage(), imaging::toPremultiplied(turned));
        EXPECT_EQ(d.cropView(), crop); // the crop stays
        d.action(QStringLiteral("aOK"))->trigger();
    });
    const QImage stored = imaging::decodeImage(blob(landscape, "FULLBIN"));
    EXPECT_EQ(stored.size(), QSize(1500, 2000));

    // The file edited elsewhere since: another size, even turned the same way.
    const QString other = folder + QStringLiteral("Meadow-edited.jpg");
    ASSERT_TRUE(QImage(640, 480, QImage::Format_RGB32).save(other, "JPEG"));
    rec(landscape).PLIK = other;
    dialogs.clear();
    edit(landscape, [&](ed::TForm_ObjPhoto &d) {
        d.action(QStringLiteral("aReloadFromFile"))->trigger();
        ASSERT_EQ(dialogs.size(), 1);
        EXPECT_EQ(dialogs[0].kind, ws::DialogService::Request::Kind::Warning);
        EXPECT_TRUE(dialogs[0].text.contains(other)) << dialogs[0].text.toStdString();
        EXPECT_TRUE(d.fullImage().isNull());
        EXPECT_FALSE(d.modified());
        d.action(QStringLiteral("aCancel"))->trigger();
    });
}

TEST_F(PhotoEditorTest, AMaterialWindowKeepsItsProportionsAndOpeningLeavesThePointer)
{
    rec(portrait).TYP = QStringLiteral("XFOTKA");
    const QPoint pointer = window->mapToGlobal(QPoint(300, 300));
    QCursor::setPos(pointer);
    ZV_WAIT_TRUE(QCursor::pos() == pointer, 5000);
    bool ran = false;
    QTimer::singleShot(0, [&] {
        auto *d = qobject_cast<ed::TForm_ObjPhoto *>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        ran = true;
        for (int n = 1; n <= 8; ++n)
            EXPECT_EQ(d->handle(n)->isVisible(), n % 2 == 1) << n;
        for (const char *a : {"aFrameRatio1x1", "aFrameRatio4x3", "aFrameRatio3x4", "aFrameRatioMax"})
            EXPECT_FALSE(d->action(QString::fromLatin1(a))->isEnabled()) << a;
        auto *timer = d->findChild<QTimer *>(QStringLiteral("Timer1"));
        ASSERT_NE(timer, nullptr);
        EXPECT_TRUE(test::waitFor([&] { return !timer->isActive(); }));
        EXPECT_EQ(QCursor::pos(), pointer);
        d->action(QStringLiteral("aCancel"))->trigger();
    });
    window->canvasDock()->windowEditors().EditPhoto(rec(portrait));
    EXPECT_TRUE(ran);
}
