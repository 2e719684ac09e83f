// The lab's skin table over the program's real windows: the demo edition's rows, and rows of a
// forged edition that reach the panels by their hint and try paths no widget has.

#include "app/form_app_zr8.h"
#include "document/log.h"
#include "tests/app/window_fixture.h"
#include "workspace/album_wizard/form_album_wizard.h"
#include "workspace/send_order/form_send_order.h"
#include "workspace/skin/skin_engine.h"
#include "workspace/strip/thumb_bar.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTreeWidget>

using namespace zv;
using test::MainWindowTest;
using test::waitFor;

namespace {

QList<QTreeWidget *> folderTrees(app::TFormAppZR8 &window)
{
    QList<QTreeWidget *> trees;
    for (QTreeWidget *t : window.findChildren<QTreeWidget *>(QStringLiteral("TreeView1")))
        trees << t;
    return trees;
}

} // namespace

TEST_F(MainWindowTest, TheDemoSkinReachesTheStripTheFolderTreesTheLabelsAndTheThumbnailPanels)
{
    app::TFormAppZR8 window;
    test::startWindow(window);
    ASSERT_TRUE(ws::GUI().applied());

    // The strip's own section: the selection in the lab's blue.
    auto *shape = window.thumbBar()->findChild<QFrame *>(QStringLiteral("Shape1"));
    ASSERT_NE(shape, nullptr);
    EXPECT_TRUE(shape->styleSheet().contains("#3b73b9")) << qPrintable(shape->styleSheet());
    // The library panels' folder trees: key "TTreeView0".
    const QList<QTreeWidget *> trees = folderTrees(window);
    ASSERT_FALSE(trees.isEmpty());
    for (QTreeWidget *t : trees) {
        EXPECT_TRUE(t->styleSheet().contains("QTreeView::item:selected:active { background: #a6caf0;"))
            << qPrintable(t->styleSheet());
    }
    // The cached values the panels and labels made later read.
    EXPECT_EQ(ws::skinColor(ws::GUI().FillHot.Color), QColor(0xEA, 0xF2, 0xFB));
    EXPECT_EQ(ws::skinColor(ws::GUI().FillSelected.BorderColor), QColor(0x3B, 0x73, 0xB9));
    EXPECT_EQ(ws::GUI().Label2Font.Name, "DejaVu Sans");
    EXPECT_EQ(ws::GUI().GridSkin.lines().value(0), "[TAdvStringGrid0]");
    EXPECT_TRUE(ws::GUI().GridSkin.lines().contains("SelectionColor=B6CAEA"));

    // A window made later takes the skin when made: the order wizard's price is an HTML label.
    QLabel *price = window.sendOrderWizard()->priceLabel();
    ASSERT_EQ(price->textFormat(), Qt::RichText);
    EXPECT_EQ(ws::SkinKeyOf(*price), "THTMLabel0");
    EXPECT_EQ(price->font().family(), "DejaVu Sans");
    EXPECT_EQ(price->font().pointSize(), 9);
    EXPECT_EQ(price->palette().color(QPalette::Link), QColor(0x1F, 0x5F, 0xAF));
    EXPECT_EQ(price->palette().color(QPalette::WindowText), QColor(0x20, 0x20, 0x20));
    window.close();
}

TEST_F(MainWindowTest, SkinRowsReachPanelsByTheirHiddenHintAndIgnoreWhatNoWidgetHas)
{
    test::execSql(dataDir + "MASTER20.FDB",
                  {"insert into INTERFEJS (ID, KLASA, NAZWA, WART, TYP) values (900, 'TWorkSpace', 'Color', 'FF000080', 'TColor')",
                   "insert into INTERFEJS (ID, KLASA, NAZWA, WART, TYP) values (901, 'TTreeView0', 'SelColorFocused', '00FF00', 'TColor')",
                   "insert into INTERFEJS (ID, KLASA, NAZWA, WART, TYP) values (902, 'TTreeView0', 'Appearance.Nothing', '1', 'Integer')",
                   "insert into INTERFEJS (ID, KLASA, NAZWA, WART, TYP) values (903, 'TTreeView0', 'styleSheet', 'x', 'TCaption')"});
    app::TFormAppZR8 window;
    test::startWindow(window);

    // The work panel's key is its hint, which it does not show; its colour has alpha, and a panel
    // has no opacity to take it, so the colour is set and the opacity logged.
    EXPECT_EQ(ws::SkinKeyOf(*window.workPanel()), "TWorkSpace");
    EXPECT_EQ(window.workPanel()->palette().color(QPalette::Window), QColor(0xFF, 0, 0));
    EXPECT_TRUE(window.workPanel()->autoFillBackground());
    EXPECT_TRUE(test::readFile(doc::ErrorLog::path()).contains("Name: 'Color', Value: 'FF000080'"));
    for (QTreeWidget *t : folderTrees(window)) {
        EXPECT_TRUE(t->styleSheet().contains("QTreeView::item:selected:active { background: #00ff00;"))
            << qPrintable(t->styleSheet());
        EXPECT_FALSE(t->styleSheet().contains("x\n"));
    }
    // A label that shows its tooltip is keyed by its class and tag, not by the tooltip.
    QLabel shown(window.workPanel());
    shown.setToolTip("TWorkSpace");
    EXPECT_EQ(ws::SkinKeyOf(shown), "TLabel0");
    window.close();
}
