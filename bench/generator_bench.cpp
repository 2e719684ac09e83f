// A new album from the wizard's request: the demo "Classic photo book 30x30" at its largest page
// count (20 spreads and the cover) with the demo "Family" scenario and 60 photos of 24 megapixels,
// generated into a copy of the empty album as the wizard's Generate runs it. In the same run it
// measures the floor the generator cannot go below: every photo file read once and decoded once
// straight to the size the album keeps of it. Prints the time and the peak memory of both and
// checks the targets: generation at most 1.5 times the floor, and the memory it adds at most a
// few photos' worth, however many photos there are.
//
// Usage: bench_generator [--photos N]

#include "bench/bench_support.h"
#include "document/folders.h"
#include "document/log.h"
#include "document/master_database.h"
#include "platform/core/folders.h"
#include "platform/db/database.h"
#include "platform/imaging/codec.h"
#include "wizard/album_generator.h"
#include "wizard/price_grid.h"
#include "wizard/product_catalogue.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace zv;

namespace {

constexpr int kWidth = 6000, kHeight = 4000;

struct Host : wizard::GenerationHost {
    bool flag = false;
    bool running() const override { return flag; }
    void setRunning(bool r) override { flag = r; }
};

wizard::GenerationRequest demoRequest(doc::MasterDatabase &master, const QString &edition)
{
    wizard::GenerationRequest r;
    db::Transaction &tr = master.IBTransactionMaster();
    for (const wizard::Product &p : wizard::LoadProducts(tr, 1)) {
        if (p.Id != 1)
            continue;
        r.productId = p.Id;
        r.productName = p.Name;
        r.productWidth = p.Width;
        r.productHeight = p.Height;
        r.productDpi = p.Dpi;
        r.productParams = p.Params;
    }
    r.categoryId = 1;
    r.categoryName = QStringLiteral("Photo books");
    const wizard::ProductParams params = wizard::ReadProductParams(r.productParams);
    wizard::PriceGrid grid;
    r.calendarStart = QDate(2027, 1, 1);
    grid.Build(wizard::LoadPriceSteps(tr, 1), wizard::LoadOptions(tr, 1), params, QStringLiteral("2"), r.calendarStart,
               r.locale, QStringLiteral("Spreads"), QStringLiteral("Calendar"));
    for (const wizard::PriceGridRow &row : grid.rows())
        r.priceRows << wizard::GenerationPriceRow{row.name, row.value, row.price, row.type};
    r.priceText = grid.TotalText();
    r.sheetCount = grid.SheetCount();
    r.scenarioPath = edition + QStringLiteral("Scenarios/Books/Family.SQ30.scenar");
    r.placesToPhotos = true; // the middle layouts raised towards the photos
    return r;
}

} // namespace

int main(int argc, char **argv)
{
    int count = 60;
    for (int i = 1; i < argc; ++i)
        if (!std::strcmp(argv[i], "--photos") && i + 1 < argc)
            count = std::max(1, std::atoi(argv[++i]));

    QTemporaryDir root(QDir::tempPath() + QStringLiteral("/zv-bench-XXXXXX"));
    const QString base = withTrailingSlash(root.path());
    QDir().mkpath(base + QStringLiteral("fblock"));
    QDir().mkpath(base + QStringLiteral("photos"));
    QDir().mkpath(base + QStringLiteral("temp"));
    qputenv("FIREBIRD_LOCK", (base + QStringLiteral("fblock")).toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", base.toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    doc::ErrorLog::open(base + QStringLiteral("bench.log"));

    const QString program = withTrailingSlash(QStringLiteral(ZV_PROGRAM_DIR));
    const QString edition = withTrailingSlash(QStringLiteral(ZV_EDITION_DIR));
    const QString masterPath = base + QStringLiteral("MASTER20.FDB");
    QFile::copy(doc::masterDatabasePath(edition), masterPath);
    QFile::setPermissions(masterPath, QFile::ReadOwner | QFile::WriteOwner);
    const doc::DbCredentials credentials = doc::readDbCredentials(doc::editionConfigPath(edition));
    doc::MasterDatabase master;
    master.ConnectMaster(masterPath, credentials);

    std::printf("Writing %d photos of %d x %d...\n", count, kWidth, kHeight);
    std::fflush(stdout);
    // Six distinct pictures, each file its own copy, so every photo is read from its own file.
    QList<QByteArray> distinct;
    for (int i = 0; i < 6; ++i)
        distinct << imaging::encodeImage(bench::photoLikeImage(kWidth, kHeight, 11 + unsigned(i) * 13),
                                         QStringLiteral("image/jpeg"), 90);
    QStringList photos;
    for (int i = 0; i < count; ++i) {
        const QString p = base + QStringLiteral("photos/photo%1.jpg").arg(i, 3, 10, QChar(u'0'));
        QFile f(p);
        if (!f.open(QIODevice::WriteOnly) || f.write(distinct[i % 6]) != distinct[i % 6].size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(p));
            return 1;
        }
        photos << p;
    }
    distinct.clear();

    wizard::GenerationRequest request = demoRequest(master, edition);
    request.photos = photos;
    const doc::Folders folders = doc::makeFolders(program, base, edition, base + QStringLiteral("temp/"));

    // The floor: each photo read once and decoded once to the 0.3 view the album keeps.
    const QSize view(int(float(kWidth) * 0.3f), int(float(kHeight) * 0.3f));
    const bench::Measure floor = bench::measureStep(
        [&] {
            for (const QString &p : photos) {
                QFile f(p);
                f.open(QIODevice::ReadOnly);
                const QImage image = imaging::decodeImage(f.readAll(), {view}, p);
                if (image.isNull())
                    std::abort();
            }
        },
        1);

    int placed = 0;
    bool completed = false;
    const bench::Measure ours = bench::measureStep(
        [&] {
            Host host;
            const wizard::GenerationResult r =
                wizard::GenerateAlbumFile(request, base + QStringLiteral("bench.kdv2"), folders, credentials, host);
            completed = r.status == wizard::GenerationResult::Status::Completed;
            placed = count - int(r.remaining.size());
        },
        1);

    const double photoMb = double(kWidth) * kHeight * 4 / (1024.0 * 1024.0);
    const double ratio = ours.ms / std::max(1.0, floor.ms);
    std::printf("Sheets: %d, photos placed: %d of %d\n", request.sheetCount, placed, count);
    std::printf("Floor (read + decode to view): %8.0f ms, peak %6.0f MB\n", floor.ms, floor.peakMb);
    std::printf("Generation:                    %8.0f ms, peak %6.0f MB, added %6.0f MB\n", ours.ms, ours.peakMb,
                ours.addedMb);
    std::printf("Ratio %.2f (target 1.5); added memory %.1f photos of %.0f MB (target a few)\n", ratio,
                ours.addedMb / photoMb, photoMb);
    doc::ErrorLog::close();
    QFile log(base + QStringLiteral("bench.log"));
    if (log.open(QIODevice::ReadOnly) && log.size() > 0)
        std::printf("Log:\n%s\n", log.readAll().constData());
    return completed ? 0 : 1;
}
