// The print-file step's page grid on the demo album, shown under Xvfb: the rows, a click on a
// box, generation with Stop pressed during the first sheet, the preview of a generated row and
// of one without a file.

#include "document/album.h"
#include "document/album_view.h"
#include "render/gen_arkusz.h"
#include "render/gen_arkusz_render.h"
#include "tests/order/print_files_fixture.h"
#include "workspace/send_order/page_grid.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

using namespace zv;

namespace {

struct PageGridWidget : ::testing::Test {
    doc::AlbumView view;
    std::unique_ptr<render::TGenArkusz> geometry;
    std::unique_ptr<doc::Album> album;
    std::unique_ptr<render::GenArkuszRender> render;
    std::unique_ptr<ws::TFramePageGrid> grid;
    test::FakeMaster master;
    QString tempDir;

    void SetUp() override
    {
        const QString path = test::newTempFolder("demo") + "Demo.kdv2";
        ASSERT_TRUE(QFile::copy(QStringLiteral(ZV_BUILD_DIR "/edition/Albums/Demo.kdv2"), path));
        geometry = std::make_unique<render::TGenArkusz>(test::programDir() + "Images/");
        album = std::make_unique<doc::Album>(view, *geometry, test::kRenderCredentials);
        album->OpenAlbum(path);
        render = std::make_unique<render::GenArkuszRender>(*album, *geometry, test::programDir() + "Images/");
        tempDir = test::newTempFolder("print");
        grid = std::make_unique<ws::TFramePageGrid>(*album, *render, order::PrintFiles::Config{tempDir, "LAB"});
        grid->resize(900, 500);
        grid->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
        grid->FillPageGrid(master);
    }
    void TearDown() override
    {
        grid.reset();
        render.reset();
        if (album)
            album->CloseAlbum();
    }

    void click(int tableRow, int column)
    {
        QTableWidget *t = grid->SG2();
        const QRect cell = t->visualItemRect(t->item(tableRow, column));
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, cell.center());
    }
};

} // namespace

TEST_F(PageGridWidget, RowsBoxesGenerationStopAndPreview)
{
    QTableWidget *t = grid->SG2();
    const int sheets = grid->model().rowCount() - 1;
    ASSERT_GE(sheets, 3);
    ASSERT_EQ(t->rowCount(), sheets);
    EXPECT_EQ(t->horizontalHeaderItem(2)->text(), "Generate");
    for (int c = order::colId; c <= order::colExpected; ++c)
        EXPECT_TRUE(t->isColumnHidden(c));
    EXPECT_EQ(t->item(1, order::colId)->text(), grid->model().row(2).Id);
    EXPECT_EQ(t->item(0, 0)->data(Qt::CheckStateRole).toInt(), Qt::Checked);

    // A click on the box flips it and the sheet's text turns grey; a second click brings it back.
    click(0, order::colCheck);
    EXPECT_FALSE(grid->model().row(1).Checked);
    EXPECT_EQ(t->item(0, 0)->data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_EQ(t->item(0, 1)->foreground().color(), QColor(QRgb(order::kGreyText)));
    click(0, order::colCheck);
    EXPECT_TRUE(grid->model().row(1).Checked);
    EXPECT_EQ(t->item(0, 1)->foreground().color(), QColor(Qt::black));

    // Stop pressed while the first sheet is generated: the run ends after it. While it runs,
    // Stop is enabled and the grid is not.
    bool stopEnabled = false, gridEnabled = true;
    QTimer::singleShot(0, grid.get(), [&] {
        stopEnabled = grid->aStop()->isEnabled();
        gridEnabled = t->isEnabled();
        grid->aStop()->trigger();
    });
    EXPECT_FALSE(grid->aStop()->isEnabled());
    grid->aGenAllPages()->trigger();
    EXPECT_TRUE(stopEnabled);
    EXPECT_FALSE(gridEnabled);
    EXPECT_TRUE(t->isEnabled());
    EXPECT_EQ(grid->model().row(1).State, "1");
    EXPECT_TRUE(grid->model().row(2).FilePath.isEmpty());
    auto *bar = qobject_cast<QProgressBar *>(t->cellWidget(0, order::colGenerate));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_EQ(t->cellWidget(1, order::colGenerate), nullptr);
    EXPECT_GT(grid->runBar()->value(), 0);
    EXPECT_LT(grid->runBar()->value(), grid->runBar()->maximum());

    // A row without a file: clicked, it is unticked; the generated row shows its picture.
    click(1, order::colKolej);
    EXPECT_FALSE(grid->model().row(2).Checked);
    EXPECT_FALSE(grid->previewPicture()->isVisible());
    click(0, order::colKolej);
    EXPECT_TRUE(grid->previewPicture()->isVisible());
    EXPECT_FALSE(grid->previewPicture()->pixmap().isNull());
    EXPECT_EQ(grid->model().row(1).State, "1");
    EXPECT_TRUE(grid->model().row(1).Checked);
}
