// The object dialogs on the docked OpenGL canvas over a real album (xvfb-run): the opacity, shadow
// and photo frame dialogs and the text editor preview each change on the canvas record, store the
// row on OK (also right after a change still waiting for its timer) as one undo step, and put the
// object back on Cancel and on the window's close button.
#include "app/canvas_dock.h"
#include "app/form_app_zr8.h"
#include "document/album.h"
#include "document/params_text.h"
#include "editors/form_color.h"
#include "editors/form_obj_text.h"
#include "editors/form_opacity.h"
#include "editors/form_photo_frame.h"
#include "editors/form_shadow.h"
#include "tests/app/window_fixture.h"
#include "tests/support/window_album.h"
#include "workspace/canvas/canvas_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QLabel>
#include <QToolButton>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace zv;

namespace {

struct ObjectDialogsTest : test::GlWindowTest {

    // One spread: a framed photo with a shadow (200), a plain photo (201), a text (202), a photo
    // with a picture frame and a mask (203), a clipart whose shadow lies beyond the bars (204) and
    // a text marked "NoShadow" (205).
    static QString buildAlbum()
    {
        using test::ObjectRow;
        test::RenderAlbumBuilder b;
        b.sheet(test::whiteSpreadRow(11, 1));
        b.object(test::framedPhotoRow(200, 11, 1, {100, 100, 600, 400}));
        const ObjectRow plain = test::photoRow(201, 11, 2, {1400, 100, 600, 400});
        b.object(plain);
        const ObjectRow text = test::textRow(202, 11, 3, {100, 600, 500, 100}, QStringLiteral("Font=Tahoma;12;0\r\nAlign=CC"));
        b.object(text);
        ObjectRow pictured = plain;
        pictured.id = 203;
        pictured.kolej = 4;
        pictured.x = 1400, pictured.y = 500, pictured.w = 300, pictured.h = 200;
        pictured.params = QStringLiteral("FotoSzer=30\r\nFotoWys=20\r\nKadr=0;0;30;20\r\nRamka=/frames/wood.png\r\n"
                                         "Maska=/masks/oval.png");
        b.object(pictured);
        b.object(test::clipartRow(204, 11, 5, {800, 100, 200, 200},
                                  QStringLiteral("PngSzer=100\r\nPngWys=100\r\nCien=FF000080;80;60;-60")));
        ObjectRow quiet = text;
        quiet.id = 205;
        quiet.kolej = 6;
        quiet.x = 1900, quiet.y = 600, quiet.w = 300, quiet.h = 100;
        quiet.params = QStringLiteral("Font=Tahoma;12;0\r\nCien=NoShadow");
        b.object(quiet);
        return b.finish();
    }

    void SetUp() override
    {
        MainWindowTest::SetUp();
        const QString path = buildAlbum();
        ASSERT_NO_FATAL_FAILURE(showGlWindow());
        window->OpenAlbum(path);
        ASSERT_TRUE(window->album().AlbumOpen);
        album().sqlArkusze().locate(QStringLiteral("ID"), 11);
        ASSERT_TRUE(test::waitFor([&] { return cw().workSpace().width() > 100; }));
        dialogs.clear();
    }

    doc::TObj &rec(int id)
    {
        doc::TObj *o = ed().FindSceneObject(id);
        EXPECT_NE(o, nullptr) << id;
        static doc::TObj none;
        return o ? *o : none;
    }

    // Selects the object on the focused canvas and runs the main window's action; drive runs in
    // the dialog's own loop and must close it (a dialog left open is cancelled and fails the test).
    template <class Dialog>
    void run(int id, const char *action, const std::function<void(Dialog &)> &drive)
    {
        ed().SelectObjectById(id, true);
        ASSERT_TRUE(test::waitFor([&] {
            QApplication::setActiveWindow(window.get());
            cw().workSpace().setFocus();
            return cw().workSpace().hasFocus();
        }));
        window->UpdateActions();
        ASSERT_TRUE(window->action(QString::fromLatin1(action))->isEnabled()) << action;
        bool ran = false;
        QTimer::singleShot(0, [&] {
            auto *d = qobject_cast<Dialog *>(QApplication::activeModalWidget());
            if (!d) {
                ADD_FAILURE() << "no dialog";
                if (QWidget *w = QApplication::activeModalWidget())
                    w->close();
                return;
            }
            ran = true;
            drive(*d);
            if (d->isVisible()) {
                ADD_FAILURE() << "the dialog was left open";
                d->reject();
            }
        });
        window->action(QString::fromLatin1(action))->trigger();
        EXPECT_TRUE(ran);
    }

