// The demo edition's sample album, as the build makes it, exported sheet by sheet and read back
// through the container reader as the lab reads it.

#include "document/params_text.h"
#include "order/export_container.h"
#include "order/print_files.h"
#include "render/arkusz.h"
#include "tests/order/print_files_fixture.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <cmath>

using namespace zv;
using namespace zv::order;

namespace {

// A small picture to tell sheets apart by.
QImage signature(const QImage &image)
{
    return image.convertToFormat(QImage::Format_RGB32).scaled(48, 48, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

double distance(const QImage &a, const QImage &b)
{
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (a.width() * a.height() * 3);
}

} // namespace

TEST(PrintFilesDemo, EverySheetOfTheSampleAlbumBecomesItsOwnPrintFile)
{
    test::LogCapture log;
    const QString path = test::newTempFolder("demo") + "Demo.kdv2";
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZV_BUILD_DIR "/edition/Albums/Demo.kdv2"), path));
    test::PrintRig rig(path);
    rig.fill();
    ASSERT_GE(rig.grid.rowCount(), 3);
    rig.files->aGenAllPagesExecute();
    EXPECT_EQ(rig.grid.GeneratedCount, rig.grid.rowCount() - 1);

    // Each sheet rendered again on its own, as the lab's picture of it should look.
    struct Sheet {
        int row;
        QImage expected;
        QImage got;
    };
    std::vector<Sheet> sheets;
    for (int r = 1; r < rig.grid.rowCount(); ++r) {
        SCOPED_TRACE(r);
        const PageRow &row = rig.grid.row(r);
        EXPECT_EQ(row.State, "1");
        const auto contents = ReadExportFile(row.FilePath, test::kCompany);
        ASSERT_TRUE(contents);
        EXPECT_EQ(contents->CompanyId, test::kCompany);
        ASSERT_TRUE(rig.album->sqlArkusze().locate("ID", row.id()));
        rig.geometry.SelectCurrentGeometry(rig.album->sqlArkusze());
        const render::TArkusz g = *rig.geometry.Current();
        // The demo product is not bound: one image a sheet, no half letter.
        ASSERT_EQ(g.Bind, 0);
        EXPECT_EQ(contents->ImageCount, 1);
        ASSERT_EQ(contents->Records.size(), 1);
        EXPECT_EQ(contents->Records[0].Name, ExportRecordName(row.sheetNumber(), 0, 0, "JPG"));

        QBuffer buffer;
        buffer.setData(contents->Records[0].Bytes);
        QImageReader reader(&buffer);
        EXPECT_EQ(reader.format(), "jpeg");
        const QImage got = reader.read();
        ASSERT_FALSE(got.isNull());
        EXPECT_EQ(int(std::lround(got.dotsPerMeterX() * 0.0254)), 300);
        EXPECT_EQ(int(std::lround(got.dotsPerMeterY() * 0.0254)), 300);

        const QString szyk = g.SZYK;
        const int side = szyk == u"CC" || szyk == u"LR" ? 0 : szyk == u"LX" ? 1 : 2;
        const doc::ParamsText params(rig.album->sqlArkusze().asString("PARAMS"));
        const QImage expected = rig.render->RenderSheet(render::rmPrint, side, params);
        ASSERT_FALSE(expected.isNull());
        EXPECT_EQ(got.size(), expected.size());
        // A print sheet of the 30 x 30 cm product at 300 dpi with bleed: over 3543 pixels high.
        EXPECT_GT(got.height(), 3543);
        sheets.push_back({r, signature(expected), signature(got)});
    }
    // Each file holds its own sheet: nearest to its own render, clearly apart from the others.
    for (const Sheet &s : sheets) {
        SCOPED_TRACE(s.row);
        const double own = distance(s.got, s.expected);
        EXPECT_LT(own, 4.0);
        for (const Sheet &o : sheets)
            if (o.row != s.row)
                EXPECT_GT(distance(s.got, o.expected), own + 4.0) << "against row " << o.row;
    }
    EXPECT_FALSE(log.text().contains("USO."));
}
