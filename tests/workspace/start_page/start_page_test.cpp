// The splash and the start page on their own: the [startpage] switches, the fade-in, the page's
// size round its picture, its choices and its own recent-album menu.

#include "document/log.h"
#include "document/params.h"
#include "tests/support/test_env.h"
#include "workspace/start_page/start_page.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace zv;

namespace {

// Drives the page and the splash without the rest of the program: switches come from an in-memory
// parameter source, and a replaceable runner takes the place of the page's modal loop. A page test
// loads a picture, sets the runner, calls ShowModal and then reads the state or choice left
// behind. Closing drops the picture, so it is loaded again before the next ShowModal. The runner
// is static and shared by the pages, so the tests that set it clear it at the end.
class FakeMaster : public doc::MasterParamSource {
public:
    QHash<QString, QString> values; // name in [startpage]
    QString MasterParam(const QString &section, const QString &name, const QString &def) const override
    {
        // Only an absent row yields the default. A row holding an empty text is returned as it is,
        // which is why the "empty" case below turns its switch off.
        return section == u"startpage" ? values.value(name, def) : def;
    }
};

QString editionPicture(const char *name)
{
    return QStringLiteral(ZV_BUILD_DIR) + "/edition/Images/" + name;
}

} // namespace

TEST(StartPageParams, EachSwitchIsOnOnlyForExactlyOne)
{
    using P = ws::StartPageParams;
    struct Case {
        const char *name;
        QHash<QString, QString> values;
        // The flags stand in the order winietka, winietka_przenikanie, winietka_alfakolor, pokaz,
        // przenikanie. Without a row the third is off and the others are on.
        P expected;
    } cases[] = {
        {"no rows: the defaults", {}, P{true, true, false, true, true}},
        {"all zero", {{"winietka", "0"}, {"winietka_przenikanie", "0"}, {"pokaz", "0"}, {"przenikanie", "0"}},
         P{false, false, false, false, false}},
        {"alpha colour on", {{"winietka_alfakolor", "1"}}, P{true, true, true, true, true}},
        {"a blank after the one", {{"pokaz", "1 "}}, P{true, true, false, false, true}},
        {"another number", {{"winietka", "2"}}, P{false, true, false, true, true}},
        {"a word", {{"przenikanie", "true"}}, P{true, true, false, true, false}},
        {"empty", {{"winietka_przenikanie", ""}}, P{true, false, false, true, true}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeMaster master;
        master.values = c.values;
        EXPECT_EQ(ws::ReadStartPageParams(master), c.expected);
    }
}

TEST(StartPage, FadesInOverSixteenTicksOrShowsAtOnce)
{
    // The steps alone: 0, 16, ..., 240, then 255 and no further.
    int value = 0;
    QList<int> steps;
    // The loop ends only on exactly 255, so the last step must be capped. The start value 0 is not
    // stored: steps[0] is 16, steps[14] is 15 * 16 = 240 and steps[15] is 255 instead of 256.
    while (value != 255)
        steps << (value = ws::nextBlendValue(value));
    EXPECT_EQ(steps.size(), 16);
    EXPECT_EQ(steps[14], 240);
    EXPECT_EQ(ws::nextBlendValue(255), 255);

    // The page's own timer, ticked by hand while the event loop does not run.
    ws::TForm_StartPage page({});
    ASSERT_TRUE(page.LoadStartPagePicture(editionPicture("StartPage2.png")));
    bool shown = false;
    // The runner receives the page from ShowModal and returns without entering an event loop, so
    // timerStartTimer runs only when called here and the tick count is exact.
    ws::TForm_StartPage::setRunner([&](ws::TForm_StartPage &p) {
        p.show();
        shown = true;
        EXPECT_EQ(p.blendValue(), 0);
        EXPECT_TRUE(p.fading());
        for (int tick = 1; tick <= 15; ++tick) {
            p.timerStartTimer();
            EXPECT_EQ(p.blendValue(), 16 * tick);
        }
        EXPECT_TRUE(p.fading());
        // The sixteenth tick would give 256; it is capped at 255 and ends the fade.
        p.timerStartTimer();
        EXPECT_EQ(p.blendValue(), 255);
        EXPECT_FALSE(p.fading());
        EXPECT_DOUBLE_EQ(p.windowOpacity(), 1.0);
        p.close();
    });
    page.ShowModal(true);
    // The checks inside the runner count for nothing if it is never called, so the call itself is
    // checked.
    EXPECT_TRUE(shown);

    // Without the fade it is opaque from the start and no timer runs.
    ASSERT_TRUE(page.LoadStartPagePicture(editionPicture("StartPage2.png")));
    ws::TForm_StartPage::setRunner([&](ws::TForm_StartPage &p) {
        p.show();
        EXPECT_EQ(p.blendValue(), 255);
        EXPECT_FALSE(p.fading());
        p.close();
    });
    page.ShowModal(false);
    ws::TForm_StartPage::setRunner({});
}

TEST(StartPage, TakesThePicturesSizeAndSpacesItsButtonsEvenly)
{
    // The space left over is split into three equal gaps, rounded down: (600 - 482) / 3 = 39, and
    // the second button starts at 39 + 241 + 39 = 319. For 500 the gap is 18 / 3 = 6, giving 6 and
    // 253.
    EXPECT_EQ(ws::startPageButtonLefts(600, 241, 241), std::make_pair(39, 319));
    EXPECT_EQ(ws::startPageButtonLefts(500, 241, 241), std::make_pair(6, 253));

    ws::TForm_StartPage page({});
    ASSERT_TRUE(page.LoadStartPagePicture(editionPicture("StartPage2.png")));
    const QSize picture = QImage(editionPicture("StartPage2.png")).size();
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    EXPECT_EQ(page.Image1->size(), picture);
    // The page is exactly as wide as the picture, so the button positions below can be worked out
    // from the picture's width alone.
    EXPECT_EQ(page.size(), QSize(picture.width(), picture.height() + 57));
    EXPECT_EQ(page.AdvGlowButton1->size(), QSize(241, 41));
    const auto [left1, left2] = ws::startPageButtonLefts(picture.width(), 241, 241);
    EXPECT_EQ(page.AdvGlowButton1->x(), left1);
    EXPECT_EQ(page.AdvGlowButton2->x(), left2);
    page.close();
    // Closing drops the picture.
    EXPECT_TRUE(page.Image1->pixmap().isNull());
}

TEST(StartPage, AMissingOrDamagedPictureIsNoPageAndOnlyTheDamageIsLogged)
{
    const QString folder = test::newTempFolder("pictures");
    const QString log = folder + "test.log";
    doc::ErrorLog::open(log);
    ws::TForm_StartPage page({});
    EXPECT_FALSE(page.LoadStartPagePicture(folder + "StartPage2.png"));
    QFile damaged(folder + "Damaged.png");
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // The PNG signature is intact but no image data follows, so the file looks like a PNG and
    // fails only when it is decoded.
    damaged.write("\x89PNG\r\n\x1a\nno picture here");
    damaged.close();
    EXPECT_FALSE(page.LoadStartPagePicture(folder + "Damaged.png"));
    // The log is closed before the test opens the same file to read it.
    doc::ErrorLog::close();
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    // Two loads failed but one entry is expected, which ties it to the damaged file and not to the
    // missing one.
    EXPECT_EQ(text.count("[USP.WG.103]"), 1) << text.constData();
}

TEST(StartPage, ButtonsMenuAndEscapeCloseWithTheirChoice)
{
    const QString folder = test::newTempFolder("recent");
    const QString existing = folder + "a&b.kdv2";
    // The temporary QFile creates an empty file and closes it at the end of the statement. The
    // second path in the list is never created, so it stands for an album that is gone.
    QFile(existing).open(QIODevice::WriteOnly);
    const QStringList recent = {existing, folder + "gone.kdv2"};
    // The list is supplied through a callback that captures it by reference, so it must outlive
    // the page; it is declared first for that.
    ws::TForm_StartPage page([&] { return recent; });

    using Choice = ws::TForm_StartPage::Choice;
    struct Case {
        const char *name;
        std::function<void(ws::TForm_StartPage &)> act;
        Choice choice;
        QString path;
    } cases[] = {
        {"new album", [](ws::TForm_StartPage &p) { p.AdvGlowButton1->click(); }, Choice::Create, {}},
        {"open album", [](ws::TForm_StartPage &p) { p.AdvGlowButton2->click(); }, Choice::Open, {}},
        {"escape", [](ws::TForm_StartPage &p) { QTest::keyClick(&p, Qt::Key_Escape); }, Choice::None, {}},
        {"close button", [](ws::TForm_StartPage &p) { p.close(); }, Choice::None, {}},
        {"recent album",
         [](ws::TForm_StartPage &p) {
             // popup() returns at once, unlike exec(), so the next line can trigger an entry while
             // the menu is open.
             p.popmenuOpenAlbum->popup(p.AdvGlowButton2->mapToGlobal(QPoint(0, 0)));
             p.menuItems()[0]->trigger();
             p.popmenuOpenAlbum->hide();
         },
         Choice::OpenFile, existing},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(page.LoadStartPagePicture(editionPicture("StartPage2.png")));
        bool visible = false;
        ws::TForm_StartPage::setRunner([&](ws::TForm_StartPage &p) {
            // The zero timer fires only once exec() below is running its event loop, so the action
            // meets a page that is open modally. Started after exec(), it would come too late,
            // since exec() blocks until the page closes.
            QTimer::singleShot(0, &p, [&] {
                visible = p.isVisible();
                c.act(p);
            });
            p.exec();
        });
        page.ShowModal(false);
        EXPECT_TRUE(visible);
        EXPECT_FALSE(page.isVisible());
        // One page serves all the cases, so a choice must not carry over: escape follows "open
        // album" and still has to give None.
        EXPECT_EQ(page.choice(), c.choice);
        EXPECT_EQ(page.chosenPath(), c.path);
    }
    ws::TForm_StartPage::setRunner({});

    // The menu as it opened: the path as it stands, a file that is gone greyed, empty slots hidden.
    const QList<QAction *> items = page.menuItems();
    ASSERT_EQ(items.size(), 5);
    // A single & in an action's text marks a shortcut key, so it is doubled to be shown as a plain
    // character. chosenPath() above still returns the path with one.
    EXPECT_EQ(items[0]->text(), folder + "a&&b.kdv2");
    EXPECT_TRUE(items[0]->isEnabled());
    EXPECT_TRUE(items[1]->isVisible());
    EXPECT_FALSE(items[1]->isEnabled());
    for (int i = 2; i < 5; ++i)
        EXPECT_FALSE(items[i]->isVisible()) << i;
}

TEST(Splash, ShowsThePictureAtItsSizeWithoutTakingTheFocusAndDropsItWhenClosed)
{
    const QPixmap picture = QPixmap::fromImage(QImage(editionPicture("StartPage1.png")));
    ASSERT_FALSE(picture.isNull());
    struct Case {
        bool fades;
        bool alphaOnly;
    } cases[] = {{true, false}, {false, true}};
    // The two cases set one flag each, so the fade and the translucent background are seen to work
    // independently.
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "fades " << c.fades << ", alpha only " << c.alphaOnly);
        ws::TSplashScreen splash;
        splash.ShowSplash(picture, c.fades, c.alphaOnly);
        EXPECT_TRUE(splash.isVisible());
        EXPECT_EQ(splash.size(), picture.size());
        EXPECT_TRUE(splash.testAttribute(Qt::WA_ShowWithoutActivating));
        EXPECT_EQ(splash.testAttribute(Qt::WA_TranslucentBackground), c.alphaOnly);
        EXPECT_EQ(splash.blendValue(), c.fades ? 0 : 255);
        // Here the splash's own fade has to reach 255 while the test waits, with no ticks made by
        // hand. Without a fade the condition already holds.
        ZV_WAIT_TRUE(splash.blendValue() == 255, 5000);
        splash.CloseSplash();
        EXPECT_FALSE(splash.isVisible());
        EXPECT_TRUE(splash.pixmap().isNull());
    }
}
