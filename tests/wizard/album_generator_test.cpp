// The album generator end to end: the real empty album, the demo lab's catalogue and
// scenarios, the embedded engine; every result opened again and read back.

#include "document/album.h"
#include "document/album_view.h"
#include "document/folders.h"
#include "document/codecs.h"
#include "document/ini_strings.h"
#include "document/lang_text.h"
#include "document/params_text.h"
#include "document/log.h"
#include "document/master_database.h"
#include "platform/db/database.h"
#include "platform/imaging/texture.h"
#include "render/calendar_object.h"
#include "render/gen_arkusz.h"
#include "tests/support/test_env.h"
#include "wizard/album_generator.h"
#include "wizard/photo_prefetch.h"
#include "wizard/photo_selection.h"
#include "wizard/price_grid.h"
#include "wizard/product_catalogue.h"
#include "wizard/scenario_file.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>

#include <cstdio>
#include <functional>
#include <map>
#include <utility>

using namespace zv;
using namespace zv::wizard;

namespace {

// Ends with a slash, so file names are appended directly. ZV_BUILD_DIR has to be a string literal,
// since it is joined to the rest at compile time.
const QString kEdition = QStringLiteral(ZV_BUILD_DIR "/edition/");

// Stands in for the wizard's window during a run. It keeps the latest progress numbers and the
// running flag, and onStep lets a test act in the middle of the run: clear flag to press Stop, set
// failNextPump to make a step fail, or look at the half-written file.
struct TestHost : GenerationHost {
    bool flag = false;
    int positions = 0;
    int max = 0;
    std::function<void(TestHost &, const QString &)> onStep;
    void progress(int position, int m, const QString &text) override
    {
        // Stored before onStep is called, so a hook that reads positions and max sees the step
        // being reported, not the one before.
        positions = position;
        max = m;
        if (onStep)
            onStep(*this, text);
    }
    // The generator and the hooks share this one flag: a hook that clears it makes running()
    // answer false from then on, which is how the tests ask for a stop.
    bool running() const override { return flag; }
    void setRunning(bool r) override { flag = r; }
    // Set: the next pumping of messages fails once (as a failing step of the run would).
    bool failNextPump = false;
    void processEvents() override
    {
        // exchange clears the request before the throw, so one request fails one pump and the rest
        // of the run goes on normally.
        if (std::exchange(failNextPump, false))
            throw Exception(QStringLiteral("the sheet failed"));
    }
};

// What a generated file holds, read back after OpenAlbum.
struct AlbumContents {
    bool open = false;
    // Read with at() in the tests: a key missing from the album throws and fails the test, where
    // operator[] would quietly add an empty value.
    std::map<QString, QString> params; // "section/key" -> value
    QList<QStringList> priceRows;      // NAZWA, TEKST, CENA, TYPCENY
    QStringList sheets;                // "KOLEJ UKLAD" in KOLEJ order
    QStringList sheetParams;
    int thumbnails = 0;
    QStringList photoFiles; // PLIK of the FOTKA objects in sheet and object order
    // Counts every FOTKA object, also one with no file; photoFiles lists just those with a file.
    // With more places than photos the two differ.
    int photoObjects = 0;
    int xfotka = 0;
    // Objects that hold a view picture, counted whether or not they name a file. Equal to
    // photoFiles.size() when no empty place was given a picture.
    int viewBins = 0;
    // Photo objects whose stored picture is not their own file's bytes, or whose view is not 0.3
    // of that picture.
    int imagesOfOtherFiles = 0;
    QString densityX, densityY;
};

// Opens the album through doc::Album, as the program does, then reads its tables with plain SQL on
// the album's own transaction. The tests thus see what is stored in the file and not what the
// generator reported. The photo files must still be on disk, because the stored pictures are
// compared with them.
AlbumContents readAlbum(const QString &path, const doc::DbCredentials &credentials)
{
    AlbumContents c;
    doc::AlbumView view;
    render::TGenArkusz geometry(test::programDir() + QStringLiteral("Images/"));
    doc::Album album(view, geometry, credentials);
    album.OpenAlbum(path);
    c.open = album.AlbumOpen;
    // Without a connection there is nothing to query; the caller gets empty lists and the open
    // flag as it was set above.
    if (!album.IBDatabaseAlbum().connected())
        return c;
    db::Query q(album.IBTransactionAlbum());
    // In ID order, so if a key were stored twice the later row would win in the map.
    q.setSql(QStringLiteral("select SEKCJA, PARAMETR, WARTOSC from PARAMETRY order by ID"));
    q.exec();
    while (q.next())
        c.params[q.asString(QStringLiteral("SEKCJA")) + u'/' + q.asString(QStringLiteral("PARAMETR"))] =
            q.asString(QStringLiteral("WARTOSC"));
    q.setSql(QStringLiteral("select NAZWA, TEKST, CENA, TYPCENY from KALKULATOR order by ID"));
    q.exec();
    // TYPCENY is trimmed, and so is UKLAD below, so that blanks padding a column do not get into
    // the comparisons.
    while (q.next())
        c.priceRows << QStringList{q.asString(QStringLiteral("NAZWA")), q.asString(QStringLiteral("TEKST")),
                                   q.asString(QStringLiteral("CENA")), q.asString(QStringLiteral("TYPCENY")).trimmed()};
    // KOLEJ order puts the cover, numbered 0, first when there is one; sheets, sheetParams and the
    // tests' first() and last() rely on it.
    q.setSql(QStringLiteral("select KOLEJ, UKLAD, PARAMS, MINIATURA from ARKUSZE order by KOLEJ"));
    q.exec();
    while (q.next()) {
        c.sheets << q.asString(QStringLiteral("KOLEJ")) + u' ' + q.asString(QStringLiteral("UKLAD")).trimmed();
        c.sheetParams << q.asString(QStringLiteral("PARAMS"));
        c.thumbnails += q.value(QStringLiteral("MINIATURA")).toByteArray().isEmpty() ? 0 : 1;
    }
    // The left join keeps objects that have no binary row, so empty photo places are still
    // counted. The inner join drops objects whose sheet is missing; the test of the killed run
    // looks for those with queries of its own.
    q.setSql(QStringLiteral("select o.TYP, o.PLIK, b.FULLBIN, b.VIEWBIN from OBIEKTY o join ARKUSZE a on a.ID = o.ARKUSZ_ID "
                            "left join OBIEKTYBIN b on b.OBIEKTID = o.ID order by a.KOLEJ, o.KOLEJ, o.ID"));
    q.exec();
    while (q.next()) {
        const QString typ = q.asString(QStringLiteral("TYP"));
        if (typ == u"FOTKA") {
            ++c.photoObjects;
            const QString file = q.asString(QStringLiteral("PLIK"));
            const QByteArray viewBytes = q.value(QStringLiteral("VIEWBIN")).toByteArray();
            // An empty place has no file to compare with, so it is left out of photoFiles and
            // cannot count as a wrong picture.
            if (!file.isEmpty()) {
                c.photoFiles << file;
                QFile f(file);
                const QImage picture(file), view = QImage::fromData(viewBytes);
                // The stored picture must equal the file byte for byte, and the view must be 0.3
                // of its size, cut to whole pixels: 640 x 480 gives 192 x 144. A file that cannot
                // be opened counts as not matching.
                const bool own = f.open(QIODevice::ReadOnly) && f.readAll() == q.value(QStringLiteral("FULLBIN")).toByteArray()
                                 && view.size() == QSize(int(float(picture.width()) * 0.3f), int(float(picture.height()) * 0.3f));
                c.imagesOfOtherFiles += own ? 0 : 1;
            }
            c.viewBins += viewBytes.isEmpty() ? 0 : 1;
        } else if (typ == u"XFOTKA") {
            ++c.xfotka;
        }
    }
    q.setSql(QStringLiteral("select SYMBOL, WARTOSC from OPCJE"));
    q.exec();
    while (q.next()) {
        if (q.asString(QStringLiteral("SYMBOL")) == u"DensityX")
            c.densityX = q.asString(QStringLiteral("WARTOSC"));
        if (q.asString(QStringLiteral("SYMBOL")) == u"DensityY")
            c.densityY = q.asString(QStringLiteral("WARTOSC"));
    }
    album.CloseAlbum();
    return c;
}

// Gives each test a master database, work folder and album folder of its own, then two helpers to
// use in order: request() builds what the wizard would hand over, and generate() runs the
// generator on it. Tests usually change the request in between, at least to add the photos.
class Generation : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString path = test::newTempFolder(QStringLiteral("master")) + QStringLiteral("MASTER20.FDB");
        // A copy is connected, so no test can change the edition's own master database. ASSERT
        // stops the set-up here, since nothing below works without the file.
        ASSERT_TRUE(QFile::copy(doc::masterDatabasePath(kEdition), path));
        // QFile::copy carries the source's permissions over; from a read-only master the copy
        // would be read-only too, so the owner's write right is set before connecting.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        credentials = doc::readDbCredentials(doc::editionConfigPath(kEdition));
        m_master.ConnectMaster(path, credentials);
        const QString work = test::newTempFolder(QStringLiteral("work"));
        QDir().mkpath(work + QStringLiteral("temp"));
        folders = doc::makeFolders(test::programDir(), work, kEdition, work + QStringLiteral("temp/"));
        out = test::newTempFolder(QStringLiteral("albums"));
        logPath = work + QStringLiteral("generator.log");
        // Opened last, so log() holds just what is logged after the set-up. Several tests require
        // it to be empty at their end.
        doc::ErrorLog::open(logPath);
    }
    void TearDown() override { doc::ErrorLog::close(); }

    // A log that cannot be opened reads as empty text, the same as one without entries.
    QString log() const
    {
        QFile f(logPath);
        return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
    }

    // Makes n JPEG files, landscape 640 x 480 at even numbers and portrait 480 x 640 at odd ones.
    // The hue moves on by 37 degrees a photo and comes back after 360 photos, so in these tests no
    // two share a colour and a picture stored under the wrong file shows. Numbers are padded to
    // three digits to keep name order equal to number order.
    QStringList photos(int n, const QString &name = QStringLiteral("photos"))
    {
        const QString dir = test::newTempFolder(name);
        // Hides the fixture's out, the album folder, within this method.
        QStringList out;
        for (int i = 0; i < n; ++i) {
            QImage img(i % 2 ? 480 : 640, i % 2 ? 640 : 480, QImage::Format_RGB32);
            img.fill(QColor::fromHsv(i * 37 % 360, 160, 220));
            // The painter is a temporary that ends with this statement, so it has let go of the
            // image before save() reads it.
            QPainter(&img).fillRect(40, 40, 100, 100, Qt::black);
            const QString p = dir + QStringLiteral("p%1.jpg").arg(i, 3, 10, QChar(u'0'));
            // EXPECT and not ASSERT: ASSERT returns without a value and cannot be used in a
            // function that returns one.
            EXPECT_TRUE(img.save(p, "JPEG", 85));
            out << p;
        }
        return out;
    }

    // The request the wizard builds for a demo product with its first material, its first
    // scenario (unless told otherwise) and the default choices.
    GenerationRequest request(int productId, bool withScenario = true)
    {
        // Takes the data along the wizard's own path: categories and products from the master, the
        // product's parameters, the price grid built from them, then materials and scenarios
        // chosen by those parameters. An id found in no category leaves the product fields at
        // their defaults.
        GenerationRequest r;
        db::Transaction &tr = m_master.IBTransactionMaster();
        for (const Category &c : LoadCategories(tr)) {
            for (const Product &p : LoadProducts(tr, c.Id)) {
                if (p.Id != productId)
                    continue;
                r.categoryId = c.Id;
                r.categoryName = c.Name;
                r.productId = p.Id;
                r.productName = p.Name;
                r.productWidth = p.Width;
                r.productHeight = p.Height;
                r.productDpi = p.Dpi;
                r.productParams = p.Params;
            }
        }
        const ProductParams params = ReadProductParams(r.productParams);
        PriceGrid grid;
        // Locale and start date are fixed, so prices and calendar texts do not depend on the
        // machine or the day of the run.
        r.locale = QLocale(QLocale::English, QLocale::UnitedStates);
        r.calendarStart = QDate(2027, 1, 1);
        grid.Build(LoadPriceSteps(tr, productId), LoadOptions(tr, productId), params, QStringLiteral("0"),
                   r.calendarStart, r.locale, QStringLiteral("Spreads"), QStringLiteral("Calendar from"));
        // The rows are copied as the grid shows them, and the total and sheet count below come
        // from the same grid, so all of this has to follow Build().
        for (const PriceGridRow &row : grid.rows())
            r.priceRows << GenerationPriceRow{row.name, row.value, row.price, row.type};
        r.priceText = grid.TotalText();
        r.currencyText = QStringLiteral("EUR");
        r.companyId = QStringLiteral("DEMO");
        r.sheetCount = grid.SheetCount();
        const QList<CoverMaterial> materials = LoadCoverMaterials(tr, params.Materials);
        if (!materials.isEmpty()) {
            r.materialId = materials[0].Id;
            r.materialName = materials[0].Name;
            r.materialPicture = materials[0].Picture;
            r.materialLayout = materials[0].Layout;
        }
        const QStringList scenarios = ListScenarioFiles(kEdition + QStringLiteral("Scenarios"), params.ALModel);
        // With no scenario the path stays empty; the run then makes its sheets without photo
        // objects and hands all photos back as remaining.
        if (withScenario && !scenarios.isEmpty())
            r.scenarioPath = scenarios.first();
        return r;
    }

    // file is a bare name, put into the test's album folder. Tests that need other folders or a
    // full path call GenerateAlbumFile themselves.
    GenerationResult generate(const GenerationRequest &r, const QString &file, TestHost &host,
                              render::CalendarRenderer *calendars = nullptr)
    {
        return GenerateAlbumFile(r, out + file, folders, credentials, host, calendars);
    }

    doc::MasterDatabase m_master;
    doc::DbCredentials credentials;
    doc::Folders folders;
    QString out;
    QString logPath;
};

} // namespace