    // What the album's own transaction sees.
    QVariant column(int id, const char *sql)
    {
        db::Query q(album().IBTransactionAlbum());
        q.setSql(QString::fromLatin1(sql));
        q.bind(QStringLiteral("id"), id);
        q.exec();
        QVariant v;
        if (q.next())
            v = q.asString(q.columnNames().value(0));
        q.close();
        return v;
    }
    int krycieOf(int id) { return column(id, "select KRYCIE from OBIEKTY where ID = :id").toInt(); }
    QString trescOf(int id) { return column(id, "select TRESC from OBIEKTYBIN where OBIEKTID = :id").toString(); }
    void undo() { window->action(QStringLiteral("aUndo"))->trigger(); }
    // On its indicator: a radio button takes only clicks on its indicator and its text.
    static void clickRadio(QRadioButton *b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2)); }
    static bool waitTimer(ed::ObjectDialog &d)
    {
        return test::waitFor([&] { return !d.debounceTimer().isActive(); });
    }
};

} // namespace

TEST_F(ObjectDialogsTest, OpacityPreviewsStoresTheLastMoveOnOkAndUndoTakesItBack)
{
    const quint32 textureBefore = rec(200).Texture;
    run<ed::TForm_Opacity>(200, "aOpacity", [&](ed::TForm_Opacity &d) {
        EXPECT_EQ(d.slider()->value(), 100);
        d.slider()->setValue(40);
        EXPECT_EQ(d.valueLabel()->text(), "40");
        ASSERT_TRUE(waitTimer(d));
        // The preview: the canvas record and its texture, nothing stored yet.
        EXPECT_EQ(rec(200).KRYCIE, 40);
        EXPECT_NE(rec(200).Texture, textureBefore);
        EXPECT_NE(rec(200).ShadowTexture, 0u); // the shadow fades with it
        EXPECT_EQ(krycieOf(200), 100);
        // A move right before OK is not lost.
        d.slider()->setValue(30);
        ASSERT_TRUE(d.debounceTimer().isActive());
        d.accept();
    });
    EXPECT_EQ(krycieOf(200), 30);
    EXPECT_EQ(rec(200).KRYCIE, 30);
    EXPECT_TRUE(album().Modified);
    undo();
    EXPECT_EQ(krycieOf(200), 100);
}

TEST_F(ObjectDialogsTest, OpacityCancelAndTheCloseButtonRestoreTheCanvas)
{
    const struct {
        const char *how;
        std::function<void(QDialog &)> close;
    } rows[] = {{"Cancel", [](QDialog &d) { d.reject(); }}, {"close button", [](QDialog &d) { d.close(); }}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.how);
        run<ed::TForm_Opacity>(201, "aOpacity", [&](ed::TForm_Opacity &d) {
            d.slider()->setValue(20);
            ASSERT_TRUE(waitTimer(d));
            EXPECT_EQ(rec(201).KRYCIE, 20);
            r.close(d);
        });
        EXPECT_EQ(rec(201).KRYCIE, 100);
        // An object without a shadow got none from the dialog.
        EXPECT_EQ(rec(201).ShadowTexture, 0u);
        EXPECT_EQ(krycieOf(201), 100);
    }
    EXPECT_FALSE(album().Modified);
}

