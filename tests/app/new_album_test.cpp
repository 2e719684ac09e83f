// "New" in the main window shows the album wizard on the lab's catalogue; until the wizard can
// generate an album, the open album stays open behind it.
#include "app/form_app_zr8.h"
#include "tests/app/window_fixture.h"
#include "workspace/dialog_service.h"
#include "workspace/form_album_wizard.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>

using namespace zv;

using test::MainWindowTest;
using test::waitFor;

TEST_F(MainWindowTest, NewShowsTheAlbumWizardAndKeepsTheOpenAlbum)
{
    app::TFormAppZR8 window;
    window.show();
    ASSERT_TRUE(waitFor([&] { return window.firstStartTimerRan(); }));
    window.OpenAlbum(albumWithSheets(2));
    ASSERT_TRUE(window.album().AlbumOpen);
    dialogs.clear();

    // What the modal wizard showed, seen from inside its loop, which it then leaves by Esc.
    bool seen = false;
    int step = 0;
    int products = 0;
    QString product;
    QTimer probe;
    probe.setInterval(20);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        auto *wizard = qobject_cast<ws::TForm_AlbumWizard *>(QApplication::activeModalWidget());
        if (!wizard || !wizard->isVisible() || seen)
            return;
        seen = true;
        step = wizard->CurrentStep;
        products = int(wizard->productPanels().size());
        product = wizard->ProductPanel ? wizard->ProductPanel->caption() : QString();
        QTest::keyClick(wizard, Qt::Key_Escape);
    });
    probe.start();
    QTimer guard; // a wizard that never showed must not keep the test waiting
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
    guard.start(20000);
    window.action("aNewAlbum")->trigger();
    probe.stop();

    EXPECT_TRUE(seen);
    EXPECT_EQ(step, 1);
    EXPECT_EQ(products, 2);
    EXPECT_EQ(product, QStringLiteral("Classic photo book 30x30"));
    EXPECT_FALSE(window.albumWizard()->isVisible());
    EXPECT_TRUE(window.album().AlbumOpen);
    EXPECT_TRUE(dialogs.isEmpty()); // no "not available" box any more
    window.close();
}