// The arguments are sheets, layouts, opening and closing layouts; the result names a layout for
// each sheet, or -1 for none. In the first case 8 sheets less 1 opening and 2 closing leave 5 for
// the middle layouts 1 to 3, taken in turn: 1 2 3 1 2.
TEST(GeneratorRules, LayoutPositionsOpeningMiddleCycledAndClosing)
{
    // One opening, middle A B C, two closing, eight sheets.
    EXPECT_EQ(SheetLayoutPositions(8, 6, 1, 2), (QList<int>{0, 1, 2, 3, 1, 2, 4, 5}));
    EXPECT_EQ(SheetLayoutPositions(4, 3, 1, 1), (QList<int>{0, 1, 1, 2}));
    EXPECT_EQ(SheetLayoutPositions(4, 3, 1, 0), (QList<int>{0, 1, 2, 1}));
    // Fewer sheets than opening layouts: the first two of the three are used, and neither middle
    // nor closing layouts get a place.
    EXPECT_EQ(SheetLayoutPositions(2, 6, 3, 2), (QList<int>{0, 1}));
    // No middle layouts: the middle sheets get none instead of a division by zero.
    EXPECT_EQ(SheetLayoutPositions(5, 2, 1, 1), (QList<int>{0, -1, -1, -1, 1}));
    // Counts beyond the children are clamped.
    EXPECT_EQ(SheetLayoutPositions(3, 2, 5, 5), (QList<int>{0, 1, -1}));
    // With no layouts at all both counts are clamped to 0, and each sheet is still listed, with
    // -1.
    EXPECT_EQ(SheetLayoutPositions(2, 0, 1, 1), (QList<int>{-1, -1}));
}