TEST_F(ObjectDialogsTest, TheShadowDialogClampsOnLoadAndTheCloseButtonTakesItBack)
{
    run<ed::TForm_Shadow>(204, "aShadow", [&](ed::TForm_Shadow &d) {
        EXPECT_EQ(d.blurBar()->value(), 50);
        EXPECT_EQ(d.dxBar()->value(), 50);
        EXPECT_EQ(d.dyBar()->value(), -50);
        // The bars and Cien agree as soon as the dialog opens.
        EXPECT_EQ(rec(204).PARAMS.value("Cien"), "FF000080;50;50;-50");
        // Dragging the grey square by 2 pixels to the left takes 10 off the x offset.
        QFrame *square = d.shadowSquare();
        EXPECT_EQ(square->pos(), QPoint(42, 6));
        QTest::mousePress(square, Qt::LeftButton, {}, QPoint(10, 10));
        QMouseEvent move(QEvent::MouseMove, QPointF(8, 10), square->mapToGlobal(QPointF(8, 10)), Qt::NoButton,
                         Qt::LeftButton, {});
        QApplication::sendEvent(square, &move);
        EXPECT_EQ(d.dxBar()->value(), 40);
        ASSERT_TRUE(waitTimer(d));
        EXPECT_EQ(rec(204).PARAMS.value("Cien"), "FF000080;50;40;-50");
        d.close();
    });
    EXPECT_EQ(rec(204).PARAMS.value("Cien"), "FF000080;80;60;-60");
    EXPECT_EQ(paramsOf(204, "Cien"), "FF000080;80;60;-60");
    EXPECT_FALSE(album().Modified);
}

TEST_F(ObjectDialogsTest, TheShadowDialogStoresOnOkRightAfterAMoveAndUndoRestores)
{
    run<ed::TForm_Shadow>(200, "aShadow", [&](ed::TForm_Shadow &d) {
        EXPECT_EQ(d.blurBar()->value(), 10);
        d.blurBar()->setValue(3);
        d.accept();
    });
    EXPECT_EQ(paramsOf(200, "Cien"), "000000FF;3;5;5");
    EXPECT_NE(rec(200).ShadowTexture, 0u);
    undo();
    EXPECT_EQ(paramsOf(200, "Cien"), "000000FF;10;5;5");

    // An object without a shadow: the default one is shown at once and goes again on Cancel.
    run<ed::TForm_Shadow>(201, "aShadow", [&](ed::TForm_Shadow &d) {
        EXPECT_EQ(rec(201).PARAMS.value("Cien"), "00000099;10;10;10");
        EXPECT_NE(rec(201).ShadowTexture, 0u);
        d.reject();
    });
    EXPECT_EQ(rec(201).PARAMS.value("Cien"), QString());
    EXPECT_EQ(rec(201).ShadowTexture, 0u);
}

TEST_F(ObjectDialogsTest, ShadowFilesAreSavedOpenedAndCancelRestores)
{
    const QString file = dataDir + "soft.shadow";
    run<ed::TForm_Shadow>(200, "aShadow", [&](ed::TForm_Shadow &d) {
        d.dxBar()->setValue(-7);
        ASSERT_TRUE(waitTimer(d));
        openFileAnswer = file;
        d.aSaveExecute();
        d.reject();
    });
    EXPECT_EQ(test::readFile(file), "Color=000000FF\r\nBlur=10\r\nDX=-7\r\nDY=5\r\n");
    EXPECT_EQ(rec(200).PARAMS.value("Cien"), "000000FF;10;5;5");

    run<ed::TForm_Shadow>(201, "aShadow", [&](ed::TForm_Shadow &d) {
        d.aOpenExecute();
        EXPECT_EQ(d.dxBar()->value(), -7);
        EXPECT_EQ(rec(201).PARAMS.value("Cien"), "000000FF;10;-7;5");
        d.reject();
    });
    EXPECT_EQ(rec(201).PARAMS.value("Cien"), QString());
    EXPECT_EQ(paramsOf(201, "Cien"), QString());

    // Delete on an object without a shadow leaves Cien empty and stores the row.
    run<ed::TForm_Shadow>(201, "aShadow", [&](ed::TForm_Shadow &d) { d.aDeleteExecute(); });
    EXPECT_EQ(paramsOf(201, "Cien"), QString());
    EXPECT_EQ(rec(201).ShadowTexture, 0u);
    EXPECT_TRUE(album().Modified);
}

