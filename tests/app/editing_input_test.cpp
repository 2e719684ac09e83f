// Editing on the docked OpenGL canvas as a user does it, every click, drag, key and hover sent
// through the X server (XTest): the text editor's gradient knobs and its font size box, the
// toolbar's object actions once an editor has closed, and the low-resolution hint over a photo.
#include "app/canvas_dock.h"
#include "app/form_app_zr8.h"
#include "document/album.h"
#include "document/lang_text.h"
#include "document/params_text.h"
#include "editors/form_obj_photo.h"
#include "editors/form_obj_text.h"
#include "tests/app/window_fixture.h"
#include "tests/support/window_album.h"
#include "tests/support/x11_input.h"
#include "workspace/canvas/canvas_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolTip>

#include <functional>

using namespace zv;

namespace {

struct EditingInputTest : test::GlWindowTest {
    test::X11Input x11;

    // One spread: a photo far too small for its frame (200) and a text with a glyph gradient and
    // a background gradient (201).
    static QString buildAlbum()
    {
        using test::ObjectRow;
        test::RenderAlbumBuilder b;
        b.sheet(test::whiteSpreadRow(11, 1));
        b.object(test::photoRow(200, 11, 1, {200, 200, 900, 600}));
        b.object(test::textRow(201, 11, 2, {1400, 300, 900, 300},
                               QStringLiteral("Font=Tahoma;20;0\r\nAlign=CC\r\nFontKolorA=000000FF\r\nFontKolorB=0000FFFF\r\n"
                                              "FontGradKat=0\r\nTloKolorA=FFFFFF80\r\nTloKolorB=FF000080\r\nTloGradKat=0")));
        return b.finish();
    }

    void SetUp() override
    {
        ASSERT_TRUE(x11.ok()) << "no XTest on the test display";
        MainWindowTest::SetUp();
        const QString path = buildAlbum();
        ASSERT_NO_FATAL_FAILURE(showGlWindow());
        window->OpenAlbum(path);
        ASSERT_TRUE(window->album().AlbumOpen);
        album().sqlArkusze().locate(QStringLiteral("ID"), 11);
        ASSERT_TRUE(test::waitFor([&] { return cw().workSpace().width() > 100; }));
        window->activateWindow();
        ZV_WAIT_TRUE(window->isActiveWindow(), 10000);
        dialogs.clear();
    }

    QAction *act(const char *name) { return window->action(QString::fromLatin1(name)); }

    // A click on the object selects it and gives the canvas the focus.
    void select(int id)
    {
        x11.click(gl(), centreOf(id));
        ZV_WAIT_TRUE(ed().Scene.Selected && ed().Scene.Selected->ID == id && gl()->hasFocus(), 10000);
    }

    // Enter on the focused canvas opens the selection's editor; drive runs in the editor's own
    // loop, once the editor is the active window, and must close it.
    template <class Dialog>
    void editWithEnter(const std::function<void(Dialog &)> &drive)
    {
        ZV_WAIT_TRUE(act("aEditObject")->isEnabled(), 10000);
        bool ran = false;
        auto *poll = new QTimer;
        poll->setInterval(10);
        QObject::connect(poll, &QTimer::timeout, poll, [&, poll] {
            auto *d = qobject_cast<Dialog *>(QApplication::activeModalWidget());
            if (!d || !d->isActiveWindow())
                return;
            poll->stop();
            poll->deleteLater();
            ran = true;
            drive(*d);
            if (d->isVisible()) {
                ADD_FAILURE() << "the editor was left open";
                d->reject();
            }
        });
        poll->start();
        x11.key("Return");
        ZV_WAIT_TRUE(ran, 20000);
        ZV_WAIT_TRUE(!QApplication::activeModalWidget(), 10000);
    }
    void clickOk(QPushButton *ok, QDialog &d)
    {
        ASSERT_NE(ok, nullptr);
        x11.click(ok, ok->rect().center());
        ZV_WAIT_TRUE(!d.isVisible(), 10000);
    }
    static QPushButton *okOf(QDialog &d) { return d.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok); }
};

} // namespace