TEST(GeneratorRules, BalancingRaisesAndLowersTheMiddleSheets)
{
    // Opening 2, middle 2 4 6, closing 2; five sheets cycled to 2 4 6 in the middle.
    const QList<int> counts{2, 2, 4, 6, 2};
    // The start is worth 2 + 2 + 4 + 6 + 2 = 16 places. For 20 photos the first two middle sheets
    // each move up one layout, 2 to 4 and 4 to 6; the third is already at the maximum.
    QList<int> list = SheetLayoutPositions(5, 5, 1, 1);
    ASSERT_EQ(list, (QList<int>{0, 1, 2, 3, 4}));
    BalanceLayouts(list, counts, 1, 3, 3, 20, 2, 6, false);
    EXPECT_EQ(list, (QList<int>{0, 2, 3, 3, 4})); // 4, 6, 6: 20 places

    // BalanceLayouts changes the list in place, so each case starts from a fresh one.
    list = SheetLayoutPositions(5, 5, 1, 1);
    // 40 photos cannot be reached: three middle sheets at 6 plus opening and closing give 3 * 6 +
    // 4 = 22, and the balancing stops there.
    BalanceLayouts(list, counts, 1, 3, 3, 40, 2, 6, false);
    EXPECT_EQ(list, (QList<int>{0, 3, 3, 3, 4})); // all at the maximum: 22

    list = SheetLayoutPositions(5, 5, 1, 1);
    // The last argument allows lowering. From 16 places the middle sheets drop to the smallest
    // layout, 3 * 2 + 4 = 10, while opening and closing keep theirs.
    BalanceLayouts(list, counts, 1, 3, 3, 10, 2, 6, true);
    EXPECT_EQ(list, (QList<int>{0, 1, 1, 1, 4})); // lowered to 2, 2, 2: 10
}

TEST(GeneratorRules, SheetCodesCalendarDatesAndCoverWindows)
{
    doc::TIniStrings product;
    // WewStrona=COLOR takes away the page facing the cover: sheet 1 keeps its right half (XR) and
    // the last, sheet 4 of the 5 counted from cover 0, its left half (LX).
    product.setText(QStringLiteral("[Okladka]\r\nWewStrona=COLOR\r\n"));
    EXPECT_EQ(SheetLayoutCode(1, 5, true, true, QStringLiteral("FOTO"), product), QStringLiteral("XR"));
    EXPECT_EQ(SheetLayoutCode(4, 5, true, true, QStringLiteral("FOTO"), product), QStringLiteral("LX"));
    EXPECT_EQ(SheetLayoutCode(0, 5, true, true, QStringLiteral("SKORA"), product), QStringLiteral("CC"));
    EXPECT_EQ(SheetLayoutCode(2, 5, false, true, QStringLiteral("FOTO"), product), QStringLiteral("CC"));
    // This text has no WewStrona, so sheet 1 below gets both halves (LR); OPouchTyl=0 leaves the
    // cover itself with its right half.
    product.setText(QStringLiteral("[Okladka]\r\nOPouchTyl=0\r\n"));
    EXPECT_EQ(SheetLayoutCode(0, 5, true, true, QStringLiteral("OPOUCH"), product), QStringLiteral("XR"));
    EXPECT_EQ(SheetLayoutCode(1, 5, true, true, QStringLiteral("OPOUCH"), product), QStringLiteral("LR"));

    // 2027 is not a leap year, so a month after 31 January is clamped to 28 February.
    EXPECT_EQ(NextCalendarDate(QDate(2027, 1, 31), QStringLiteral("Month")), QDate(2027, 2, 28));
    EXPECT_EQ(NextCalendarDate(QDate(2027, 1, 1), QStringLiteral("Week")), QDate(2027, 1, 8));
    // The period names are matched by case: "month" is not known and leaves the date as it is.
    EXPECT_EQ(NextCalendarDate(QDate(2027, 1, 1), QStringLiteral("month")), QDate(2027, 1, 1));

    // 100 mm pages, 10 mm spine, 1 mm = 10 px at 254 dpi; margins 10;5;5;5.
    product.setText(QStringLiteral("[Okladka]\r\n"));
    // The front page starts after the back page and the spine, at 110 mm. The 10 mm margin lies at
    // the spine: x = 110 + 10 = 120 mm or 1200 px, width 100 - 10 - 5 = 85 mm, height 100 - 5 - 5
    // = 90 mm. On the back, in the next line, the window starts at the outer margin of 5 mm and
    // ends 10 mm before the spine.
    EXPECT_EQ(PouchWindowRect(false, product, 100, 100, 10, 254), QStringLiteral("1200;50;850;900"));
    EXPECT_EQ(PouchWindowRect(true, product, 100, 100, 10, 254), QStringLiteral("50;50;850;900"));

    // A window on a single-page cover lands on the page; on a spread on the front page.
    product.setText(QStringLiteral("[Okladka]\r\nFotkaIlosc=1\r\nFotkaPozRozm1=0;0;50;40\r\n"));
    // The window's position is measured from the middle of the page to the middle of the window,
    // and the result is in percent: 50 + 0 - 50 / 2 = 25 on a page 100 mm wide.
    const doc::RectF single = doc::TextToRectF(
        CoverPhotoWindows(product, 100, 100, 10, false).ReadString(QStringLiteral("Object1"), QStringLiteral("Rect"), {}));
    EXPECT_FLOAT_EQ(single.X, 25.f);
    EXPECT_FLOAT_EQ(single.Width, 50.f);
    // On the spread the same window moves right by back page and spine, 110 mm, and is scaled to
    // the full 210 mm: 135 / 210 is about 64.3 percent. Its width is about 23.8 percent, so it
    // ends near 88, still on the front page.
    const doc::RectF spread = doc::TextToRectF(
        CoverPhotoWindows(product, 100, 100, 10, true).ReadString(QStringLiteral("Object1"), QStringLiteral("Rect"), {}));
    EXPECT_NEAR(spread.X, (50 + 0 - 25 + 110) * 100.0 / 210, 1e-4);
    EXPECT_GT(spread.X + spread.Width, 50.f);
    EXPECT_LE(spread.X + spread.Width, 100.f);
}