TEST_F(ObjectDialogsTest, TheFrameDialogReplacesAPictureFrameAndMaskAndCancelBringsThemBack)
{
    run<ed::TForm_PhotoFrame>(203, "aPhotoFrame", [&](ed::TForm_PhotoFrame &d) {
        EXPECT_FALSE(d.rectangle()->isChecked());
        EXPECT_FALSE(d.ellipse()->isChecked());
        const QList<QWidget *> shapeControls{d.widthBar(), d.gradient(), d.saveButton(), d.okButton(), d.color1()};
        for (QWidget *w : shapeControls)
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        clickRadio(d.rectangle());
        EXPECT_TRUE(d.okButton()->isEnabled());
        EXPECT_EQ(rec(203).PARAMS.value("Ramka"), "Standard:Rectangle;10;FFFFFFFF;;0");
        EXPECT_EQ(rec(203).PARAMS.value("Maska"), QString());
        EXPECT_EQ(paramsOf(203, "Ramka"), "/frames/wood.png");
        d.reject();
    });
    EXPECT_EQ(rec(203).PARAMS.value("Ramka"), "/frames/wood.png");
    EXPECT_EQ(rec(203).PARAMS.value("Maska"), "/masks/oval.png");
    EXPECT_FALSE(album().Modified);
}

TEST_F(ObjectDialogsTest, TheFrameDialogStoresTheLastWidthOnOkAndSavesWithoutAGradient)
{
    const QString file = dataDir + "plain.frame";
    run<ed::TForm_PhotoFrame>(200, "aPhotoFrame", [&](ed::TForm_PhotoFrame &d) {
        EXPECT_TRUE(d.rectangle()->isChecked());
        EXPECT_FALSE(d.angleBar()->isEnabled());
        clickRadio(d.ellipse());
        EXPECT_EQ(rec(200).PARAMS.value("Ramka"), "Standard:Ellipse;10;FFFFFFFF;;0");
        d.colorPicked(0xFF0000FF, QStringLiteral("kolorA"));
        openFileAnswer = file;
        d.aSaveExecute();
        d.widthBar()->setValue(25);
        d.accept(); // within the timer
    });
    EXPECT_EQ(test::readFile(file), "Shape=Ellipse\r\nWidth=10\r\nColorA=0000FFFF\r\n");
    EXPECT_EQ(paramsOf(200, "Ramka"), "Standard:Ellipse;25;0000FFFF;;0");
    undo();
    EXPECT_EQ(paramsOf(200, "Ramka"), "Standard:Rectangle;10;FFFFFFFF;;0");

    // The window's close button after a change restores the frame on the canvas.
    run<ed::TForm_PhotoFrame>(201, "aPhotoFrame", [&](ed::TForm_PhotoFrame &d) {
        clickRadio(d.ellipse());
        d.close();
    });
    EXPECT_EQ(rec(201).PARAMS.value("Ramka"), QString());
}

