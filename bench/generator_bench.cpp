// A new album from the wizard's request: the demo "Classic photo book 30x30" at its largest page
// count (20 spreads and the cover) with the demo "Family" scenario and 60 photos of 24 megapixels,
// generated into a copy of the empty album as the wizard's Generate runs it. The floor it is
// set against: every photo file read once and decoded once, one after the other, straight to
// the size the album keeps of it (the generator, too, decodes one photo at a time, on a thread
// of its own while it writes the one before into the album). Every job runs in a fresh process
// and is timed as a whole, from its start to its end (the toolkit, for the generation the master
// database and the engine); in each of R rounds (default 3) the floor and the generation go in
// alternating order, on photo files the page cache holds; ratios are taken within a round. Prints the time and the peak
// memory of both: generation at most 1.2 times the floor, and the memory it adds at most a few
// photos' worth, however many photos there are.
//
// Usage: bench_generator [--photos N] [--rounds R] [--keep]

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
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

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

// One job in this fresh process: "floor" or "generate", over the photos in base.
int runJob(int argc, char **argv, const QString &job, const QString &base, int count)
{
    QDir().mkpath(base + QStringLiteral("fblock"));
    qputenv("FIREBIRD_LOCK", (base + QStringLiteral("fblock")).toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", base.toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList photos;
    for (int i = 0; i < count; ++i)
        photos << base + QStringLiteral("photos/photo%1.jpg").arg(i, 3, 10, QChar(u'0'));

    if (job == u"floor") {
        // Each photo read once and decoded once to the 0.3 view the album keeps.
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
        std::printf("ms=%.0f peak=%.0f added=%.0f placed=%d\n", floor.ms, floor.peakMb, floor.addedMb, count);
        return 0;
    }

    const QString work = base + QStringLiteral("run/");
    QDir(work).removeRecursively();
    QDir().mkpath(work + QStringLiteral("temp"));
    doc::ErrorLog::open(work + QStringLiteral("bench.log"));
    const QString program = withTrailingSlash(QStringLiteral(ZV_PROGRAM_DIR));
    const QString edition = withTrailingSlash(QStringLiteral(ZV_EDITION_DIR));
    const QString masterPath = work + QStringLiteral("MASTER20.FDB");
    QFile::copy(doc::masterDatabasePath(edition), masterPath);
    QFile::setPermissions(masterPath, QFile::ReadOwner | QFile::WriteOwner);
    const doc::DbCredentials credentials = doc::readDbCredentials(doc::editionConfigPath(edition));
    doc::MasterDatabase master;
    master.ConnectMaster(masterPath, credentials);
    wizard::GenerationRequest request = demoRequest(master, edition);
    request.photos = photos;
    const doc::Folders folders = doc::makeFolders(program, work, edition, work + QStringLiteral("temp/"));

    int placed = 0;
    bool completed = false;
    const bench::Measure ours = bench::measureStep(
        [&] {
            Host host;
            const wizard::GenerationResult r =
                wizard::GenerateAlbumFile(request, work + QStringLiteral("bench.kdv2"), folders, credentials, host,
                                          nullptr); // the book has no calendars
            completed = r.status == wizard::GenerationResult::Status::Completed;
            placed = count - int(r.remaining.size());
        },
        1);
    doc::ErrorLog::close();
    QFile log(work + QStringLiteral("bench.log"));
    if (log.open(QIODevice::ReadOnly) && log.size() > 0)
        std::fprintf(stderr, "Log:\n%s\n", log.readAll().constData());
    std::printf("ms=%.0f peak=%.0f added=%.0f placed=%d sheets=%d\n", ours.ms, ours.peakMb, ours.addedMb, placed,
                request.sheetCount);
    return completed ? 0 : 1;
}

bench::Job runChild(const char *self, const char *job, const QString &base, int count)
{
    const bench::Job j = bench::runJob(QString::fromLocal8Bit(self), {QStringLiteral("--job"), QString::fromLatin1(job),
                                                                      QStringLiteral("--base"), base, QStringLiteral("--photos"),
                                                                      QString::number(count)});
    if (!j.ok) {
        std::fprintf(stderr, "the %s job failed\n", job);
        std::exit(1);
    }
    return j;
}

} // namespace