TEST_F(Generation, EveryDemoProductWithAndWithoutScenario)
{
    const QStringList pics = photos(12);
    for (int productId : {1, 2, 3}) {
        for (bool withScenario : {true, false}) {
            // Names the product and scenario in each failure message, since six runs pass through
            // the same checks.
            SCOPED_TRACE(QStringLiteral("product %1, scenario %2").arg(productId).arg(withScenario).toStdString());
            GenerationRequest r = request(productId, withScenario);
            r.photos = pics;
            TestHost host;
            const QString file = QStringLiteral("p%1_%2.kdv2").arg(productId).arg(withScenario);
            const GenerationResult result = generate(r, file, host);
            EXPECT_EQ(result.status, GenerationResult::Status::Completed) << result.message.toStdString();
            EXPECT_FALSE(host.flag);
            EXPECT_EQ(result.sheetsMade, r.sheetCount);
            EXPECT_GT(host.positions, 0);
            // Progress is counted in finer steps than sheets, so its maximum must exceed their
            // number. The hooks of the stop tests count on this to act inside a run.
            EXPECT_GT(host.max, r.sheetCount);

            const AlbumContents c = readAlbum(out + file, credentials);
            ASSERT_TRUE(c.open);
            EXPECT_EQ(c.sheets.size(), r.sheetCount);
            EXPECT_EQ(c.thumbnails, r.sheetCount);
            EXPECT_EQ(c.params.at("album/szablonid"), QString::number(productId));
            // The album keeps the first 32 characters of the product name.
            EXPECT_EQ(c.params.at("album/szablonnazwa"), r.productName.left(32));
            EXPECT_EQ(c.params.at("album/kident"), QStringLiteral("DEMO"));
            EXPECT_EQ(c.params.at("album/cena"), r.priceText);
            EXPECT_EQ(c.params.at("strona/szer"), QString::number(r.productWidth));
            // ASSERT, because the next lines index the first row.
            ASSERT_EQ(c.priceRows.size(), r.priceRows.size());
            EXPECT_EQ(c.priceRows[0][0], r.priceRows[0].name);
            EXPECT_EQ(c.priceRows[0][1], r.priceRows[0].text);
            EXPECT_FALSE(c.densityX.isEmpty());
            const ProductParams p = ReadProductParams(r.productParams);
            EXPECT_EQ(c.params.at("okladka/okladka"), p.HasCover ? QStringLiteral("T") : QStringLiteral("N"));
            // Sheet numbers start at 0 with a cover and at 1 without one.
            EXPECT_EQ(c.sheets.first().section(u' ', 0, 0), p.HasCover ? QStringLiteral("0") : QStringLiteral("1"));
            if (withScenario) {
                EXPECT_GT(c.photoObjects, 0);
                // Photos are placed in the order given, so those in the album are the first of the
                // list and remaining is exactly the rest.
                EXPECT_EQ(c.photoFiles, pics.mid(0, c.photoFiles.size()));
                EXPECT_EQ(c.viewBins, c.photoFiles.size());
                EXPECT_EQ(c.imagesOfOtherFiles, 0);
                EXPECT_EQ(result.remaining, pics.mid(c.photoFiles.size()));
            } else {
                EXPECT_EQ(c.photoObjects, 0);
                EXPECT_EQ(result.remaining, pics);
            }
            // For this cover kind the material goes into the cover sheet's parameters by its id,
            // and the cover's picture window is an XFOTKA object, kept apart from the photo
            // objects.
            if (p.CoverKind == u"SKORA+FOTKA") {
                EXPECT_EQ(c.sheets.first(), QStringLiteral("0 CC"));
                EXPECT_TRUE(c.sheetParams.first().contains(QStringLiteral("Typ1=SKORA+FOTKA")));
                EXPECT_TRUE(c.sheetParams.first().contains(QStringLiteral("SkoraID=%1").arg(r.materialId)));
                EXPECT_EQ(c.xfotka, 1);
                EXPECT_EQ(c.params.at("okladka/FotkaIlosc"), QStringLiteral("1"));
                EXPECT_EQ(c.params.at("okladka/mbzew"), QStringLiteral("0"));
            }
            if (productId == 1) {
                EXPECT_EQ(c.densityX, QStringLiteral("50"));
                EXPECT_EQ(c.densityY, QStringLiteral("35"));
                // An inner side other than EDIT: the first spread is right-only, the last left-only.
                EXPECT_EQ(c.sheets[1], QStringLiteral("1 XR"));
                // The cover takes number 0, so the last of sheetCount sheets has the number
                // sheetCount - 1.
                EXPECT_EQ(c.sheets.last(), QStringLiteral("%1 LX").arg(r.sheetCount - 1));
            }
        }
    }
    // One log serves all six runs; a single entry from any of them fails the test here.
    EXPECT_EQ(log().toStdString(), "");
}

TEST_F(Generation, APouchCoverKeepsItsHalvesAndWindows)
{
    GenerationRequest r = request(1);
    // The cover kind is changed in the raw text after request() has used the original, so prices,
    // material and scenario remain those of the FOTO product and the cover alone is built
    // differently.
    r.productParams.replace(QStringLiteral("Rodzaj=FOTO"),
                            QStringLiteral("Rodzaj=OPOUCH\r\nOPouchTyl=0\r\nOPouchKolor=204080"));
    r.photos = photos(4);
    TestHost host;
    const GenerationResult result = generate(r, QStringLiteral("pouch.kdv2"), host);
    EXPECT_EQ(result.status, GenerationResult::Status::Completed) << log().toStdString();
    const AlbumContents c = readAlbum(out + QStringLiteral("pouch.kdv2"), credentials);
    ASSERT_TRUE(c.open);
    // OPouchTyl=0 drops the back half throughout: the code is XR, the first half's type is
    // OPouchNULL, and a window is written for the second half only.
    EXPECT_EQ(c.sheets.first(), QStringLiteral("0 XR"));
    const doc::ParamsText cover(c.sheetParams.first());
    EXPECT_EQ(cover.value(QStringLiteral("Typ1")), QStringLiteral("OPouchNULL"));
    EXPECT_EQ(cover.value(QStringLiteral("Typ2")), QStringLiteral("OPouchFOTO"));
    EXPECT_EQ(cover.value(QStringLiteral("SZYK")), QStringLiteral("XR"));
    EXPECT_FALSE(cover.contains(QStringLiteral("OPOkno1")));
    EXPECT_FALSE(cover.value(QStringLiteral("OPOkno2")).isEmpty());
    EXPECT_EQ(cover.value(QStringLiteral("OPKolor")), QStringLiteral("204080"));
    EXPECT_EQ(c.params.at("okladka/OPouchTyl"), QStringLiteral("0"));
    EXPECT_EQ(c.params.at("okladka/OPouchKolor"), QStringLiteral("204080"));
}