TEST_F(ObjectDialogsTest, TheTextEditorPreviewsStoresOnCtrlEnterAndEscRestores)
{
    run<ed::TForm_ObjText>(202, "aTextEdit", [&](ed::TForm_ObjText &d) {
        EXPECT_EQ(d.textBox()->toPlainText(), "Hello");
        EXPECT_EQ(d.fontName()->currentText(), "Tahoma");
        EXPECT_FALSE(d.hasShadow());
        d.textBox()->moveCursor(QTextCursor::End);
        QTest::keyClicks(d.textBox(), " world");
        ASSERT_TRUE(waitTimer(d));
        EXPECT_EQ(rec(202).TRESC, QStringList{"Hello world"});
        EXPECT_EQ(trescOf(202).trimmed(), "Hello");
        // A marker clicked at 50 lands at 48; the stop goes into Tabs at once.
        QTest::mouseClick(d.ruler(), Qt::LeftButton, {}, QPoint(50, 9));
        EXPECT_EQ(rec(202).PARAMS.value("Tabs"), "L48;");
        // Then a typed change right before Ctrl+Enter.
        QTest::keyClicks(d.textBox(), "!");
        QTest::keyClick(d.textBox(), Qt::Key_Return, Qt::ControlModifier);
    });
    EXPECT_EQ(trescOf(202).trimmed(), "Hello world!");
    EXPECT_EQ(paramsOf(202, "Tabs"), "L48;");
    undo();
    EXPECT_EQ(trescOf(202).trimmed(), "Hello");

    run<ed::TForm_ObjText>(202, "aTextEdit", [&](ed::TForm_ObjText &d) {
        d.backgroundEnable()->click();
        EXPECT_EQ(rec(202).PARAMS.value("TloKolorA"), "FFFFFF80");
        QTest::keyClick(d.textBox(), Qt::Key_Escape);
    });
    EXPECT_EQ(rec(202).PARAMS.value("TloKolorA"), QString());
    EXPECT_EQ(paramsOf(202, "TloKolorA"), QString());
}

TEST_F(ObjectDialogsTest, TheTextEditorDebouncesAndTheCloseButtonGivesTheKeysBack)
{
    run<ed::TForm_ObjText>(205, "aTextEdit", [&](ed::TForm_ObjText &d) {
        // "NoShadow" is no shadow.
        EXPECT_FALSE(d.hasShadow());
        d.outlineWidth()->setValue(1);
        d.outlineWidth()->setValue(2);
        d.outlineWidth()->setValue(3);
        ASSERT_TRUE(waitTimer(d));
        EXPECT_EQ(d.renders(), 1);
        EXPECT_EQ(rec(205).PARAMS.value("ObwSzer"), "3");
        d.close();
    });
    EXPECT_EQ(rec(205).PARAMS.value("ObwSzer"), QString());
    EXPECT_EQ(rec(205).PARAMS.value("Cien"), "NoShadow");
    EXPECT_FALSE(album().Modified);
}

TEST_F(ObjectDialogsTest, ADoubleClickOnATextOpensTheEditor)
{
    ed().SelectObjectById(202, true);
    ASSERT_TRUE(test::waitFor([&] {
        QApplication::setActiveWindow(window.get());
        cw().workSpace().setFocus();
        return cw().workSpace().hasFocus();
    }));
    window->UpdateActions();
    bool opened = false;
    QTimer::singleShot(0, [&] {
        if (auto *d = qobject_cast<ed::TForm_ObjText *>(QApplication::activeModalWidget())) {
            opened = d->editedObject() && d->editedObject()->ID == 202;
            d->reject();
        }
    });
    cw().EditSelectedObject();
    EXPECT_TRUE(opened);
}

TEST_F(ObjectDialogsTest, TheColourPickerWorksOverTheModalDialogAndItsColourIsPreviewed)
{
    run<ed::TForm_Shadow>(200, "aShadow", [&](ed::TForm_Shadow &d) {
        QTest::mouseClick(d.findChild<QToolButton *>("AdvGlowButton1"), Qt::LeftButton);
        ed::TForm_Color &picker = ed::Form_Color();
        ASSERT_TRUE(test::waitFor([&] { return picker.isVisible(); }));
        // Modal itself, or the dialog's modality would keep the mouse and keys from it.
        EXPECT_EQ(picker.windowModality(), Qt::ApplicationModal);
        ASSERT_TRUE(test::waitFor([&] {
            QApplication::setActiveWindow(&picker);
            picker.colorEdit()->setFocus();
            return picker.colorEdit()->hasFocus();
        }));
        picker.colorEdit()->selectAll();
        QTest::keyClicks(picker.colorEdit(), "11223380");
        QTest::mouseClick(picker.findChild<QWidget *>("BtnOK"), Qt::LeftButton);
        EXPECT_FALSE(picker.isVisible());
        EXPECT_EQ(rec(200).PARAMS.value("Cien"), "11223380;10;5;5");
        d.accept();
    });
    EXPECT_EQ(paramsOf(200, "Cien"), "11223380;10;5;5");
}