int main(int argc, char **argv)
{
    int count = 60, rounds = 3;
    QString job, jobBase;
    bool keep = false;
    for (int i = 1; i < argc; ++i)
        keep = keep || !std::strcmp(argv[i], "--keep");
    for (int i = 1; i + 1 < argc; ++i) {
        if (!std::strcmp(argv[i], "--photos"))
            count = std::max(1, std::atoi(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--rounds"))
            rounds = std::max(1, std::atoi(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--job"))
            job = QString::fromLatin1(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--base"))
            jobBase = QString::fromLocal8Bit(argv[i + 1]);
    }
    if (!job.isEmpty())
        return runJob(argc, argv, job, jobBase, count);

    QTemporaryDir root(QDir::tempPath() + QStringLiteral("/zv-bench-XXXXXX"));
    const QString base = withTrailingSlash(root.path());
    if (keep) {
        root.setAutoRemove(false);
        std::printf("photos kept in %s (one job: --job floor|generate --base that folder --photos N)\n", qPrintable(base));
    }
    QDir().mkpath(base + QStringLiteral("photos"));
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("XDG_RUNTIME_DIR", base.toLocal8Bit());
        QGuiApplication app(argc, argv);
        std::printf("Writing %d photos of %d x %d...\n", count, kWidth, kHeight);
        std::fflush(stdout);
        // Six distinct pictures, each file its own copy, so every photo is read from its own file.
        QList<QByteArray> distinct;
        for (int i = 0; i < 6; ++i)
            distinct << imaging::encodeImage(bench::photoLikeImage(kWidth, kHeight, 11 + unsigned(i) * 13),
                                             QStringLiteral("image/jpeg"), 90);
        for (int i = 0; i < count; ++i) {
            const QString p = base + QStringLiteral("photos/photo%1.jpg").arg(i, 3, 10, QChar(u'0'));
            QFile f(p);
            if (!f.open(QIODevice::WriteOnly) || f.write(distinct[i % 6]) != distinct[i % 6].size()) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(p));
                return 1;
            }
        }
    }
    // Every photo read once, so each job finds them in the page cache.
    runChild(argv[0], "floor", base, count);

    std::vector<double> floors, gens, ratios, floorSteps, genSteps, addedPhotos;
    const double photoMb = double(kWidth) * kHeight * 4 / (1024.0 * 1024.0);
    for (int r = 0; r < rounds; ++r) {
        bench::Job floor, gen;
        if (r % 2 == 0) {
            floor = runChild(argv[0], "floor", base, count);
            gen = runChild(argv[0], "generate", base, count);
        } else {
            gen = runChild(argv[0], "generate", base, count);
            floor = runChild(argv[0], "floor", base, count);
        }
        std::printf("round %d: floor %.0f ms (its step %.0f), generation %.0f ms (its step %.0f; %.0f sheets, %.0f of %d "
                    "photos placed, peak %.0f MB, added %.0f MB): %.2fx\n",
                    r + 1, floor.wallMs, floor["ms"], gen.wallMs, gen["ms"], gen["sheets"], gen["placed"], count,
                    gen["peak"], gen["added"], gen.wallMs / floor.wallMs);
        std::fflush(stdout);
        floors.push_back(floor.wallMs);
        gens.push_back(gen.wallMs);
        floorSteps.push_back(floor["ms"]);
        genSteps.push_back(gen["ms"]);
        ratios.push_back(gen.wallMs / floor.wallMs);
        addedPhotos.push_back(gen["added"] / photoMb);
    }
    std::printf("\nMedians of %d rounds [range], each job a whole process: floor (read + decode to view) %s ms (the "
                "step alone %s), generation %s ms (the step alone %s); generation / floor %s (target 1.2); added "
                "memory %s photos of %.0f MB (target a few)\n",
                rounds, qPrintable(bench::spread(floors, 0)), qPrintable(bench::spread(floorSteps, 0)),
                qPrintable(bench::spread(gens, 0)), qPrintable(bench::spread(genSteps, 0)),
                qPrintable(bench::spread(ratios)), qPrintable(bench::spread(addedPhotos, 1)), photoMb);
    return 0;
}