TEST_F(Generation, StopEndsAfterTheSheetInHandAndASecondRunUsesTheRest)
{
    GenerationRequest r = request(1);
    r.photos = photos(40);
    TestHost host;
    // Stop is pressed a third of the way through.
    host.onStep = [](TestHost &h, const QString &) {
        // Multiplied rather than divided, so nothing is lost to rounding: with a maximum of 90 the
        // flag is cleared from step 30 on.
        if (h.positions * 3 >= h.max)
            h.flag = false;
    };
    const GenerationResult first = generate(r, QStringLiteral("stopped.kdv2"), host);
    EXPECT_EQ(first.status, GenerationResult::Status::Stopped);
    EXPECT_GE(first.sheetsMade, 1);
    EXPECT_LT(first.sheetsMade, r.sheetCount);
    const AlbumContents a = readAlbum(out + QStringLiteral("stopped.kdv2"), credentials);
    // The sheet being made when Stop came is finished and kept, so the file has exactly as many
    // sheets as the result reports, each with its thumbnail.
    EXPECT_EQ(a.sheets.size(), first.sheetsMade);
    EXPECT_EQ(a.thumbnails, first.sheetsMade);
    // Parameters and price rows are there even though the run stopped early.
    EXPECT_FALSE(a.params.empty());
    EXPECT_EQ(a.priceRows.size(), r.priceRows.size());
    // The rest begins right after the last photo placed, so none is lost or used twice between the
    // two runs.
    EXPECT_EQ(first.remaining, r.photos.mid(a.photoFiles.size()));
    EXPECT_EQ(a.imagesOfOtherFiles, 0);
    ASSERT_FALSE(first.remaining.isEmpty());

    r.photos = first.remaining;
    TestHost again;
    // Writes to the same file name: the first album must be replaced, not added to, which the
    // sheet count below shows.
    const GenerationResult second = generate(r, QStringLiteral("stopped.kdv2"), again); // over the first file
    EXPECT_EQ(second.status, GenerationResult::Status::Completed);
    const AlbumContents b = readAlbum(out + QStringLiteral("stopped.kdv2"), credentials);
    EXPECT_EQ(b.sheets.size(), r.sheetCount);
    ASSERT_FALSE(b.photoFiles.isEmpty());
    EXPECT_EQ(b.photoFiles.first(), first.remaining.first());
    EXPECT_EQ(b.imagesOfOtherFiles, 0);
}

TEST_F(Generation, APhotoDecodedAheadIsTheOneAskedForWhateverComesNext)
{
    const QStringList pics = photos(4, QStringLiteral("ahead"));
    const QString missing = pics[0] + QStringLiteral(".gone");
    // All four fields are compared, so a wrong picture, size, view or error text each shows up.
    const auto same = [](const DecodedPhoto &a, const DecodedPhoto &b) {
        return a.bytes == b.bytes && a.size == b.size && a.view == b.view && a.error == b.error;
    };
    PhotoPrefetch prefetch;
    prefetch.fetch(pics[0]);
    // In order, then one that was not the one named next, a missing file, and one left in flight.
    const QList<std::pair<QString, QString>> takes = {
        {pics[0], pics[1]}, {pics[1], pics[3]}, {pics[2], missing}, {missing, pics[3]}, {pics[3], pics[0]}};
    // Each take names the photo to decode next. pics[1] announces pics[3], but pics[2] is asked
    // for, so the photo decoded ahead must not be handed out in its place. The last take announces
    // pics[0], which nobody collects: prefetch is destroyed with that work still pending.
    for (const auto &[path, next] : takes) {
        SCOPED_TRACE(path.toStdString());
        const DecodedPhoto photo = prefetch.take(path, next);
        // Compared with a direct decode of the same path: decoding ahead may change the timing but
        // not the result.
        EXPECT_TRUE(same(photo, DecodePhotoForAlbum(path)));
        EXPECT_EQ(photo.error.isEmpty(), path != missing);
        if (path != missing)
            EXPECT_EQ(photo.view.size(), QSize(int(float(photo.size.width()) * 0.3f), int(float(photo.size.height()) * 0.3f)));
    }
}

TEST_F(Generation, TheRunWritesUnsyncedAndTheFileGetsTheTemplatesWriteModeBack)
{
    auto params = [&](const QString &path) {
        db::ConnectParams p;
        p.path = path;
        p.user = credentials.user;
        p.password = credentials.password;
        return p;
    };
    const QString copy = out + QStringLiteral("template-copy.fdb");
    // The template's own write mode is read from a copy made the same way as an album.
    ASSERT_TRUE(CopyAlbumTemplate(test::programDir() + QStringLiteral("NewAlbum.fdot"), copy));
    const bool templateMode = db::Database::forcedWrites(params(copy));
    // If the template did not sync its writes, a mode put back at the end could not be told from
    // one that was never changed, so the test would prove nothing.
    ASSERT_TRUE(templateMode) << "the empty album is expected to sync its writes";

    GenerationRequest r = request(1);
    r.photos = photos(6);
    // Both ways for a run to end, completed and stopped, must put the write mode back.
    for (const bool stop : {false, true}) {
        const QString file = out + (stop ? QStringLiteral("fw-stopped.kdv2") : QStringLiteral("fw.kdv2"));
        TestHost host;
        // -1 means not asked yet, 0 unsynced, 1 synced. The check for 0 after the run therefore
        // also fails if the hook never got to ask.
        int seenDuring = -1;
        host.onStep = [&](TestHost &h, const QString &) {
            // Asked once, a few steps in, when the album file already exists and is being written.
            // In the second round the same step also asks for the stop.
            if (seenDuring < 0 && h.positions > 2) {
                seenDuring = db::Database::forcedWrites(params(file)) ? 1 : 0;
                if (stop)
                    h.flag = false;
            }
        };
        const GenerationResult g = GenerateAlbumFile(r, file, folders, credentials, host, nullptr);
        EXPECT_EQ(g.status, stop ? GenerationResult::Status::Stopped : GenerationResult::Status::Completed);
        EXPECT_EQ(seenDuring, 0) << "stop " << stop;
        EXPECT_EQ(db::Database::forcedWrites(params(file)), templateMode) << "stop " << stop;
        EXPECT_TRUE(readAlbum(file, credentials).open);
    }
    EXPECT_EQ(log().toStdString(), "");
}

// The child's side of AKilledGenerationLeavesAnAlbumThatOpensAndSyncsItsWrites: generates into
// the file the environment names and, a third of the way through, in the middle of a sheet,
// says so and waits to be killed.
TEST_F(Generation, ProbeGenerateUntilKilled)
{
    // Without the variable the test skips itself, so a normal run of the whole suite does not stop
    // here and wait for input.
    const QString file = qEnvironmentVariable("ZV_PROBE_GENERATE");
    if (file.isEmpty())
        GTEST_SKIP() << "run by AKilledGenerationLeavesAnAlbumThatOpensAndSyncsItsWrites in a child process";
    GenerationRequest r = request(1);
    r.photos = photos(40);
    TestHost host;
    host.onStep = [](TestHost &h, const QString &) {
        if (h.positions * 3 >= h.max) {
            std::printf("PROBE waiting\n");
            // Output into a pipe is buffered; without the flush the line would stay in this
            // process and the parent would wait until its time ran out.
            std::fflush(stdout);
            std::getchar(); // the parent keeps standard input open and kills this process
        }
    };
    GenerateAlbumFile(r, file, folders, credentials, host, nullptr);
    // Reached only if the process was not killed while waiting; the parent takes this line as a
    // failure.
    std::printf("PROBE finished\n");
}