// The angle is the one of the point under the mouse about the knob's centre, 0 to the right and
// growing clockwise: straight below is 90, to the left 180, straight above 270.
TEST_F(EditingInputTest, TheGradientKnobsTakeTheAngleUnderTheMouse)
{
    select(201);
    editWithEnter<ed::TForm_ObjText>([&](ed::TForm_ObjText &d) {
        auto *knob1 = d.findChild<QWidget *>(QStringLiteral("Knob1"));
        auto *knob2 = d.findChild<QWidget *>(QStringLiteral("Knob2"));
        ASSERT_NE(knob1, nullptr);
        ASSERT_NE(knob2, nullptr);
        ASSERT_TRUE(knob1->isEnabled());
        const QPoint c = knob1->rect().center();
        x11.moveTo(knob1, c + QPoint(0, 4));
        x11.press();
        x11.moveTo(knob1, QPoint(c.x(), knob1->height() - 1));
        ZV_WAIT_TRUE(d.param().FontGradKat == 90, 10000);
        x11.moveTo(knob1, QPoint(0, c.y()));
        ZV_WAIT_TRUE(d.param().FontGradKat == 180, 10000);
        x11.release();
        EXPECT_EQ(knob1->toolTip(), QString::fromUtf8("180°"));

        d.findChild<QTabWidget *>()->setCurrentIndex(2);
        ZV_WAIT_TRUE(knob2->isVisible(), 10000);
        ASSERT_TRUE(knob2->isEnabled());
        x11.moveTo(knob2, c + QPoint(0, -4));
        x11.press();
        x11.moveTo(knob2, QPoint(c.x(), 0));
        ZV_WAIT_TRUE(d.param().TloGradKat == 270, 10000);
        x11.release();
        EXPECT_EQ(d.param().FontGradKat, 180);
        clickOk(okOf(d), d);
    });
    EXPECT_EQ(paramsOf(201, "FontGradKat"), QStringLiteral("180"));
    EXPECT_EQ(paramsOf(201, "TloGradKat"), QStringLiteral("270"));
}

// Enter in the font size box takes the typed size and leaves the editor open; OK then closes
// it, and the toolbar acts on the selection that stays on the canvas.
TEST_F(EditingInputTest, EnterInTheFontSizeBoxEndsItsEditAndOkLeavesTheObjectActionsOn)
{
    select(201);
    editWithEnter<ed::TForm_ObjText>([&](ed::TForm_ObjText &d) {
        QLineEdit *size = d.fontSize()->lineEdit();
        const int sizes = d.fontSize()->count();
        x11.click(size, size->rect().center());
        ZV_WAIT_TRUE(size->hasFocus(), 10000);
        x11.key("a", {"Control_L"});
        x11.type(QStringLiteral("41"));
        x11.key("Return");
        ZV_WAIT_TRUE(d.param().FontSize == 41, 10000);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.fontSize()->count(), sizes); // the list of sizes stays as it was
        clickOk(okOf(d), d);
    });
    EXPECT_TRUE(paramsOf(201, "Font").contains(QStringLiteral(";41;")));
    ASSERT_NE(ed().Scene.Selected, nullptr);
    ZV_WAIT_TRUE(act("aEditObject")->isEnabled() && act("aDeleteObject")->isEnabled(), 10000);
}

TEST_F(EditingInputTest, OkInThePhotoEditorLeavesTheObjectActionsOn)
{
    select(200);
    editWithEnter<ed::TForm_ObjPhoto>([&](ed::TForm_ObjPhoto &d) {
        clickOk(d.findChild<QPushButton *>(QStringLiteral("btnOK")), d);
    });
    ASSERT_NE(ed().Scene.Selected, nullptr);
    ZV_WAIT_TRUE(act("aEditObject")->isEnabled() && act("aDeleteObject")->isEnabled(), 10000);
}

// Hovering the warning icon in the middle of a selected photo of too low a resolution shows its
// hint; moving off the icon takes it away.
TEST_F(EditingInputTest, HoveringALowResolutionIconShowsItsHint)
{
    doc::TIniStrings texts;
    texts.setLines({QStringLiteral("[Texts]"), QStringLiteral("6015=Low: %d dpi"), QStringLiteral("6016=Very low: %d dpi")});
    doc::setLanguageTable(texts);
    struct NoTexts {
        ~NoTexts() { doc::setLanguageTable({}); }
    } noTexts;
    select(200);
    const doc::TObj &photo = *ed().Scene.Selected;
    ASSERT_NE(photo.Quality, 0);
    const QString hint = doc::LangText(photo.Quality == 1 ? 6015 : 6016, photo.Dpi);
    ASSERT_FALSE(hint.isEmpty());
    x11.moveTo(gl(), centreOf(200) + QPoint(3, 2));
    ZV_WAIT_TRUE(QToolTip::isVisible() && QToolTip::text() == hint, 10000);
    x11.moveTo(gl(), centreOf(200) + QPoint(60, 0));
    ZV_WAIT_TRUE(!QToolTip::isVisible(), 10000);
}
