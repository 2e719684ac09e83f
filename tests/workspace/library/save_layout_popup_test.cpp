// The pop-up that keeps the current sheet as a layout: where it opens, what OK writes and hands
// back, box states kept between openings, a failed write logged with the pop-up left open.

#include "document/folders.h"
#include "document/ini_strings.h"
#include "tests/document/document_ops_fixture.h"
#include "wizard/page_layout.h"
#include "workspace/common/dialog_service.h"
#include "workspace/library/save_layout_popup.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>

using namespace zv;

// Checks where the save-layout pop-up is placed, then drives a real pop-up against an album, a
// layout service and library folders in a temporary root. The first test is plain geometry and
// needs no fixture. The others go through open(), which hands the pop-up a callback that collects
// saved paths, and then press OK or Cancel directly. Message boxes are caught by a responder
// instead of being shown.
TEST(SaveLayoutPopupPlace, UnderTheButtonKeptOnTheWorkArea)
{
    const QRect work(0, 0, 1000, 800);
    const QSize form(186, 171);
    struct Case {
        const char *name;
        QRect anchor;
        QPoint expected;
    } cases[] = {
        {"room below and to the right", QRect(100, 100, 50, 20), QPoint(100, 119)},
        {"too far right: moved left", QRect(900, 100, 50, 20), QPoint(1000 - 186 - 2, 119)},
        {"too low: above the button", QRect(100, 700, 50, 20), QPoint(100, 700 - 171)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ws::SaveLayoutPopupPosition(c.anchor, work, form), c.expected);
    }
}

namespace {

struct PopupFixture : test::OpsFixture {
    doc::Folders folders;
    std::unique_ptr<wizard::TForm_PageLayout> service;
    std::unique_ptr<ws::SaveLayoutPopup> popup;
    QStringList saved;
    QStringList boxes;

    void SetUp() override
    {
        OpsFixture::SetUp();
        const QString root = test::newTempFolder("libraries");
        folders = doc::makeFolders(root + "program", root + "docs", root + "data", root + "temp");
        // The folders must exist before a layout can be written into them.
        for (const QString &d : folders.LibraryDirs)
            QDir().mkpath(d);
        service = std::make_unique<wizard::TForm_PageLayout>(*album, renderer, sheets, folders);
        popup = std::make_unique<ws::SaveLayoutPopup>(*service);
        ws::DialogService::setResponder([this](const ws::DialogService::Request &r) {
            boxes << r.text;
            return ws::DialogService::Reply{};
        });
        goToSheet(11);
    }
    void TearDown() override
    {
        // The responder captures this fixture, so it is removed before the fixture goes away.
        ws::DialogService::setResponder({});
        popup.reset();
        OpsFixture::TearDown();
    }
    void open(const QString &fileName = QString())
    {
        popup->ShowSaveLayoutPopup(QRect(100, 100, 50, 20), folders.LayoutsDir(), fileName, ".ID55.layout", "LR",
                                   [this](const QString &path) { saved << path; });
    }
    QCheckBox *box(const char *name) { return popup->findChild<QCheckBox *>(name); }
};

} // namespace

TEST_F(PopupFixture, OkWritesANewNumberedLayoutAndHandsItBack)
{
    // An empty file is enough to occupy number 1, so the new layout is expected as Own2.
    QFile(folders.LayoutsDir() + "Own1.ID55.layout").open(QIODevice::WriteOnly);
    open();
    ASSERT_TRUE(popup->isVisible());
    box("AdvOfficeCheckBox1")->setChecked(false);   // no texts
    box("AdvOfficeCheckBox6")->setChecked(true);    // the background
    popup->aOKExecute();
    ASSERT_EQ(saved, QStringList({folders.LayoutsDir() + "Own2.ID55.layout"}));
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    doc::TIniStrings l;
    l.loadFromFile(saved.first());
    EXPECT_FALSE(l.SectionExists("Object2"));   // the text was left out
    EXPECT_TRUE(l.SectionExists("Background"));
    EXPECT_TRUE(boxes.isEmpty());

    // The boxes keep their states at the next opening; an update rewrites the chosen file.
    open(saved.first());
    EXPECT_FALSE(box("AdvOfficeCheckBox1")->isChecked());
    EXPECT_TRUE(box("AdvOfficeCheckBox6")->isChecked());
    popup->aCancelExecute();
    EXPECT_FALSE(popup->isVisible());
    // Cancel must not call the callback, so the count stays at the one path from OK.
    EXPECT_EQ(saved.size(), 1);
}

TEST_F(PopupFixture, AFailedWriteIsLoggedAndThePopupStaysOpen)
{
    const QString blocked = folders.LayoutsDir() + "Own1.ID55.layout";
    QDir().mkpath(blocked);   // a folder where the file should go
    open(blocked);
    popup->aOKExecute();
    EXPECT_TRUE(saved.isEmpty());
    EXPECT_TRUE(popup->isVisible());
    // A null override cursor shows that the failure path also restores the cursor.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(logText().contains("[UPL.SPL.2]"));
    popup->aCancelExecute();
}