TEST_F(Generation, AKilledGenerationLeavesAnAlbumThatOpensAndSyncsItsWrites)
{
    const QString file = out + QStringLiteral("killed.kdv2");
    QProcess child;
    // The whole environment is passed on with one variable added, so the child finds its libraries
    // and settings as this process does.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZV_PROBE_GENERATE"), file);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // Starts this same test program again, limited to the one test that plays the child.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=Generation.ProbeGenerateUntilKilled")});
    ASSERT_TRUE(child.waitForStarted(30000));
    QByteArray said;
    QElapsedTimer t;
    t.start();
    // Ends at the child's message, at its death or after four minutes. Reading waits one second at
    // most, so the other two conditions are looked at regularly.
    while (!said.contains("PROBE waiting") && child.state() == QProcess::Running && t.elapsed() < 240000) {
        child.waitForReadyRead(1000);
        said += child.readAll();
    }
    child.kill(); // SIGKILL: nothing of the generator's own runs after it
    child.waitForFinished(30000);
    // Collects what was still in the pipe, so the two checks below see the child's complete output
    // and can print it on failure.
    said += child.readAll();
    ASSERT_TRUE(said.contains("PROBE waiting")) << said.toStdString();
    ASSERT_FALSE(said.contains("PROBE finished")) << said.toStdString();
    // No rights for group or others: the file has to be private while it is being written, since
    // after a kill nothing is left to restrict it later.
    EXPECT_EQ(QFileInfo(file).permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
              QFileDevice::Permissions());

    // It opens with the sheets finished before the kill and nothing of the sheet in hand.
    const AlbumContents c = readAlbum(file, credentials);
    ASSERT_TRUE(c.open) << log().toStdString();
    EXPECT_GE(c.sheets.size(), 1);
    // No sheet without a thumbnail: a sheet is either stored completely or not at all.
    EXPECT_EQ(c.thumbnails, c.sheets.size());
    db::ConnectParams p{file, credentials.user, credentials.password};
    {
        // A plain connection after readAlbum has closed its own. The three counts look for objects
        // without a sheet, object data without an object and sheet data without a sheet, leftovers
        // that readAlbum's joins would not show.
        db::Database db;
        db.connect(p);
        db::Transaction tr(db);
        EXPECT_EQ(db::selectValue(tr, QStringLiteral("select count(*) from OBIEKTY o where not exists "
                                                     "(select 1 from ARKUSZE a where a.ID = o.ARKUSZ_ID)"))
                      .toInt(),
                  0);
        EXPECT_EQ(db::selectValue(tr, QStringLiteral("select count(*) from OBIEKTYBIN b where not exists "
                                                     "(select 1 from OBIEKTY o where o.ID = b.OBIEKTID)"))
                      .toInt(),
                  0);
        EXPECT_EQ(db::selectValue(tr, QStringLiteral("select count(*) from ARKUSZEBIN b where not exists "
                                                     "(select 1 from ARKUSZE a where a.ID = b.ARKUSZID)"))
                      .toInt(),
                  0);
        // Nothing was changed, so the transaction is rolled back, and the connection is closed
        // before the write mode is asked for by path.
        tr.rollback();
        db.disconnect();
    }
    // Opening it gave it synced writes back, for every edit from now on.
    EXPECT_TRUE(db::Database::forcedWrites(p));
    // Opening an album from a completed or stopped run leaves the log empty, as the write mode
    // test checks; after a kill the opening must leave this entry.
    EXPECT_TRUE(log().contains(QStringLiteral("U1.OA.1112")));
}

// Photos that cannot be read are used up without writing their objects, and the run names them:
// a file that only starts like a JPEG, a text file named ".jpg" and the first 20 kB of a camera
// file (a header and the top rows: the codec reports that it ends early).
TEST_F(Generation, UnreadablePhotosAreUsedUpWithoutWritingTheirObjectsAndNamed)
{
    GenerationRequest r = request(3);
    QStringList pics = photos(6);
    // Returns nothing, which is what allows ASSERT in it. A failed ASSERT leaves the lambda, not
    // the test.
    auto write = [](const QString &path, const QByteArray &bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    };
    // The length is given because it takes in the closing zero byte: 4 header bytes, 19 characters
    // of text and the zero make 24.
    write(pics[1], QByteArray("\xFF\xD8\xFF\xE0 not really a photo", 24));
    write(pics[3], QByteArray("Dear Anna, the photos are on the disk.\n"));
    QImage camera(2400, 1600, QImage::Format_RGB32);
    // A pattern that changes at each pixel compresses badly, which makes the file large enough for
    // 20 kB to be a small part of it.
    for (int y = 0; y < camera.height(); ++y)
        for (int x = 0; x < camera.width(); ++x)
            camera.setPixel(x, y, qRgb((x * 7 + y * 3) % 256, (x ^ y) % 256, (x * y) % 256));
    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(camera.save(&buffer, "JPEG", 92));
    }
    // Makes sure that the cut below really falls inside the picture data; a small file would pass
    // through left() whole and be readable.
    ASSERT_GT(jpeg.size(), 100 * 1024);
    write(pics[4], jpeg.left(20 * 1024));
    r.photos = pics;
    TestHost host;
    const GenerationResult result = generate(r, QStringLiteral("corrupt.kdv2"), host);
    EXPECT_EQ(result.status, GenerationResult::Status::Completed);
    // The unreadable photos are reported in the order they were given.
    EXPECT_EQ(result.unreadable, QStringList({pics[1], pics[3], pics[4]}));
    const AlbumContents c = readAlbum(out + QStringLiteral("corrupt.kdv2"), credentials);
    ASSERT_TRUE(c.open);
    // The readable photos close up: pics[2] directly follows pics[0], with no place left empty for
    // the bad file between them.
    EXPECT_EQ(c.photoFiles.mid(0, 3), QStringList({pics[0], pics[2], pics[5]}));
    EXPECT_EQ(c.viewBins, c.photoFiles.size());
    EXPECT_EQ(c.imagesOfOtherFiles, 0);
    // One entry for each photo that could not be read.
    EXPECT_EQ(log().count(QStringLiteral("UAW.UO.3170")), 3);
}

TEST(GeneratorRules, TheEndOfARunNamesTheFirstTenUnreadablePhotosAndCountsTheRest)
{
    doc::TIniStrings table;
    table.setText(QStringLiteral("[Form_AlbumWizard]\r\n18034=Not read:\r\n18035=and %d more\r\n"));
    // The table is shared by the whole process, so the test clears it again at its end; otherwise
    // later tests would get these texts.
    doc::setLanguageTable(table);
    QStringList twelve;
    for (int i = 0; i < 12; ++i)
        twelve << QStringLiteral("/photos/p%1.jpg").arg(i);
    EXPECT_EQ(UnreadablePhotosText({}), QString());
    EXPECT_EQ(UnreadablePhotosText(twelve.mid(0, 2)), QStringLiteral("Not read:\n/photos/p0.jpg\n/photos/p1.jpg"));
    // Ten names are listed and the last line counts the others, 12 - 10 = 2.
    EXPECT_EQ(UnreadablePhotosText(twelve), QStringLiteral("Not read:\n") + twelve.mid(0, 10).join(u'\n') + QStringLiteral("\nand 2 more"));
    doc::setLanguageTable({});
}

TEST_F(Generation, ASheetThatFailsIsNamedAtTheEndOfTheRun)
{
    GenerationRequest r = request(1);
    r.photos = photos(4);
    TestHost host;
    // One failing step half way through the run lands inside a sheet in the middle.
    int steps = 0;
    host.onStep = [&](TestHost &h, const QString &) {
        // Counts the calls itself and compares for equality, so the failure is asked for exactly
        // once, whatever positions the run reports.
        if (++steps == h.max / 2)
            h.failNextPump = true;
    };
    const GenerationResult g = generate(r, QStringLiteral("failed-sheet.kdv2"), host);
    // A failing sheet does not end the run: it still counts as completed, and failedSheets tells
    // which one was hit.
    EXPECT_EQ(g.status, GenerationResult::Status::Completed);
    ASSERT_EQ(g.failedSheets.size(), 1) << log().toStdString();
    EXPECT_GT(g.failedSheets[0], 0);
    EXPECT_LT(g.failedSheets[0], r.sheetCount);
    EXPECT_TRUE(log().contains(QStringLiteral("the sheet failed")));

    // The same request without the failing step reports no sheet, so the failure above came from
    // the pump and not from the request.
    TestHost clean;
    EXPECT_TRUE(generate(r, QStringLiteral("clean.kdv2"), clean).failedSheets.isEmpty());
}

TEST(GeneratorRules, TheEndOfARunNamesTheSheetsThatFailed)
{
    EXPECT_EQ(FailedSheetsText({}), QString());
    // Sheet 0 is called the cover, and the others go by their number.
    EXPECT_EQ(FailedSheetsText({0, 3}), QStringLiteral("These pages could not be made completely; look at them before you "
                                                       "order:\nCover\nSpread 3"));
}

TEST_F(Generation, TheTemplateReplacesAReadOnlyTargetAndIsLeftWritable)
{
    const QString target = out + QStringLiteral("ro.kdv2");
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    // Set after writing, so the copy has to deal with an existing file that its owner may not
    // write.
    QFile::setPermissions(target, QFile::ReadOwner);
    EXPECT_TRUE(CopyAlbumTemplate(test::programDir() + QStringLiteral("NewAlbum.fdot"), target));
    EXPECT_TRUE(QFileInfo(target).isWritable());
    // Larger than the three bytes of "old", so the content was replaced.
    EXPECT_GT(QFileInfo(target).size(), 3);

    doc::Folders noTemplate = folders;
    // The album folder holds no NewAlbum.fdot, so the run finds no template there. It must report
    // that, leave no file behind and log it.
    noTemplate.ProgramDir = out;
    TestHost host;
    const GenerationResult r = GenerateAlbumFile(request(1), out + QStringLiteral("none.kdv2"), noTemplate,
                                                 credentials, host, nullptr);
    EXPECT_EQ(r.status, GenerationResult::Status::NoTemplate);
    EXPECT_FALSE(QFileInfo::exists(out + QStringLiteral("none.kdv2")));
    EXPECT_TRUE(log().contains(QStringLiteral("UAW.aGE.2031")));
}

TEST(PhotoSelection, AFolderTreeWithoutHiddenEntriesDotFoldersOrLinkLoops)
{
    const QString root = test::newTempFolder(QStringLiteral("scan"));
    QDir().mkpath(root + QStringLiteral("sub/deeper"));
    QDir().mkpath(root + QStringLiteral(".thumbs"));
    // The files are empty, so the choice goes by name alone: the ending counts in either case,
    // while other endings, no ending and names starting with a dot are left out.
    for (const char *name : {"a.JPG", "b.png", "notes.txt", "noext", ".hidden.jpg", "sub/c.tif", "sub/deeper/d.jpeg",
                             ".thumbs/e.jpg"}) {
        QFile f(root + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // A link back to the root and one to the file system's root: neither is followed.
    ASSERT_TRUE(QFile::link(root, root + QStringLiteral("sub/loop")));
    ASSERT_TRUE(QFile::link(QStringLiteral("/"), root + QStringLiteral("sub/everything")));
    QStringList found = ScanFolderForPhotos(root);
    for (QString &p : found)
        p = QDir(root).relativeFilePath(p);
    // Sorted because this test is about which files are found; the next one checks the order.
    found.sort();
    EXPECT_EQ(found, (QStringList{QStringLiteral("a.JPG"), QStringLiteral("b.png"), QStringLiteral("sub/c.tif"),
                                  QStringLiteral("sub/deeper/d.jpeg")}));

    // Stop ends a long scan with what it has.
    int asked = 0;
    // The scan asks this whether to go on: yes the first time, no the second, so it has to end
    // before it has all four photos.
    const QStringList stopped = ScanFolderForPhotos(root, [&] { return ++asked < 2; });
    EXPECT_LT(stopped.size(), 4);
}

TEST(PhotoSelection, AFolderFillsTheAlbumInNameOrderIgnoringCase)
{
    const QString root = test::newTempFolder(QStringLiteral("order"));
    QDir().mkpath(root + QStringLiteral("B-later"));
    QDir().mkpath(root + QStringLiteral("a-first"));
    const QStringList names{QStringLiteral("photo07.jpg"), QStringLiteral("Photo03.JPG"), QStringLiteral("holiday.png"),
                            QStringLiteral("photo11.jpg"), QStringLiteral("Beach.jpg"), QStringLiteral("photo01.jpg"),
                            QStringLiteral("zebra.jpg"), QStringLiteral("Anna.jpg"), QStringLiteral("photo05.jpg"),
                            QStringLiteral("B-later/x.jpg"), QStringLiteral("B-later/W.jpg"), QStringLiteral("a-first/y.jpg")};
    for (const QString &name : names) {
        QFile f(root + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Not sorted here, since the order of the result is what is tested.
    QStringList found = ScanFolderForPhotos(root);
    for (QString &p : found)
        p = QDir(root).relativeFilePath(p);
    // The files of a folder come before its subfolders, both by name without regard to case. A
    // plain comparison would put Photo03.JPG before holiday.png and B-later before a-first.
    EXPECT_EQ(found, (QStringList{QStringLiteral("Anna.jpg"), QStringLiteral("Beach.jpg"), QStringLiteral("holiday.png"),
                                  QStringLiteral("photo01.jpg"), QStringLiteral("Photo03.JPG"), QStringLiteral("photo05.jpg"),
                                  QStringLiteral("photo07.jpg"), QStringLiteral("photo11.jpg"), QStringLiteral("zebra.jpg"),
                                  QStringLiteral("a-first/y.jpg"), QStringLiteral("B-later/W.jpg"),
                                  QStringLiteral("B-later/x.jpg")}));
}

TEST(PhotoSelection, PlacesAndColoursOfBothModes)
{
    const QStringList middle{QStringLiteral("2"), QStringLiteral("3")};
    // Six middle sheets take 2 and 3 places in turn, 15 together, plus 4 for opening and closing:
    // 19 places, an exact match for 19 photos.
    PhotoMatch m = MatchPhotos(false, 19, 6, 4, middle, 2, 3, 10);
    EXPECT_EQ(m.places, 19);
    EXPECT_EQ(m.colour, MatchColour::Exact);
    EXPECT_EQ(MatchPhotos(false, 20, 6, 4, middle, 2, 3, 10).colour, MatchColour::Over);
    EXPECT_EQ(MatchPhotos(false, 3, 6, 4, {}, 100, 0, 10).places, 4); // no middle layouts
    // With balancing the places are a range, from 4 + 6 * 2 = 16 to 4 + 6 * 3 = 22. Both ends
    // count as exact, 15 is short and 23 is over.
    m = MatchPhotos(true, 15, 6, 4, middle, 2, 3, 10);
    EXPECT_EQ(m.placesText, QStringLiteral("16÷22"));
    EXPECT_EQ(m.colour, MatchColour::Short);
    EXPECT_EQ(MatchPhotos(true, 16, 6, 4, middle, 2, 3, 10).colour, MatchColour::Exact);
    EXPECT_EQ(MatchPhotos(true, 22, 6, 4, middle, 2, 3, 10).colour, MatchColour::Exact);
    EXPECT_EQ(MatchPhotos(true, 23, 6, 4, middle, 2, 3, 10).colour, MatchColour::Over);
    EXPECT_TRUE(MatchPhotos(false, 0, 0, 0, {}, 100, 0, 0).fillText.isEmpty());
}

TEST_F(Generation, TheDemoCalendarScenarioDatesEverySheetAMonthOn)
{
    GenerationRequest r = request(1);
    r.scenarioPath = kEdition + QStringLiteral("Scenarios/Calendars/Calendar.SQ30.scenar");
    ASSERT_TRUE(QFileInfo::exists(r.scenarioPath));
    r.calendarStart = QDate(2027, 1, 1);
    r.photos = photos(4);
    TestHost host;
    ASSERT_EQ(generate(r, QStringLiteral("wall.kdv2"), host).status, GenerationResult::Status::Completed)
        << log().toStdString();
    // Opened here directly, because readAlbum does not return the parameters of single objects.
    doc::AlbumView view;
    render::TGenArkusz geometry;
    doc::Album album(view, geometry, credentials);
    album.OpenAlbum(out + QStringLiteral("wall.kdv2"));
    ASSERT_TRUE(album.AlbumOpen);
    db::Query q(album.IBTransactionAlbum());
    q.setSql(QStringLiteral("select o.PARAMS from OBIEKTY o join ARKUSZE a on a.ID = o.ARKUSZ_ID "
                            "where o.TYP = 'KALENDARZ' order by a.KOLEJ"));
    q.exec();
    QStringList dates;
    while (q.next())
        dates << doc::ParamsText(q.asString(QStringLiteral("PARAMS"))).value(QStringLiteral("Data"));
    album.CloseAlbum();
    ASSERT_GE(dates.size(), 3);
    // The dates are written day first, so these are the first of January, February and March.
    EXPECT_EQ(dates.mid(0, 3), (QStringList{QStringLiteral("01-01-2027"), QStringLiteral("01-02-2027"),
                                            QStringLiteral("01-03-2027")}));
    EXPECT_EQ(log().toStdString(), "");
}

// A calendar renderer that paints every calendar one colour, so its textures are told apart
// from the placeholder picture's.
struct SolidCalendars : render::CalendarRenderer {
    QImage RenderCalendarObject(const doc::TObj &, int, int) override
    {
        QImage img(512, 512, QImage::Format_ARGB32_Premultiplied);
        img.fill(QColor(200, 0, 200));
        return img;
    }
    // Left empty, so the calendar objects stay as the generator set them up and only the drawing
    // differs.
    void InitCalendarObject(doc::TObj &, int, int) override {}
    void ReplaceCalendarTemplate(doc::TObj &) override {}
};

TEST_F(Generation, TheCalendarsTexturesAreDrawnByTheCallersCalendarRenderer)
{
    GenerationRequest r = request(1);
    r.scenarioPath = kEdition + QStringLiteral("Scenarios/Calendars/Calendar.SQ30.scenar");
    r.photos = photos(2);
    SolidCalendars calendars;
    TestHost host;
    ASSERT_EQ(generate(r, QStringLiteral("painted.kdv2"), host, &calendars).status, GenerationResult::Status::Completed)
        << log().toStdString();
    doc::AlbumView view;
    render::TGenArkusz geometry;
    doc::Album album(view, geometry, credentials);
    album.OpenAlbum(out + QStringLiteral("painted.kdv2"));
    ASSERT_TRUE(album.AlbumOpen);
    db::Query q(album.IBTransactionAlbum());
    q.setSql(QStringLiteral("select b.TEXTURA from OBIEKTY o join OBIEKTYBIN b on b.OBIEKTID = o.ID "
                            "where o.TYP = 'KALENDARZ'"));
    q.exec();
    int textures = 0;
    while (q.next()) {
        const QImage texture = imaging::textureFromBytes(q.value(QStringLiteral("TEXTURA")).toByteArray());
        // The middle of the 512 x 512 picture. A missing or smaller texture has no such pixel and
        // gives an invalid colour, which fails too.
        EXPECT_EQ(texture.pixelColor(256, 256), QColor(200, 0, 200));
        ++textures;
    }
    album.CloseAlbum();
    // One calendar for each sheet; the count also keeps the loop above from passing with no rows
    // at all.
    EXPECT_EQ(textures, r.sheetCount);
}

TEST_F(Generation, MonthCalendarsGetConsecutiveMonthsInSheetOrder)
{
    QString file;
    // Any month calendar of the program will do; the last one listed is kept, as a path relative
    // to the calendars folder.
    for (const QFileInfo &f : QDir(folders.CalendarsDir() + QStringLiteral("Month")).entryInfoList({QStringLiteral("*.calendar")}))
        file = QStringLiteral("Month/") + f.fileName();
    ASSERT_FALSE(file.isEmpty());
    const QString scenario = test::newTempFolder(QStringLiteral("scenario")) + QStringLiteral("Year.SQ30.scenar");
    {
        QFile f(scenario);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // No opening or closing layouts, so the single layout, one photo place and one month
        // calendar, is repeated on all sheets.
        f.write(QStringLiteral("<S><Group CountA=\"0\" CountC=\"0\"><Layout PhotoCount=\"1\">"
                               "<Object><Type>FOTKA</Type><Rect>5;5;40;90</Rect></Object>"
                               "<Object><Type>KALENDARZ</Type><Rect>55;5;40;90</Rect><File>%1</File>"
                               "<CalendarType>Month</CalendarType></Object>"
                               "</Layout></Group></S>")
                    .arg(file)
                    .toUtf8());
    }
    GenerationRequest r = request(3);
    r.scenarioPath = scenario;
    // Starts on the 31st, so the very first step has to clamp the day.
    r.calendarStart = QDate(2027, 1, 31);
    r.photos = photos(3);
    TestHost host;
    const GenerationResult result = generate(r, QStringLiteral("calendar.kdv2"), host);
    ASSERT_EQ(result.status, GenerationResult::Status::Completed);
    // Stepped month by month, as the sheets are: 31 January, 28 February, 28 March. Adding two
    // months at once would give 31 March instead.
    QDate next(2027, 1, 31);
    for (int i = 0; i < r.sheetCount; ++i)
        next = next.addMonths(1);
    // The result carries the date following the last sheet's.
    EXPECT_EQ(result.calendarStart, next);

    const AlbumContents c = readAlbum(out + QStringLiteral("calendar.kdv2"), credentials);
    ASSERT_TRUE(c.open);
    EXPECT_EQ(c.photoFiles, r.photos); // the later photo objects stay empty
    doc::AlbumView view;
    render::TGenArkusz geometry;
    doc::Album album(view, geometry, credentials);
    album.OpenAlbum(out + QStringLiteral("calendar.kdv2"));
    db::Query q(album.IBTransactionAlbum());
    q.setSql(QStringLiteral("select o.PARAMS from OBIEKTY o join ARKUSZE a on a.ID = o.ARKUSZ_ID "
                            "where o.TYP = 'KALENDARZ' order by a.KOLEJ"));
    q.exec();
    QStringList dates;
    while (q.next())
        dates << doc::ParamsText(q.asString(QStringLiteral("PARAMS"))).value(QStringLiteral("Data"));
    album.CloseAlbum();
    // One date a sheet, cover included; ASSERT, because the lines below index the list.
    ASSERT_EQ(dates.size(), r.sheetCount);
    EXPECT_EQ(dates[0], QStringLiteral("31-01-2027"));
    EXPECT_EQ(dates[1], QStringLiteral("28-02-2027"));
    EXPECT_EQ(dates[2], QStringLiteral("28-03-2027")); // a clamped day stays clamped
}
